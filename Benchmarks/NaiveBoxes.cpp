// The straightforward renderer the game is measured against: an SDL2/OpenGL 3.3 window of the
// game's size, with the same context attributes and swap interval, drawing 32 boxes each frame
// with one program, one uniform upload and one draw per box and no other care: every box has its
// own program and every state is set again for every box.
//   naive-boxes [--frames N]
#include "GlDrawing.h"
#include "GlWindow.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	constexpr int BoxCount = 32;

	const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec3 i_position;
layout(location = 1) in vec4 i_color;
uniform mat4 u_objectToProjected;
out vec4 v_color;
void main()
{
	gl_Position = u_objectToProjected * vec4(i_position, 1.0);
	v_color = i_color;
}
)";

	struct sVertex
	{
		float x, y, z;
		unsigned char r, g, b, a;
	};

	// A unit box with a shade per face.
	GLuint MakeBox()
	{
		sVertex vertices[24];
		unsigned short indices[36];
		const float corners[6][4][3] = {
			{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
			{{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
			{{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
			{{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},
			{{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},
			{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
		};
		for (int face = 0; face < 6; ++face)
		{
			const auto shade = static_cast<unsigned char>(120 + face * 22);
			for (int corner = 0; corner < 4; ++corner)
			{
				const float* const c = corners[face][corner];
				vertices[face * 4 + corner] = {
					c[0] * 0.5f, c[1] * 0.5f, c[2] * 0.5f, shade, static_cast<unsigned char>(shade / 2), 60, 255};
			}
			const unsigned short first = static_cast<unsigned short>(face * 4);
			const unsigned short quad[6] = {first, static_cast<unsigned short>(first + 1),
				static_cast<unsigned short>(first + 2), first, static_cast<unsigned short>(first + 2),
				static_cast<unsigned short>(first + 3)};
			std::memcpy(indices + face * 6, quad, sizeof(quad));
		}
		return MakeVertexArray(
			vertices, sizeof(vertices), indices, sizeof(indices), {sizeof(sVertex), GL_UNSIGNED_BYTE, GL_TRUE});
	}

	// Column-major: a perspective view of the box at column i_column, row i_row of an 8 x 4 grid,
	// turned by i_angle.
	void MakeTransform(const int i_column, const int i_row, const float i_angle, float o_matrix[16])
	{
		const float focal = 1.0f / std::tan(0.3926991f);
		const float aspect = static_cast<float>(FrameWidth) / static_cast<float>(FrameHeight);
		const float nearZ = 0.1f;
		const float farZ = 100.0f;
		const float x = (static_cast<float>(i_column) - 3.5f) * 1.6f;
		const float y = (static_cast<float>(i_row) - 1.5f) * 1.6f;
		const float z = -9.0f;
		const float c = std::cos(i_angle);
		const float s = std::sin(i_angle);
		// Projection times translation times a turn about y.
		const float a = focal / aspect;
		const float b = focal;
		const float e = (farZ + nearZ) / (nearZ - farZ);
		const float f = 2.0f * farZ * nearZ / (nearZ - farZ);
		const float m[16] = {a * c, 0, -e * s, s, 0, b, 0, 0, a * s, 0, e * c, -c, a * x, b * y, e * z + f, -z};
		std::memcpy(o_matrix, m, sizeof(m));
	}
}

int main(int argc, char** argv)
{
	const long frameLimit = ReadOption(argc, argv, "--frames", 1000);
	sGlWindow window;
	if (!OpenGlWindow("naive boxes", FrameWidth, FrameHeight, window))
	{
		CloseGlWindow(window);
		return 1;
	}
	GLuint programs[BoxCount] = {};
	GLint transformLocations[BoxCount] = {};
	for (int i = 0; i < BoxCount; ++i)
	{
		programs[i] = MakeProgram(VertexSource, VertexColorFragmentSource);
		if (programs[i] == 0)
		{
			std::fprintf(stderr, "OpenGL failed to link a box program\n");
			return 1;
		}
		transformLocations[i] = glGetUniformLocation(programs[i], "u_objectToProjected");
	}
	const GLuint box = MakeBox();
	glViewport(0, 0, FrameWidth, FrameHeight);
	for (long frame = 0; frame < frameLimit; ++frame)
	{
		DrainEvents();
		glDepthMask(GL_TRUE);
		glClearDepth(1.0);
		ClearToSky(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		for (int i = 0; i < BoxCount; ++i)
		{
			float transform[16];
			MakeTransform(i % 8, i / 8, static_cast<float>(frame) * 0.01f + static_cast<float>(i), transform);
			glUseProgram(programs[i]);
			glEnable(GL_DEPTH_TEST);
			glDepthFunc(GL_LESS);
			glUniformMatrix4fv(transformLocations[i], 1, GL_FALSE, transform);
			glBindVertexArray(box);
			glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
		}
		SDL_GL_SwapWindow(window.window);
	}
	CloseGlWindow(window);
	return 0;
}
