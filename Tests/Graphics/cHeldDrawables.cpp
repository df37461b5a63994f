/*
 * Keeps the meshes and effects that a graphics test loads and gives one reference back for each of
 * them at the end. A test adds drawables through the two loaders or through Hold, and ReleaseHeld
 * empties the lists. Frames go through StartFrame and then FinishFrame, which signals the filled
 * record and draws it on the calling thread.
 */
#include "cHeldDrawables.h"

#include <Graphics/Renderer.h>

#include <gtest/gtest.h>

#include <fstream>

namespace brenvik::Testing
{
	Renderer::sFrameData& TakeRecordToFill()
	{
		// A wait of zero does not block, so a record that is not free fails the test at once.
		EXPECT_EQ(Renderer::s_frameMayBeFilled.Wait(0), Outcomes::Success);
		return *Renderer::s_frameBeingFilled;
	}

	cEffect* cHeldDrawables::LoadTint(const std::string& i_tint, const uint8_t i_bits)
	{
		const std::string fragment = "data/shaders/fragment/tint_" + i_tint + ".shader";
		cEffect* effect = nullptr;
		// EXPECT and not ASSERT, because ASSERT needs a function that returns void.
		EXPECT_EQ(
			cEffect::Load({"data/shaders/vertex/standard.shader", fragment.c_str(), i_bits}, effect), Outcomes::Success)
			<< fragment;
		return Hold(effect);
	}

	cMesh* cHeldDrawables::LoadMeshBytes(const std::string& i_name, const std::string& i_bytes)
	{
		// The temporary stream is destroyed at the end of this statement, which closes the file
		// before Load reads it.
		std::ofstream(i_name, std::ios::binary | std::ios::trunc) << i_bytes;
		cMesh* mesh = nullptr;
		EXPECT_EQ(cMesh::Load(i_name.c_str(), mesh), Outcomes::Success) << i_name;
		return Hold(mesh);
	}

	cMesh* cHeldDrawables::Hold(cMesh* const i_mesh)
	{
		// Null is not kept, so ReleaseHeld can call through each pointer unchecked.
		if (i_mesh)
		{
			m_meshes.push_back(i_mesh);
		}
		return i_mesh;
	}

	cEffect* cHeldDrawables::Hold(cEffect* const i_effect)
	{
		if (i_effect)
		{
			m_effects.push_back(i_effect);
		}
		return i_effect;
	}

	void cHeldDrawables::ReleaseHeld()
	{
		// Anything a failed test left in a record goes first; the renderer gives it back when it stops, but the
		// meshes and effects must go while the device lives.
		Renderer::s_frameBeingFilled->ReleaseItems();
		Renderer::s_frameBeingDrawn->ReleaseItems();
		for (cMesh* const mesh : m_meshes)
		{
			mesh->DecrementReferenceCount();
		}
		for (cEffect* const effect : m_effects)
		{
			effect->DecrementReferenceCount();
		}
		// Emptied so that a second call gives nothing back twice.
		m_meshes.clear();
		m_effects.clear();
	}

	Renderer::sFrameData& cHeldDrawables::StartFrame()
	{
		Renderer::sFrameData& frame = TakeRecordToFill();
		frame.clearColor = ToColor(Sky);
		frame.perFrame.viewTransform = m_view;
		frame.perFrame.projectionTransform = m_projection;
		frame.perFrame.systemSeconds = m_systemSeconds;
		frame.perFrame.simulationSeconds = 0.0f;
		return frame;
	}

	void cHeldDrawables::FinishFrame()
	{
		ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
		Renderer::DrawFrame();
	}
}
