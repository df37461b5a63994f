// cByteWriter: the bytes of a built asset, little-endian and without padding, as the engine's
// loaders read them. Single-threaded.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace brenvik::Assets
{
	class cByteWriter
	{
	public:
		void WriteU8(const uint8_t i_value) { m_bytes.push_back(i_value); }
		void WriteU16(const uint16_t i_value) { WriteLittleEndian(i_value, 2); }
		void WriteU32(const uint32_t i_value) { WriteLittleEndian(i_value, 4); }
		// A value that is not finite (a computed one beyond a float's range) is written as it is and
		// noted: the build refuses the asset.
		void WriteF32(const float i_value)
		{
			m_hasNonFinite = m_hasNonFinite || !std::isfinite(i_value);
			uint32_t bits = 0;
			std::memcpy(&bits, &i_value, sizeof(bits));
			WriteU32(bits);
		}
		void WriteBytes(const void* const i_data, const size_t i_size)
		{
			const auto* const bytes = static_cast<const uint8_t*>(i_data);
			m_bytes.insert(m_bytes.end(), bytes, bytes + i_size);
		}
		// The text's bytes followed by one zero byte.
		void WriteTerminatedString(const std::string& i_text)
		{
			WriteBytes(i_text.data(), i_text.size());
			WriteU8(0);
		}

		const std::vector<uint8_t>& GetBytes() const { return m_bytes; }
		size_t GetSize() const { return m_bytes.size(); }
		bool HasNonFinite() const { return m_hasNonFinite; }

	private:
		void WriteLittleEndian(uint64_t i_value, const int i_byteCount)
		{
			for (int i = 0; i < i_byteCount; ++i, i_value >>= 8)
			{
				m_bytes.push_back(static_cast<uint8_t>(i_value & 0xFF));
			}
		}

		std::vector<uint8_t> m_bytes;
		bool m_hasNonFinite = false;
	};
}
