// cInputLayout: a mesh's vertex format, how the GPU reads the 16-byte sMeshVertex (a vertex
// array on OpenGL), checked against the layout shader file when it is made.
//
// Each mesh makes its own when it loads and holds the only reference; the count is atomic
// because the mesh may be destroyed on either thread. Loading runs on the main thread with the
// renderer started; DecrementReferenceCount on any thread.
#pragma once

#include <Platform/cOutcome.h>

#include <atomic>
#include <cstdint>

namespace brenvik
{
	struct sFileContents;

	// One vertex of a mesh, exactly as the .meshbin file and the vertex buffer hold it.
	struct sMeshVertex
	{
		float x = 0.0f;
		float y = 0.0f;
		float z = 0.0f;
		// Read as 0.0 to 1.0.
		uint8_t r = 255;
		uint8_t g = 255;
		uint8_t b = 255;
		uint8_t a = 255;
	};
	static_assert(sizeof(sMeshVertex) == 16);

	// One input of the vertex format, at the shader's input location of its index in MeshVertexElements.
	struct sVertexElement
	{
		const char* semantic;
		uint8_t componentCount;
		// Normalised unsigned bytes; otherwise 32-bit floats.
		bool isNormalizedByte;
		uint8_t byteOffset;
	};
	inline constexpr sVertexElement MeshVertexElements[] = {
		{"POSITION", 3, false, 0},
		{"COLOR", 4, true, 12},
	};

	class cInputLayout
	{
	public:
		// Where the engine's standard layout shader is built (brenvik_add_engine_shaders).
		static constexpr const char* StandardLayoutShaderPath = "data/shaders/vertex/vertexInputLayout_mesh.shader";

		// The game's layout shader, read anew for every mesh that loads; i_path must outlive every load. Main thread,
		// before the first mesh loads.
		static void SetLayoutShaderPath(const char* i_path);
		// StandardLayoutShaderPath until a game gives its own.
		static const char* GetLayoutShaderPath();

		cInputLayout(const cInputLayout&) = delete;
		cInputLayout& operator=(const cInputLayout&) = delete;

		// o_layout gets a new vertex format with count 1, or null on any failure (each logged).
		static cOutcome Load(cInputLayout*& o_layout);
		// Atomic +1. Any thread.
		void IncrementReferenceCount();
		// Atomic -1, returning the new count; the decrement that reaches 0 destroys the format. Any thread.
		uint16_t DecrementReferenceCount();

		// The graphics interface's layout (an OpenGL vertex array name); 0 while there is none.
		uintptr_t GetPlatformLayout() const { return m_layout; }

	private:
		cInputLayout() = default;
		~cInputLayout() = default;

		// The platform half: the layout, once the shader's inputs are found to match MeshVertexElements.
		cOutcome CreatePlatformLayout(const sFileContents& i_layoutShader);
		void ReleasePlatformLayout();

		uintptr_t m_layout = 0;
		std::atomic<uint16_t> m_referenceCount = 1;
	};
}
