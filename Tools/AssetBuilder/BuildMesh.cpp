/*
 * Builds mesh bytes from a list of coloured boxes. A source's tables are read into plain box
 * structs, each box is expanded into six separately shaded faces, and the vertices and indices are
 * then written behind their counts. Readers record problems in the Lua tables instead of returning
 * them, so BuildMesh must check the source for an error before it writes anything. ReadBox and
 * WriteMeshBytes can also be called on their own, for code that has boxes from elsewhere.
 */
#include "BuildMesh.h"

#include <Graphics/cInputLayout.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace brenvik::Assets
{
	namespace
	{
		constexpr size_t CornersPerFace = 4;
		constexpr size_t IndicesPerBox = 36;
		// Counts and indices are 16-bit, and the index count runs out first.
		constexpr size_t LargestBoxCount = 0xFFFF / IndicesPerBox;

		struct sFace
		{
			int normalAxis;
			float normalSign;
			// u x v is the outward normal, so -u-v, +u-v, +u+v, -u+v run counter-clockwise seen from outside.
			int uAxis;
			int vAxis;
			float shade;
		};
		constexpr sFace Faces[] = {
			{1, +1.0f, 2, 0, FaceShades.top},
			{1, -1.0f, 0, 2, FaceShades.bottom},
			{2, +1.0f, 0, 1, FaceShades.front},
			{2, -1.0f, 1, 0, FaceShades.back},
			{0, +1.0f, 1, 2, FaceShades.sides},
			{0, -1.0f, 2, 1, FaceShades.sides},
		};
		// Signs along u and v for each corner, in the order that FaceIndices relies on.
		constexpr float CornerSigns[CornersPerFace][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
		// Clockwise seen from outside: the front.
		constexpr uint16_t FaceIndices[] = {0, 2, 1, 0, 3, 2};

		float& At(Math::sVec3& io_vector, const int i_axis)
		{
			return i_axis == 0 ? io_vector.x : (i_axis == 1 ? io_vector.y : io_vector.z);
		}

		float At(const Math::sVec3& i_vector, const int i_axis)
		{
			return i_axis == 0 ? i_vector.x : (i_axis == 1 ? i_vector.y : i_vector.z);
		}

		// Three numbers that 32-bit floats hold, each above 0 when i_mustBePositive.
		Math::sVec3 ReadVector(const cLuaTable& i_vector, const bool i_mustBePositive)
		{
			Math::sVec3 vector;
			// A table that could not be fetched has already recorded its problem, so no second one
			// is added here.
			if (i_vector.HasError())
			{
				return vector;
			}
			if (i_vector.GetLength() != 3)
			{
				i_vector.Fail("expected three numbers { x, y, z }");
				return vector;
			}
			for (int axis = 0; axis < 3; ++axis)
			{
				const double value = i_vector.GetNumber(static_cast<size_t>(axis + 1));
				// Tested as a double, before the cast below narrows it. Fail does not end the
				// loop, so callers must look at HasError before they use the vector.
				if (std::fabs(value) > FLT_MAX)
				{
					i_vector.Fail("expected numbers that a 32-bit float holds");
				}
				else if (i_mustBePositive && !(value > 0.0))
				{
					i_vector.Fail("expected three numbers above 0");
				}
				At(vector, axis) = static_cast<float>(value);
			}
			return vector;
		}

		void ReadColor(const cLuaTable& i_color, uint8_t (&o_color)[4])
		{
			if (i_color.HasError())
			{
				return;
			}
			const size_t length = i_color.GetLength();
			if (length != 3 && length != 4)
			{
				i_color.Fail("expected { red, green, blue } or { red, green, blue, alpha }, each 0 to 255");
				return;
			}
			for (size_t channel = 0; channel < length; ++channel)
			{
				// With three numbers the fourth channel is not touched, so alpha keeps the 255
				// that sBoxSource starts with.
				o_color[channel] = static_cast<uint8_t>(i_color.GetInteger(channel + 1, 0, 255));
			}
		}

		uint8_t Shade(const uint8_t i_channel, const float i_shade)
		{
			// Rounds to the nearest value: 255 on a side face gives 255 * 0.74 = 188.7, so 189. A
			// shade above 1 could overflow the byte.
			return static_cast<uint8_t>(std::lround(i_channel * i_shade));
		}

		// Appends 24 vertices and 36 indices. i_firstVertex must be the number of vertices already
		// in io_vertices, since the indices count from the start of the whole mesh: 0 for the
		// first box, 24 for the second.
		void WriteBox(const sBoxSource& i_box, const uint16_t i_firstVertex, std::vector<sMeshVertex>& io_vertices,
			std::vector<uint16_t>& io_indices)
		{
			uint16_t faceStart = i_firstVertex;
			for (const sFace& face : Faces)
			{
				const Math::sVec3& half = i_box.halfExtents;
				for (const auto& signs : CornerSigns)
				{
					Math::sVec3 corner = i_box.center;
					// For a box at the origin with half extents 1, 2, 3, the top face fixes y at
					// +2, and its first corner, with both signs negative, is (-1, 2, -3).
					At(corner, face.normalAxis) += face.normalSign * At(half, face.normalAxis);
					At(corner, face.uAxis) += signs[0] * At(half, face.uAxis);
					At(corner, face.vAxis) += signs[1] * At(half, face.vAxis);
					// Alpha is passed on unshaded; only the three colours depend on the face.
					io_vertices.push_back({corner.x, corner.y, corner.z, Shade(i_box.color[0], face.shade),
						Shade(i_box.color[1], face.shade), Shade(i_box.color[2], face.shade), i_box.color[3]});
				}
				for (const uint16_t index : FaceIndices)
				{
					io_indices.push_back(static_cast<uint16_t>(faceStart + index));
				}
				faceStart = static_cast<uint16_t>(faceStart + CornersPerFace);
			}
		}

		std::vector<sBoxSource> ReadBoxes(const cLuaTable& i_source)
		{
			std::vector<sBoxSource> boxes;
			if (i_source.Has("box"))
			{
				boxes.push_back(ReadBox(i_source.GetTable("box")));
			}
			if (i_source.Has("boxes"))
			{
				const cLuaTable list = i_source.GetTable("boxes");
				for (size_t index = 1; index <= list.GetLength() && !i_source.HasError(); ++index)
				{
					boxes.push_back(ReadBox(list.GetTable(index)));
				}
			}
			// Only asked when nothing has failed, so a box that could not be read is not also
			// reported as a missing one.
			if (!i_source.HasError() && boxes.empty())
			{
				i_source.Fail("a mesh needs at least one box: give box or boxes");
			}
			else if (!i_source.HasError() && boxes.size() > LargestBoxCount)
			{
				// One box more would need 1821 * 36 = 65556 indices, past the 65535 that the
				// 16-bit count can hold. At the limit of 1820 boxes there are 43680 vertices,
				// which still fit.
				i_source.Fail("boxes",
					"a mesh holds at most " + std::to_string(LargestBoxCount) + " boxes, not " +
						std::to_string(boxes.size()));
			}
			return boxes;
		}
	}

	sBoxSource ReadBox(const cLuaTable& i_box)
	{
		sBoxSource box;
		if (i_box.HasError())
		{
			return box;
		}
		if (i_box.Has("center"))
		{
			box.center = ReadVector(i_box.GetTable("center"), false);
		}
		// Fetched without asking Has first, because this field is required, unlike the other two.
		box.halfExtents = ReadVector(i_box.GetTable("halfExtents"), true);
		if (i_box.Has("color"))
		{
			ReadColor(i_box.GetTable("color"), box.color);
		}
		return box;
	}

	bool BuildMesh(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error)
	{
		const std::vector<sBoxSource> boxes = ReadBoxes(i_source);
		if (i_source.HasError())
		{
			o_error = i_source.GetError();
			return false;
		}
		WriteMeshBytes(boxes, o_bytes);
		return true;
	}

	// Does not check the number of boxes itself: a caller other than BuildMesh must keep to
	// LargestBoxCount, or the counts and indices wrap. One box takes 4 + 24 * 16 + 36 * 2 = 460
	// bytes.
	void WriteMeshBytes(const std::vector<sBoxSource>& i_boxes, cByteWriter& o_bytes)
	{
		std::vector<sMeshVertex> vertices;
		std::vector<uint16_t> indices;
		for (const sBoxSource& box : i_boxes)
		{
			WriteBox(box, static_cast<uint16_t>(vertices.size()), vertices, indices);
		}
		o_bytes.WriteU16(static_cast<uint16_t>(vertices.size()));
		o_bytes.WriteU16(static_cast<uint16_t>(indices.size()));
		for (const sMeshVertex& vertex : vertices)
		{
			o_bytes.WriteF32(vertex.x);
			o_bytes.WriteF32(vertex.y);
			o_bytes.WriteF32(vertex.z);
			// Writes all four channels in one go, which needs them to lie next to each other in
			// sMeshVertex, starting at r.
			o_bytes.WriteBytes(&vertex.r, 4);
		}
		for (const uint16_t index : indices)
		{
			o_bytes.WriteU16(index);
		}
	}
}
