// The practical limit for drawing the game's scene: its first frame's 32 meshes, moved into the
// world and tinted ahead of time, in one vertex buffer drawn with one program and one call a
// frame. Window, context, depth range, clear and render states are the game's, so the pixels are
// the game's first frame (up to rounding) and a frame costs only what the pixels cost.
//   one-call-scene [--frames N]     run where the game's data/ is
#include "GameScene.h"
#include "GlDrawing.h"
#include "GlWindow.h"
#include "TintPalette.h"

#include <Math/sMatrix4.h>

#include <epoxy/gl.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	const char* const VertexSource = R"(#version 330 core
uniform mat4 u_view;
uniform mat4 u_projection;
layout(location = 0) in vec3 i_position;
layout(location = 1) in vec4 i_color;
out vec4 v_color;
void main()
{
	gl_Position = u_projection * (u_view * vec4(i_position, 1.0));
	v_color = i_color;
}
)";

	// A vertex in the world with its tinted colour, in floats as the tint shader computes it.
	struct sWorldVertex
	{
		float x, y, z;
		float r, g, b, a;
	};

	struct sScene
	{
		std::vector<sWorldVertex> vertices;
		std::vector<uint32_t> indices;
	};

	uint16_t ReadU16(const std::vector<char>& i_bytes, const size_t i_offset)
	{
		return static_cast<uint16_t>(
			static_cast<uint8_t>(i_bytes[i_offset]) | (static_cast<uint8_t>(i_bytes[i_offset + 1]) << 8));
	}

	// Appends one placed, tinted mesh file: counts, 16-byte vertices (3 floats, 4 colour bytes), 16-bit indices.
	bool AppendMesh(const GameScene::sPlacement& i_placement, sScene& io_scene)
	{
		const std::string path = std::string("data/meshes/") + i_placement.mesh + ".meshbin";
		std::ifstream file(path, std::ios::binary);
		const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
		constexpr size_t VertexSize = 16;
		if (bytes.size() < 4 ||
			bytes.size() != 4 + VertexSize * ReadU16(bytes, 0) + 2 * static_cast<size_t>(ReadU16(bytes, 2)))
		{
			std::fprintf(stderr, "one-call-scene: %s is missing or not a mesh\n", path.c_str());
			return false;
		}
		const auto& tint = brenvik::Testing::Tints[i_placement.tint];
		const auto base = static_cast<uint32_t>(io_scene.vertices.size());
		for (size_t i = 0, count = ReadU16(bytes, 0); i < count; ++i)
		{
			const char* const vertex = bytes.data() + 4 + VertexSize * i;
			float position[3];
			std::memcpy(position, vertex, sizeof(position));
			const auto channel = [vertex](const int i_index)
			{
				return static_cast<float>(static_cast<uint8_t>(vertex[12 + i_index])) / 255.0f;
			};
			io_scene.vertices.push_back(
				{position[0] + i_placement.x, position[1] + i_placement.y, position[2] + i_placement.z,
					channel(0) * tint.r, channel(1) * tint.g, channel(2) * tint.b, channel(3)});
		}
		const size_t indexStart = 4 + VertexSize * ReadU16(bytes, 0);
		for (size_t i = 0, count = ReadU16(bytes, 2); i < count; ++i)
		{
			io_scene.indices.push_back(base + ReadU16(bytes, indexStart + 2 * i));
		}
		return true;
	}
}

int main(int argc, char** argv)
{
	const long frameLimit = ReadOption(argc, argv, "--frames", 1000);
	sScene scene;
	for (const GameScene::sPlacement& placement : GameScene::Placements)
	{
		if (!AppendMesh(placement, scene))
		{
			return 1;
		}
	}
	sGlWindow window;
	if (!OpenGlWindow("one call scene", FrameWidth, FrameHeight, window))
	{
		CloseGlWindow(window);
		return 1;
	}
	const GLuint program = MakeProgram(VertexSource, VertexColorFragmentSource);
	if (program == 0)
	{
		std::fprintf(stderr, "OpenGL failed to link the scene program\n");
		CloseGlWindow(window);
		return 1;
	}
	MakeVertexArray(scene.vertices.data(), scene.vertices.size() * sizeof(sWorldVertex), scene.indices.data(),
		scene.indices.size() * sizeof(uint32_t), {sizeof(sWorldVertex), GL_FLOAT, GL_FALSE});
	glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
	glViewport(0, 0, FrameWidth, FrameHeight);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LESS);
	glUseProgram(program);
	const GLint viewLocation = glGetUniformLocation(program, "u_view");
	const GLint projectionLocation = glGetUniformLocation(program, "u_projection");
	const brenvik::Math::sMatrix4 view =
		brenvik::Math::InvertRigidTransform(GameScene::MakeCamera().ExtrapolateTransform(0.0f));
	const brenvik::Math::sMatrix4 projection = brenvik::Math::MakePerspectiveProjection(GameScene::VerticalFieldOfView,
		GameScene::AspectRatio, GameScene::NearPlaneDistance, GameScene::FarPlaneDistance);
	const auto indexCount = static_cast<GLsizei>(scene.indices.size());
	for (long frame = 0; frame < frameLimit; ++frame)
	{
		DrainEvents();
		glClearDepth(1.0);
		glClearStencil(0);
		ClearToSky(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
		// Uploaded every frame, as the game uploads its frame block.
		glUniformMatrix4fv(viewLocation, 1, GL_FALSE, view.elements);
		glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, projection.elements);
		glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
		SDL_GL_SwapWindow(window.window);
	}
	CloseGlWindow(window);
	return 0;
}
