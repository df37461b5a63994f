/*
 * Shares the OpenGL calls the yardstick programs draw with, all acting on the current context.
 * MakeProgram passes both sources through Compile and links them, while MakeVertexArray uploads a
 * mesh once for indexed drawing.
 */
#include "GlDrawing.h"

const char* const VertexColorFragmentSource = R"(#version 330 core
in vec4 v_color;
out vec4 o_color;
void main()
{
	o_color = v_color;
}
)";

namespace
{
	// Compile status isn't read here: a stage that failed to compile makes the link fail, and
	// MakeProgram then returns 0.
	GLuint Compile(const GLenum i_stage, const char* const i_source)
	{
		const GLuint shader = glCreateShader(i_stage);
		glShaderSource(shader, 1, &i_source, nullptr);
		glCompileShader(shader);
		return shader;
	}
}

void ClearToSky(const GLbitfield i_buffers)
{
	glClearColor(0.33f, 0.42f, 0.62f, 1.0f);
	glClear(i_buffers);
}

GLuint MakeProgram(const char* const i_vertexSource, const char* const i_fragmentSource)
{
	const GLuint vertex = Compile(GL_VERTEX_SHADER, i_vertexSource);
	const GLuint fragment = Compile(GL_FRAGMENT_SHADER, i_fragmentSource);
	const GLuint program = glCreateProgram();
	glAttachShader(program, vertex);
	glAttachShader(program, fragment);
	glLinkProgram(program);
	// Attached shaders are only marked for deletion, so they live until the program itself is
	// deleted.
	glDeleteShader(vertex);
	glDeleteShader(fragment);
	GLint isLinked = GL_FALSE;
	glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
	return isLinked == GL_TRUE ? program : 0;
}

GLuint MakeVertexArray(const void* const i_vertices, const size_t i_vertexBytes, const void* const i_indices,
	const size_t i_indexBytes, const sVertexLayout& i_layout)
{
	GLuint vertexArray = 0;
	GLuint buffers[2] = {};
	glGenVertexArrays(1, &vertexArray);
	glBindVertexArray(vertexArray);
	glGenBuffers(2, buffers);
	glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(i_vertexBytes), i_vertices, GL_STATIC_DRAW);
	// The vertex array records this binding, so it must still be bound here; the GL_ARRAY_BUFFER
	// binding is instead captured by each glVertexAttribPointer call.
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i_indexBytes), i_indices, GL_STATIC_DRAW);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, i_layout.stride, nullptr);
	glEnableVertexAttribArray(1);
	// Byte 12 follows three 4-byte floats; four colour bytes there would make the stride 16.
	glVertexAttribPointer(
		1, 4, i_layout.colorType, i_layout.isColorNormalized, i_layout.stride, reinterpret_cast<void*>(12));
	return vertexArray;
}
