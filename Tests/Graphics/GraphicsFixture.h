// GraphicsFixture: a started renderer with the game's built data/ beside the test (linked into
// the scratch directory), and helpers that load effects and meshes, submit entities and draw.
//
// Whatever the helpers load the fixture holds and gives back before the renderer stops
// (cHeldDrawables), so a test that fails part-way leaks nothing into the exit check.
#pragma once

#include "cHeldDrawables.h"
#include "RendererFixture.h"

#include <Graphics/cEffect.h>
#include <Graphics/cEntity.h>
#include <Graphics/cMesh.h>
#include <Math/sMatrix4.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace brenvik::Testing
{
	// What Os::ReadWholeFile says of a file it cannot read, to compare with a loader's line.
	std::string DescribeReadFailure(const char* i_path);

	class GraphicsFixture : public RendererFixture, protected cHeldDrawables
	{
	protected:
		void SetUp() override;
		void TearDown() override;

		// Builds the mesh source text as the asset builder does and loads the result.
		cMesh* BuildAndLoadMesh(const std::string& i_name, const std::string& i_source);

		// One frame: the camera, the sky and m_systemSeconds, then each entity submitted i_extrapolationSeconds
		// ahead, drawn.
		void DrawEntities(const Math::sMatrix4& i_view, const Math::sMatrix4& i_projection,
			std::initializer_list<const cEntity*> i_entities, float i_extrapolationSeconds = 0.0f);
		// Where i_point of an object at i_objectToWorld lands with the camera DrawEntities was last given.
		sScreenPoint Project(const Math::sMatrix4& i_objectToWorld, const Math::sVec3& i_point) const;
	};
}
