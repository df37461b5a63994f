/*
 * Makes the vertex array that a mesh is later recorded into, after checking that a layout shader
 * agrees with MeshVertexElements. The check compiles and links the shader alone, compares the
 * program's active inputs with the elements, and throws both objects away. The array leaves here
 * with its attributes enabled but without buffers; cMesh adds those.
 */
#include "../cInputLayout.h"

#include "Errors.gl.h"
#include "Glsl.gl.h"
#include "Objects.gl.h"

#include <Platform/Log.h>
#include <Platform/Os.h>

#include <iterator>
#include <string>

namespace brenvik
{
	namespace
	{
		constexpr GLint ElementCount = static_cast<GLint>(std::size(MeshVertexElements));

		// Must match the float type the shader declares, so an integer input such as ivec4 is
		// refused.
		GLenum GetShaderInputType(const sVertexElement& i_element)
		{
			// Normalised bytes reach the shader as floats, like the position.
			switch (i_element.componentCount)
			{
			case 1: return GL_FLOAT;
			case 2: return GL_FLOAT_VEC2;
			case 3: return GL_FLOAT_VEC3;
			default: return GL_FLOAT_VEC4;
			}
		}

		// Exactly the elements, each at the location of its index with the type it delivers.
		bool TakesTheMeshVertex(const GLuint i_program)
		{
			GLint activeCount = 0;
			glGetProgramiv(i_program, GL_ACTIVE_ATTRIBUTES, &activeCount);
			// Only inputs the linker kept are counted, so one that is declared but never used
			// makes the shader fail here.
			if (activeCount != ElementCount)
			{
				return false;
			}
			for (GLint i = 0; i < activeCount; ++i)
			{
				GLchar name[64] = {};
				GLint size = 0;
				GLenum type = GL_NONE;
				glGetActiveAttrib(i_program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
				const GLint location = glGetAttribLocation(i_program, name);
				// The location is checked before it indexes the elements; a built-in input such as
				// gl_VertexID has location -1 and is refused. A size other than 1 means an array.
				if (location < 0 || location >= ElementCount || size != 1 ||
					type != GetShaderInputType(MeshVertexElements[location]))
				{
					return false;
				}
			}
			return true;
		}

		// The reason it can't be used, or empty when the shader takes the mesh vertex.
		std::string CheckLayoutShader(const sFileContents& i_file)
		{
			const char* const text = i_file.data ? reinterpret_cast<const char*>(i_file.data) : "";
			std::string log;
			const GLuint shader = OpenGL::CompileShader(GL_VERTEX_SHADER, text, i_file.size, log);
			if (shader == 0)
			{
				return "it couldn't be compiled: " + log;
			}
			const GLuint program = glCreateProgram();
			glAttachShader(program, shader);
			std::string reason;
			// Inputs can be queried only from a linked program, so linking comes first.
			if (!OpenGL::LinkProgram(program, log))
			{
				reason = "it couldn't be linked: " + log;
			}
			else if (!TakesTheMeshVertex(program))
			{
				reason = "its inputs aren't a vec3 position at location 0 and a vec4 colour at location 1";
			}
			// Deleting the program detaches the shader, so the next call frees the shader at once.
			glDeleteProgram(program);
			glDeleteShader(shader);
			return reason;
		}
	}

	cOutcome cInputLayout::CreatePlatformLayout(const sFileContents& i_layoutShader)
	{
		if (const std::string reason = CheckLayoutShader(i_layoutShader); !reason.empty())
		{
			Log::WriteError("The vertex input layout shader %s doesn't fit the mesh vertex: %s", GetLayoutShaderPath(),
				reason.c_str());
			return Outcomes::Failure;
		}
		OpenGL::DiscardErrors();
		GLuint vertexArray = 0;
		glGenVertexArrays(1, &vertexArray);
		glBindVertexArray(vertexArray);
		for (GLint i = 0; i < ElementCount; ++i)
		{
			// The enabled flag is stored in the vertex array, so a mesh need not set it again.
			glEnableVertexAttribArray(static_cast<GLuint>(i));
		}
		glBindVertexArray(0);
		// Stored before the error check, so that ReleasePlatformLayout can still delete it after a
		// failure.
		m_layout = vertexArray;
		if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
		{
			Log::WriteError("OpenGL failed to create the mesh vertex input layout (HRESULT %#010x)", error);
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void cInputLayout::ReleasePlatformLayout()
	{
		OpenGL::ReleaseObject(OpenGL::eObjectKind::VertexArray, static_cast<GLuint>(m_layout));
		m_layout = 0;
	}
}
