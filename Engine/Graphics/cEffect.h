// cEffect: how a mesh is drawn, a vertex and a fragment shader with a set of render states.
//
// The two shaders belong to the effect alone and live exactly as long as it does. Shared through
// a 16-bit atomic reference count: entities on the application-loop thread and submitted frames
// on the main thread both hold references, and the thread that gives back the last one destroys
// the effect there and then. Loading and binding run on the main thread only, with the renderer
// started.
#pragma once

#include "cPipelineState.h"

#include <Platform/cLoadedFiles.h>
#include <Platform/cOutcome.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace brenvik
{
	class cShader;

	class cEffect
	{
	public:
		struct sDescription
		{
			// Null or empty paths fail the load without a message.
			const char* vertexShaderPath = nullptr;
			const char* fragmentShaderPath = nullptr;
			// StateBits.
			uint8_t renderStateBits = 0;
		};

		cEffect(const cEffect&) = delete;
		cEffect& operator=(const cEffect&) = delete;

		// Where the engine's standard vertex shader and flat-colour fragment shader are built
		// (brenvik_add_engine_shaders).
		static constexpr const char* StandardVertexShaderPath = "data/shaders/vertex/standard.shader";
		static constexpr const char* FlatColorFragmentShaderPath = "data/shaders/fragment/flat_color.shader";

		// o_effect gets a new effect with count 1, or null on any failure (each logged, except a missing path).
		static cOutcome Load(const sDescription& i_description, cEffect*& o_effect);
		// Load of the standard vertex shader with the flat-colour fragment shader: meshes in their own colours.
		static cOutcome LoadFlatColor(uint8_t i_renderStateBits, cEffect*& o_effect);
		// Makes every effect that loaded the shader file i_path again from its description, keeping the
		// effects' identities and references; on failure (logged) they keep what they had. o_count: the
		// effects changed. Main thread.
		static cOutcome ReloadShader(const char* i_path, size_t& o_count);
		// The effects by each of their two shader files; recorded only once live reload enables it.
		static cLoadedFiles<cEffect> s_loadedFiles;

		// Atomic +1. Any thread.
		void IncrementReferenceCount();
		// Atomic -1, returning the new count; the decrement that reaches 0 destroys the effect. Any thread.
		uint16_t DecrementReferenceCount();
		// The count now; only meaningful while no other thread changes it.
		uint16_t GetReferenceCount() const { return m_referenceCount.load(std::memory_order_relaxed); }

		// Makes the effect's shaders and render states those of the next draws. Main thread.
		void Bind() const;

		const cShader* GetVertexShader() const { return m_vertexShader; }
		const cShader* GetFragmentShader() const { return m_fragmentShader; }
		const cPipelineState& GetRenderState() const { return m_renderState; }
		// The graphics interface's linked program (an OpenGL program name); 0 while there is none.
		uintptr_t GetPlatformProgram() const { return m_program; }

	private:
		cEffect() = default;
		~cEffect() = default;

		// Loads both shaders, joins them and creates the render states; stops at the first failure, leaving what it
		// made for the destruction to give back.
		cOutcome Initialize(const sDescription& i_description);
		// Load without the record.
		static cOutcome LoadUnrecorded(const sDescription& i_description, cEffect*& o_effect);
		// The platform half: the two loaded shaders as one program, its blocks at their binding points.
		cOutcome CreatePlatformProgram(const sDescription& i_description);
		void ReleasePlatformProgram();

		cShader* m_vertexShader = nullptr;
		cShader* m_fragmentShader = nullptr;
		std::atomic<uint16_t> m_referenceCount = 1;
		cPipelineState m_renderState;
		uintptr_t m_program = 0;
		// The description's paths, kept for a reload while live reload records effects.
		std::string m_vertexShaderPath;
		std::string m_fragmentShaderPath;
	};
}
