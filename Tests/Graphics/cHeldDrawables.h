// cHeldDrawables: what the fixtures of both graphics interfaces share (OpenGL on SDL's offscreen
// driver, Direct3D on a Win32 window): the effects and meshes a test loads, held and given back
// before the renderer stops, so that a test that fails part-way leaks nothing into the shader
// exit check; and frames of the sky seen through the fixture's camera.
//
// No graphics calls of its own. Main thread only, with the renderer started.
#pragma once

#include "Pixels.h"

#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Graphics/sFrameData.h>
#include <Math/sMatrix4.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik::Testing
{
	// The record the loop may fill now, as the application loop takes it.
	Renderer::sFrameData& TakeRecordToFill();

	class cHeldDrawables
	{
	protected:
		static constexpr sPixel Sky{84, 107, 158, 255};

		// standard.shader with tint_<i_tint>.shader and i_bits; null (and a failed test) when it does not load.
		cEffect* LoadTint(const std::string& i_tint, uint8_t i_bits);
		// Writes i_bytes to i_name in the scratch directory and loads it; null (and a failed test) on failure.
		cMesh* LoadMeshBytes(const std::string& i_name, const std::string& i_bytes);
		// Given back by ReleaseHeld.
		cMesh* Hold(cMesh* i_mesh);
		cEffect* Hold(cEffect* i_effect);
		// Empties both frame records, then gives back every mesh and effect held.
		void ReleaseHeld();

		// Takes the record to fill and fills it with the sky, the camera and m_systemSeconds; no pairs yet.
		Renderer::sFrameData& StartFrame();
		// Hands the filled record over and draws it.
		static void FinishFrame();

		std::vector<cMesh*> m_meshes;
		std::vector<cEffect*> m_effects;
		Math::sMatrix4 m_view;
		Math::sMatrix4 m_projection;
		float m_systemSeconds = 0.0f;
	};
}
