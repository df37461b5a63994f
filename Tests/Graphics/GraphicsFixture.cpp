#include "GraphicsFixture.h"

#include <Platform/Os.h>

#include "TintPalette.h"

#include <AssetBuilder/BuildMesh.h>
#include <Support/cScratchDirectory.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace brenvik::Testing
{
	namespace
	{
		sScreenPoint ToPixels(const float (&i_clip)[4], const float i_width, const float i_height)
		{
			return {(i_clip[0] / i_clip[3] + 1.0f) * 0.5f * i_width, (i_clip[1] / i_clip[3] + 1.0f) * 0.5f * i_height,
				i_clip[2] / i_clip[3]};
		}

		// M * v for a column vector, M stored column by column.
		void Transform(const Math::sMatrix4& i_matrix, const float (&i_vector)[4], float (&o_result)[4])
		{
			for (int row = 0; row < 4; ++row)
			{
				o_result[row] = 0.0f;
				for (int column = 0; column < 4; ++column)
				{
					o_result[row] += i_matrix.elements[column * 4 + row] * i_vector[column];
				}
			}
		}
	}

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
		const float object[4] = {i_point.x, i_point.y, i_point.z, 1.0f};
		float world[4];
		float camera[4];
		float clip[4];
		Transform(i_objectToWorld, object, world);
		Transform(m_view, world, camera);
		Transform(m_projection, camera, clip);
		return ToPixels(clip, Width, Height);
	}

	std::string MakeMeshFile(const std::vector<sMeshVertex>& i_vertices, const std::vector<uint16_t>& i_indices)
	{
		std::string bytes;
		const auto append = [&bytes](const void* const i_data, const size_t i_size)
		{
			bytes.append(static_cast<const char*>(i_data), i_size);
		};
		const uint16_t counts[2] = {static_cast<uint16_t>(i_vertices.size()), static_cast<uint16_t>(i_indices.size())};
		append(counts, sizeof(counts));
		append(i_vertices.data(), i_vertices.size() * sizeof(sMeshVertex));
		append(i_indices.data(), i_indices.size() * sizeof(uint16_t));
		return bytes;
	}

	uint8_t ToChannel(const float i_value)
	{
		return static_cast<uint8_t>(std::lround(i_value * 255.0f));
	}

	sPixel Tinted(const char* const i_tint, const float i_shade)
	{
		for (const sTint& tint : Tints)
		{
			if (std::strcmp(tint.name, i_tint) == 0)
			{
				// The vertex colour is stored in 8 bits before the tint multiplies it.
				const float vertex = ToChannel(i_shade) / 255.0f;
				return {ToChannel(vertex * tint.r), ToChannel(vertex * tint.g), ToChannel(vertex * tint.b), 255};
			}
		}
		ADD_FAILURE() << "there is no tint " << i_tint;
		return {};
	}

	bool IsNear(const sPixel& i_actual, const sPixel& i_expected, const int i_tolerance)
	{
		return std::abs(i_actual.r - i_expected.r) <= i_tolerance &&
			std::abs(i_actual.g - i_expected.g) <= i_tolerance && std::abs(i_actual.b - i_expected.b) <= i_tolerance &&
			std::abs(i_actual.a - i_expected.a) <= i_tolerance;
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
