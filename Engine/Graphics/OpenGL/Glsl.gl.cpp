/*
 * Compiles GLSL text and links programs, turning a driver's log into a one-line reason in o_log,
 * which is left alone on success. CompileShader returns 0 on failure after deleting its shader
 * object, while LinkProgram returns false and leaves the program to the caller. A vertex shader
 * gets an extra define when the depth range isn't zero to one.
 */
#include "Glsl.gl.h"

#include "Renderer.gl.h"

#include <string_view>

namespace brenvik::OpenGL
{
	namespace
	{
		// Line breaks become "; " and trailing ones go.
		std::string FoldOntoOneLine(std::string i_text)
		{
			while (!i_text.empty() && (i_text.back() == '\n' || i_text.back() == '\r' || i_text.back() == '\0'))
			{
				i_text.pop_back();
			}
			std::string folded;
			folded.reserve(i_text.size());
			for (const char character : i_text)
			{
				if (character == '\n')
				{
					folded += "; ";
				}
				else if (character != '\r')
				{
					folded += character;
				}
			}
			// An empty log still gives the caller something to print.
			return folded.empty() ? std::string("the driver gave no reason") : folded;
		}

		// Shaders and programs have separate query functions with the same shape, so the caller
		// passes in the matching pair.
		template <typename tGetParameter, typename tGetLog>
		std::string ReadInfoLog(const GLuint i_object, tGetParameter i_getParameter, tGetLog i_getLog)
		{
			GLint length = 0;
			i_getParameter(i_object, GL_INFO_LOG_LENGTH, &length);
			// The length OpenGL reports includes the terminating null, which therefore lands in
			// the string and is stripped by FoldOntoOneLine.
			std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
			if (length > 0)
			{
				i_getLog(i_object, length, nullptr, log.data());
			}
			return FoldOntoOneLine(std::move(log));
		}

		// #version must come first, so a define goes right after its line (or first, without one).
		size_t FindEndOfVersionLine(const std::string_view i_text)
		{
			const size_t version = i_text.find("#version");
			if (version == std::string_view::npos)
			{
				return 0;
			}
			const size_t lineEnd = i_text.find('\n', version);
			return lineEnd == std::string_view::npos ? i_text.size() : lineEnd + 1;
		}
	}

	GLuint CompileShader(const GLenum i_stage, const char* const i_text, const size_t i_size, std::string& o_log)
	{
		const GLuint shader = glCreateShader(i_stage);
		if (shader == 0)
		{
			o_log = "the shader object couldn't be created";
			return 0;
		}
		const std::string_view text(i_text, i_size);
		const size_t split = FindEndOfVersionLine(text);
		const bool needsRemap = i_stage == GL_VERTEX_SHADER && !IsDepthRangeZeroToOne();
		// The leading line break keeps the define off the version line when the text ends there
		// without a break of its own.
		const std::string define = needsRemap ? std::string("\n#define ") + RemapDepthDefine + "\n" : std::string();
		// Explicit lengths mean i_text needs no terminating null. With 500 bytes of text and an
		// 18-byte version line, the pieces are 18 bytes, the define and the remaining 482. Without
		// a define the middle piece has length 0 and the source is unchanged.
		const GLchar* const parts[] = {i_text, define.c_str(), i_text + split};
		const GLint lengths[] = {
			static_cast<GLint>(split), static_cast<GLint>(define.size()), static_cast<GLint>(i_size - split)};
		glShaderSource(shader, 3, parts, lengths);
		glCompileShader(shader);
		GLint isCompiled = GL_FALSE;
		glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
		if (isCompiled != GL_TRUE)
		{
			o_log = ReadInfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
			glDeleteShader(shader);
			return 0;
		}
		return shader;
	}

	bool LinkProgram(const GLuint i_program, std::string& o_log)
	{
		glLinkProgram(i_program);
		GLint isLinked = GL_FALSE;
		glGetProgramiv(i_program, GL_LINK_STATUS, &isLinked);
		if (isLinked != GL_TRUE)
		{
			o_log = ReadInfoLog(i_program, glGetProgramiv, glGetProgramInfoLog);
			return false;
		}
		return true;
	}
}
