// cShader: one compiled shader stage, made from a shader file at load.
//
// Every shader that exists is listed in s_liveShaders until it is destroyed; at process exit a
// shader still listed is a defect of the program, so the exit check names its file and aborts. A shader
// belongs to the one effect that loaded it (nothing shares it), but that effect may be destroyed
// on either thread, so the count is atomic. Loading runs on the main thread with the renderer
// started; DecrementReferenceCount may run on any thread.
#pragma once

#include <Platform/cLiveObjects.h>
#include <Platform/cOutcome.h>

#include <atomic>
#include <cstdint>

namespace brenvik
{
	struct sFileContents;

	class cShader
	{
	public:
		// Only these two values are accepted.
		enum class eStage : uint8_t
		{
			Vertex = 1,
			Fragment = 2,
		};

		// Every shader allocated and not yet destroyed, in order of creation, with its file. Examined at exit; its
		// lock is never held while the graphics interface is called.
		static cLiveObjects<cShader> s_liveShaders;

		cShader(const cShader&) = delete;
		cShader& operator=(const cShader&) = delete;

		// Reads and compiles the file as i_stage; o_shader gets a new shader with count 1, or null on any failure
		// (each logged). The path is never looked up: two loads of one file give two shaders.
		static cOutcome Load(const char* i_path, eStage i_stage, cShader*& o_shader);
		// Atomic -1, returning the new count; at 0 the shader leaves s_liveShaders and is destroyed. Any thread.
		uint16_t DecrementReferenceCount();

		eStage GetStage() const { return m_stage; }
		// The graphics interface's shader (an OpenGL shader name); 0 while there is none.
		uintptr_t GetPlatformShader() const { return m_shader; }

	private:
		explicit cShader(eStage i_stage) : m_stage(i_stage) {}
		~cShader() = default;

		// The platform half: compiles the file's bytes into m_shader; logs its own failure.
		cOutcome CreatePlatformShader(const char* i_path, const sFileContents& i_file);
		void ReleasePlatformShader();

		uintptr_t m_shader = 0;
		std::atomic<uint16_t> m_referenceCount = 1;
		eStage m_stage;
	};
}
