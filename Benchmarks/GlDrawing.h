// What the yardstick programs draw with, set up as the game sets its own up: the frame's size and
// the sky it is cleared to, programs linked from GLSL sources, and meshes in buffers of their own.
// Reports only a program that does not link; the sources are fixed. Main thread, with the
// window's context current.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>

inline constexpr int FrameWidth = 960;
inline constexpr int FrameHeight = 540;

// The fragment stage that writes the vertex colour v_color as it arrives.
extern const char* const VertexColorFragmentSource;

// Where a vertex keeps its position (three floats at its start) and its colour (four values of
// colorType at byte 12).
struct sVertexLayout
{
	GLsizei stride;
	GLenum colorType;
	GLboolean isColorNormalized;
};

// Clears i_buffers, the colour to the game's sky.
void ClearToSky(GLbitfield i_buffers);
// A program of the two stages; 0 when they do not link.
GLuint MakeProgram(const char* i_vertexSource, const char* i_fragmentSource);
// A vertex array over new buffers holding the vertices and the indices, left bound.
GLuint MakeVertexArray(const void* i_vertices, size_t i_vertexBytes, const void* i_indices, size_t i_indexBytes,
	const sVertexLayout& i_layout);
