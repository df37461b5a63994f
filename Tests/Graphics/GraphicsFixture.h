// GraphicsFixture: a started renderer with the game's built data/ beside the test (linked into
// the scratch directory), and helpers that load effects and meshes, submit entities and draw.
//
// Whatever the helpers load the fixture holds and gives back before the renderer stops, so a
// test that fails part-way leaks nothing into the exit check.
#pragma once

#include "RendererFixture.h"

#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Math/cEntity.h>
#include <Math/sMatrix4.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace brenvik::Testing
{
	// What Os::ReadWholeFile says of a file it cannot read, to compare with a loader's line.
	std::string DescribeReadFailure(const char* i_path);

	class GraphicsFixture : public RendererFixture
	{
	protected:
		void SetUp() override;
		void TearDown() override;

		// standard.shader with tint_<i_tint>.shader and i_bits; null (and a failed test) when it does not load.
		cEffect* LoadTint(const std::string& i_tint, uint8_t i_bits);
		// Writes i_bytes to i_name in the scratch directory and loads it; null (and a failed test) on failure.
		cMesh* LoadMeshBytes(const std::string& i_name, const std::string& i_bytes);
		// Builds the mesh source text as the asset builder does and loads the result.
		cMesh* BuildAndLoadMesh(const std::string& i_name, const std::string& i_source);
		// The fixture gives these back at the end.
		cMesh* Hold(cMesh* i_mesh);
		cEffect* Hold(cEffect* i_effect);

		// One frame: the camera, the sky and m_systemSeconds, then each entity submitted i_extrapolationSeconds
		// ahead, drawn.
		void DrawEntities(const Math::sMatrix4& i_view, const Math::sMatrix4& i_projection,
			std::initializer_list<const cEntity*> i_entities, float i_extrapolationSeconds = 0.0f);
		// Where i_point of an object at i_objectToWorld lands with the camera DrawEntities was last given.
		sScreenPoint Project(const Math::sMatrix4& i_objectToWorld, const Math::sVec3& i_point) const;

		static constexpr sPixel Sky{84, 107, 158, 255};

		std::vector<cMesh*> m_meshes;
		std::vector<cEffect*> m_effects;
		Math::sMatrix4 m_view;
		Math::sMatrix4 m_projection;
		float m_systemSeconds = 0.0f;
	};
}
