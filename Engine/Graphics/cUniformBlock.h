// Renderer::cUniformBlock: one of the renderer's two uniform blocks, a dynamic GPU buffer that is
// rewritten whole, once per frame (the frame block) or once per draw (the draw block), from CPU
// bytes laid out exactly as the shaders read them, so an upload is a single copy.
//
// The byte layouts below are the contract with the shaders. A block neither chooses what the
// shaders declare nor keeps a CPU copy. Main thread only: it uses the renderer's context.
#pragma once

#include <Math/sMatrix4.h>
#include <Platform/cOutcome.h>

#include <cstddef>
#include <cstdint>

namespace brenvik::Renderer
{
	// The value is the block's binding point (register); 1 has no size and is refused.
	enum class eBlockKind : uint8_t
	{
		PerFrame = 0,
		PerDraw = 2,
	};

	// The frame block (binding point 0, seen by the vertex and fragment stages).
	struct sPerFrameBlock
	{
		Math::sMatrix4 viewTransform;
		Math::sMatrix4 projectionTransform;
		float systemSeconds = 0.0f;
		float simulationSeconds = 0.0f;
		// Fills the last 16-byte row; always zero.
		float reserved[2] = {};
	};
	static_assert(sizeof(sPerFrameBlock) == 144 && offsetof(sPerFrameBlock, projectionTransform) == 64 &&
		offsetof(sPerFrameBlock, systemSeconds) == 128 && offsetof(sPerFrameBlock, simulationSeconds) == 132);

	// The draw block (binding point 2, seen by the vertex stage).
	struct sPerDrawBlock
	{
		Math::sMatrix4 objectToWorld;
	};
	static_assert(sizeof(sPerDrawBlock) == 64);

	class cUniformBlock
	{
	public:
		constexpr explicit cUniformBlock(const eBlockKind i_kind) : m_kind(i_kind) {}
		cUniformBlock(const cUniformBlock&) = delete;
		cUniformBlock& operator=(const cUniformBlock&) = delete;

		// Works out the size from the kind and creates the buffer; Failure for a kind without a size.
		cOutcome Create();
		// Binds the buffer at its kind's binding point for the stages that kind names.
		void Bind() const;
		// Copies GetSize() bytes from i_source into the buffer; a failure is logged and the buffer keeps what it held.
		void Upload(const void* i_source);
		// Releases the buffer if there is one; the kind and size stay.
		void Release();

		// 144 or 64 once created, 0 before.
		size_t GetSize() const { return m_size; }
		eBlockKind GetKind() const { return m_kind; }

	private:
		// The platform half: a buffer of i_byteWidth bytes, its contents undefined.
		cOutcome CreateBuffer(size_t i_byteWidth);

		size_t m_size = 0;
		// The graphics interface's buffer (an OpenGL buffer name); 0 while there is none.
		uintptr_t m_buffer = 0;
		eBlockKind m_kind;
	};
}
