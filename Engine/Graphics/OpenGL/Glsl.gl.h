// Compiling and linking GLSL: the steps cShader, cEffect and cInputLayout share. A failure comes
// back with the driver's info log folded onto one line, so that it fits one log line; logging it
// is the caller's part. Main thread only, with the renderer's context current.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

namespace brenvik::OpenGL
{
	// Defined in every vertex shader when the context cannot clip depth to 0..1, so that the shader
	// remaps its depth to OpenGL's -1..1 itself.
	inline constexpr const char* RemapDepthDefine = "BRENVIK_REMAP_DEPTH";

	// A shader of i_stage compiled from the text; 0 on failure, with the reason in o_log. For
	// GL_VERTEX_SHADER the depth define is added after the #version line where it is needed.
	GLuint CompileShader(GLenum i_stage, const char* i_text, size_t i_size, std::string& o_log);
	// Links the shaders attached to i_program; false on failure, with the reason in o_log.
	bool LinkProgram(GLuint i_program, std::string& o_log);
}
