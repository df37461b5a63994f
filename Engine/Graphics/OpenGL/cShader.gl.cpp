/*
 * Turns a shader file's text into an OpenGL shader object, whose name m_shader holds until the
 * release sets it back to 0.
 */
#include "../cShader.h"

#include "Errors.gl.h"
#include "Glsl.gl.h"
#include "Objects.gl.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <string>

namespace brenvik
{
	cOutcome cShader::CreatePlatformShader(const char* const i_path, const sFileContents& i_file)
	{
		// An error left by an earlier call would otherwise be taken for this shader's below.
		OpenGL::DiscardErrors();
		const GLenum stage = m_stage == eStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
		// An empty file has no block, and compiles (and fails) as empty text.
		const char* const text = i_file.data ? reinterpret_cast<const char*>(i_file.data) : "";
		std::string log;
		const GLuint shader = OpenGL::CompileShader(stage, text, i_file.size, log);
		if (shader != 0)
		{
			m_shader = shader;
			return Outcomes::Success;
		}
		// A pending OpenGL error is reported first; the compile log is written only when there is
		// none.
		if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
		{
			Log::WriteError("OpenGL failed to create the shader %s with HRESULT %#010x", i_path, error);
		}
		else
		{
			Log::WriteError("OpenGL failed to compile the shader %s: %s", i_path, log.c_str());
		}
		return Outcomes::Failure;
	}

	void cShader::ReleasePlatformShader()
	{
		OpenGL::ReleaseObject(OpenGL::eObjectKind::Shader, static_cast<GLuint>(m_shader));
		m_shader = 0;
	}
}
