#include "GraphicsFixture.h"

#include <Platform/Os.h>

#include <AssetBuilder/BuildMesh.h>
#include <Support/cScratchDirectory.h>

#include <filesystem>
#include <fstream>

namespace brenvik::Testing
{
	void GraphicsFixture::SetUp()
	{
		RendererFixture::SetUp();
		if (HasFatalFailure())
		{
			return;
		}
		std::error_code error;
		std::filesystem::create_directory_symlink(BRENVIK_DATA_PARENT "/data", "data", error);
		ASSERT_FALSE(error) << "linking the built data: " << error.message();
	}

	void GraphicsFixture::TearDown()
	{
		// Anything a failed test left in a record goes first; the renderer gives it back when it stops, but the
		// meshes and effects must go while the context lives.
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
		m_meshes.clear();
		m_effects.clear();
		RendererFixture::TearDown();
		// The suite's tests share one scratch directory. The link goes, never what it points to.
		std::error_code ignored;
		std::filesystem::remove_all("data", ignored);
	}

	cEffect* GraphicsFixture::LoadTint(const std::string& i_tint, const uint8_t i_bits)
	{
		const std::string fragment = "data/shaders/fragment/tint_" + i_tint + ".shader";
		cEffect* effect = nullptr;
		EXPECT_EQ(
			cEffect::Load({"data/shaders/vertex/standard.shader", fragment.c_str(), i_bits}, effect), Outcomes::Success)
			<< fragment;
		return Hold(effect);
	}

	cMesh* GraphicsFixture::LoadMeshBytes(const std::string& i_name, const std::string& i_bytes)
	{
		std::ofstream(i_name, std::ios::binary | std::ios::trunc) << i_bytes;
		cMesh* mesh = nullptr;
		EXPECT_EQ(cMesh::Load(i_name.c_str(), mesh), Outcomes::Success) << i_name;
		return Hold(mesh);
	}

	cMesh* GraphicsFixture::BuildAndLoadMesh(const std::string& i_name, const std::string& i_source)
	{
		std::string error;
		const Assets::cLuaTable source = Assets::cLuaTable::LoadText(i_source, i_name + ".lua", error);
		Assets::cByteWriter bytes;
		if (!source.IsValid() || !Assets::BuildMesh(source, bytes, error))
		{
			ADD_FAILURE() << "building " << i_name << ": " << error;
			return nullptr;
		}
		return LoadMeshBytes(
			i_name + ".meshbin", std::string(reinterpret_cast<const char*>(bytes.GetBytes().data()), bytes.GetSize()));
	}

	cMesh* GraphicsFixture::Hold(cMesh* const i_mesh)
	{
		if (i_mesh)
		{
			m_meshes.push_back(i_mesh);
		}
		return i_mesh;
	}

	cEffect* GraphicsFixture::Hold(cEffect* const i_effect)
	{
		if (i_effect)
		{
			m_effects.push_back(i_effect);
		}
		return i_effect;
	}

	void GraphicsFixture::DrawEntities(const Math::sMatrix4& i_view, const Math::sMatrix4& i_projection,
		const std::initializer_list<const cEntity*> i_entities, const float i_extrapolationSeconds)
	{
		m_view = i_view;
		m_projection = i_projection;
		Renderer::sFrameData& frame = TakeRecordToFill();
		frame.clearColor = ToColor(Sky);
		frame.perFrame.viewTransform = i_view;
		frame.perFrame.projectionTransform = i_projection;
		frame.perFrame.systemSeconds = m_systemSeconds;
		frame.perFrame.simulationSeconds = 0.0f;
		for (const cEntity* const entity : i_entities)
		{
			entity->Submit(i_extrapolationSeconds);
		}
		ASSERT_EQ(Renderer::s_frameIsFilled.Set(), Outcomes::Success);
		Renderer::DrawFrame();
	}

	sScreenPoint GraphicsFixture::Project(const Math::sMatrix4& i_objectToWorld, const Math::sVec3& i_point) const
	{
		return ProjectToScreen(m_view, m_projection, i_objectToWorld, i_point, Width, Height);
	}

	std::string DescribeReadFailure(const char* const i_path)
	{
		sFileContents contents;
		std::string message;
		Os::ReadWholeFile(i_path, contents, &message);
		contents.Free();
		return message;
	}
}
