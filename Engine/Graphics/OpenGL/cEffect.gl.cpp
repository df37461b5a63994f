#include "../cEffect.h"

#include "../cShader.h"
#include "../cUniformBlock.h"
#include "BoundState.gl.h"
#include "Errors.gl.h"
#include "Glsl.gl.h"
#include "Objects.gl.h"

#include <Platform/Log.h>

#include <string>

namespace brenvik
{
	namespace
	{
		struct sBlockName
		{
			// As the shaders declare it.
			const char* name;
			Renderer::eBlockKind kind;
		};

		// The contract with every shader: these block names, read at these binding points.
		constexpr sBlockName BlockNames[] = {
			{"PerFrame", Renderer::eBlockKind::PerFrame},
			{"PerDraw", Renderer::eBlockKind::PerDraw},
		};

		GLuint GetName(const cShader& i_shader)
		{
			return static_cast<GLuint>(i_shader.GetPlatformShader());
		}

		// A program that does not use a block has none to bind.
		void BindBlocks(const GLuint i_program)
		{
			for (const sBlockName& block : BlockNames)
			{
				const GLuint index = glGetUniformBlockIndex(i_program, block.name);
				if (index != GL_INVALID_INDEX)
				{
					glUniformBlockBinding(i_program, index, static_cast<GLuint>(block.kind));
				}
			}
		}
	}

	cOutcome cEffect::CreatePlatformProgram(const sDescription& i_description)
	{
		OpenGL::DiscardErrors();
		const GLuint program = glCreateProgram();
		if (program == 0)
		{
			Log::WriteError("OpenGL failed to create a program for the shaders %s and %s with HRESULT %#010x",
				i_description.vertexShaderPath, i_description.fragmentShaderPath, OpenGL::TakeError());
			return Outcomes::Failure;
		}
		m_program = program;
		glAttachShader(program, GetName(*m_vertexShader));
		glAttachShader(program, GetName(*m_fragmentShader));
		std::string log;
		const bool isLinked = OpenGL::LinkProgram(program, log);
		// The program keeps what it linked; detached, the shaders can be deleted on their own.
		glDetachShader(program, GetName(*m_vertexShader));
		glDetachShader(program, GetName(*m_fragmentShader));
		if (!isLinked)
		{
			Log::WriteError("OpenGL failed to link the shaders %s and %s into one program: %s",
				i_description.vertexShaderPath, i_description.fragmentShaderPath, log.c_str());
			return Outcomes::Failure;
		}
		BindBlocks(program);
		return Outcomes::Success;
	}

	void cEffect::ReleasePlatformProgram()
	{
		OpenGL::ReleaseObject(OpenGL::eObjectKind::Program, static_cast<GLuint>(m_program));
		m_program = 0;
	}

	void cEffect::Bind() const
	{
		OpenGL::UseProgram(static_cast<GLuint>(m_program));
		m_renderState.Bind();
	}
}
