/*
 * Starts the base renderer for each test, then links the built data into the working directory. At
 * the end the held objects go back before the renderer stops, and the link is removed last. Mesh
 * source runs from Lua text through the builder to bytes, which then take the normal loading path.
 * DrawEntities stores its camera, so Project maps points with the matrices of the last drawn
 * frame.
 */
#include "GraphicsFixture.h"

#include <Platform/Os.h>

#include <AssetBuilder/BuildMesh.h>
#include <Support/cScratchDirectory.h>

#include <filesystem>

namespace brenvik::Testing
{
	void GraphicsFixture::SetUp()
	{
		RendererFixture::SetUp();
		// A fatal assertion in the base SetUp returns only from that function, so it has to be
		// asked for here before going on.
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
		ReleaseHeld();
		RendererFixture::TearDown();
		// The suite's tests share one scratch directory. The link goes, never what it points to.
		std::error_code ignored;
		// remove_all also copes with a test that put a real directory in the link's place.
		std::filesystem::remove_all("data", ignored);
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

	void GraphicsFixture::DrawEntities(const Math::sMatrix4& i_view, const Math::sMatrix4& i_projection,
		const std::initializer_list<const cEntity*> i_entities, const float i_extrapolationSeconds)
	{
		m_view = i_view;
		m_projection = i_projection;
		StartFrame();
		for (const cEntity* const entity : i_entities)
		{
			entity->Submit(i_extrapolationSeconds);
		}
		FinishFrame();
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
