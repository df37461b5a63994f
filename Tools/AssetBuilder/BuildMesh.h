// The "mesh" kind: a mesh source made of boxes, built into the .meshbin file cMesh::Load reads.
//
// A source returns { box = BOX, boxes = { BOX, ... } } with at least one box between the two.
// `box` is the solid of an object that collides (a level piece, the player, a platform), written
// once so that its collider is built from the same source (ReadBox below reads it for both);
// `boxes` are only seen. A BOX is
//   { center = { x, y, z }, halfExtents = { x, y, z }, color = { r, g, b[, a] } }
// with center optional (the origin), every half extent above 0 and color optional (white, each
// channel 0 to 255). Each face gets its own four vertices, its colour shaded by the way it faces
// (FaceShades), and is wound clockwise seen from outside, which is the engine's front.
// Fields the mesh does not use (a collider's) are left alone. Single-threaded.
#pragma once

#include "Builders.h"

#include <Math/sVec3.h>

#include <cstdint>
#include <vector>

namespace brenvik::Assets
{
	struct sBoxSource
	{
		Math::sVec3 center;
		Math::sVec3 halfExtents;
		uint8_t color[4] = {255, 255, 255, 255};
	};

	// How much of a box's colour each face keeps, so that flat-coloured boxes read as solids.
	struct sFaceShades
	{
		float top = 1.0f;
		float front = 0.88f;
		float back = 0.88f;
		float sides = 0.74f;
		float bottom = 0.6f;
	};
	inline constexpr sFaceShades FaceShades;

	// The box in i_box; a problem is recorded in the table with the field's path.
	sBoxSource ReadBox(const cLuaTable& i_box);

	// The bytes of the .meshbin file of i_boxes (at most as many as a mesh holds), as BuildMesh writes them.
	void WriteMeshBytes(const std::vector<sBoxSource>& i_boxes, cByteWriter& o_bytes);

	bool BuildMesh(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error);
}
