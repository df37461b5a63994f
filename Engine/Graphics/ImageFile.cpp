/*
 * Reads and writes the engine's image files, a short header followed by raw pixels. Load brings a
 * file into memory and passes it to Read, which has CheckHeader test the header and the exact size
 * before it copies the pixels out. Write builds the same layout but doesn't check the dimensions.
 * Numbers are handled byte by byte, so the machine's byte order doesn't matter.
 */
#include "ImageFile.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <cstring>
#include <new>
#include <string>

namespace brenvik::ImageFile
{
	namespace
	{
		// Low byte first: the bytes 0x2C 0x01 give 0x012C, which is 300. The caller must know that
		// both bytes exist.
		uint16_t ReadU16(const uint8_t* const i_bytes)
		{
			return static_cast<uint16_t>(i_bytes[0] | (i_bytes[1] << 8));
		}

		void WriteU16(std::vector<uint8_t>& io_bytes, const uint16_t i_value)
		{
			io_bytes.push_back(static_cast<uint8_t>(i_value & 0xFF));
			io_bytes.push_back(static_cast<uint8_t>(i_value >> 8));
		}

		cOutcome CheckHeader(const uint8_t* const i_bytes, const uint64_t i_size, const char* const i_name)
		{
			// Must come first, because the checks below read up to the header's last byte.
			if (i_size < HeaderSize)
			{
				Log::WriteError("The image file %s is too small to contain a header", i_name);
				return Outcomes::InvalidFile;
			}
			if (std::memcmp(i_bytes, Magic, sizeof Magic) != 0)
			{
				Log::WriteError("The image file %s isn't an image file (it doesn't begin as one)", i_name);
				return Outcomes::InvalidFile;
			}
			if (const uint16_t version = ReadU16(i_bytes + 4); version != Version)
			{
				Log::WriteError("The image file %s has version %u, but this version of the engine can only load "
								"version %u (build the assets again)",
					i_name, unsigned{version}, unsigned{Version});
				return Outcomes::InvalidFile;
			}
			const uint32_t width = ReadU16(i_bytes + 6);
			const uint32_t height = ReadU16(i_bytes + 8);
			if (width == 0 || height == 0 || width > LargestEdge || height > LargestEdge)
			{
				Log::WriteError("The image file %s is invalid: it is %u x %u pixels, but an image is 1 to %u pixels "
								"each way",
					i_name, width, height, LargestEdge);
				return Outcomes::InvalidFile;
			}
			if (const uint16_t reserved = ReadU16(i_bytes + 10); reserved != 0)
			{
				Log::WriteError(
					"The image file %s is invalid: its header's last field is %u, not 0", i_name, unsigned{reserved});
				return Outcomes::InvalidFile;
			}
			// A 2 x 3 image must be 12 + 24 = 36 bytes, so a truncated file fails and so does one
			// with bytes left over. Read relies on this when it takes everything after the header
			// as pixels.
			if (i_size != HeaderSize + uint64_t{width} * height * 4)
			{
				Log::WriteError("The image file %s is %llu bytes, which doesn't match its %u x %u pixels", i_name,
					static_cast<unsigned long long>(i_size), width, height);
				return Outcomes::InvalidFile;
			}
			return Outcomes::Success;
		}
	}

	cOutcome Read(const uint8_t* const i_bytes, const uint64_t i_size, const char* const i_name, sImage& o_image)
	{
		// Cleared first and filled only at the end, so a failure never leaves half an image.
		o_image = {};
		if (const cOutcome outcome = CheckHeader(i_bytes, i_size, i_name); !outcome)
		{
			return outcome;
		}
		sImage image;
		image.width = ReadU16(i_bytes + 6);
		image.height = ReadU16(i_bytes + 8);
		try
		{
			image.pixels.assign(i_bytes + HeaderSize, i_bytes + i_size);
		}
		catch (const std::bad_alloc&)
		{
			Log::WriteError("Failed to allocate memory for the image %s", i_name);
			return Outcomes::OutOfMemory;
		}
		o_image = std::move(image);
		return Outcomes::Success;
	}

	cOutcome Load(const char* const i_path, sImage& o_image)
	{
		// Emptied here as well, since Read isn't reached when the file can't be read.
		o_image = {};
		sFileContents file;
		std::string readError;
		if (const cOutcome read = Os::ReadWholeFile(i_path, file, &readError); !read)
		{
			Log::WriteError("Failed to load the image file %s: %s", i_path, readError.c_str());
			return read;
		}
		const cOutcome outcome = Read(file.data, file.size, i_path, o_image);
		// Read has copied the pixels by now, so the file's bytes can go whatever the outcome.
		file.Free();
		return outcome;
	}

	std::vector<uint8_t> Write(const uint8_t* const i_pixels, const uint16_t i_width, const uint16_t i_height)
	{
		std::vector<uint8_t> bytes(Magic, Magic + sizeof Magic);
		// This order puts the fields at offsets 4, 6, 8 and 10, where CheckHeader looks for them.
		WriteU16(bytes, Version);
		WriteU16(bytes, i_width);
		WriteU16(bytes, i_height);
		WriteU16(bytes, 0);
		bytes.insert(bytes.end(), i_pixels, i_pixels + size_t{i_width} * i_height * 4);
		return bytes;
	}
}
