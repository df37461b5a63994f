/*
 * Turns Lua tables that describe collision layers and colliders into the bytes of built files.
 * Readers record problems in the table they read, and the builders look at the source's HasError
 * before they write, so a failed build leaves the output as it was. Layers are read in two passes,
 * names and then touches; a layer's position in the list is its number and its bit in the masks. A
 * collider finds its layer's number by reading the layers source again. The source folder and the
 * default layers source are shared state, to be set before the builds that depend on them.
 */
#include "BuildCollision.h"

#include "BuildMesh.h"
#include "Depfile.h"

#include <Collision/Collision.h>
#include <Collision/sColliderDescription.h>

#include <cfloat>
#include <cmath>
#include <filesystem>

namespace brenvik::Assets
{
	namespace
	{
		// While this is empty, FindAssetSource leaves relative names as they are.
		std::filesystem::path s_sourceFolder;
		std::string s_defaultLayersSource = GameLayersSource;

		// Reads the names first, so that touches may name a layer written after it.
		std::vector<sLayerSource> ReadLayerNames(const cLuaTable& i_list)
		{
			std::vector<sLayerSource> layers;
			const size_t count = i_list.GetLength();
			// The upper limit keeps 1u << index inside the 32-bit mask: with 32 layers the last
			// index is 31.
			if (!i_list.HasError() && (count == 0 || count > Collision::MaximumLayerCount))
			{
				i_list.Fail("expected 1 to " + std::to_string(Collision::MaximumLayerCount) + " layers, not " +
					std::to_string(count));
				return layers;
			}
			// Lua lists count from 1 and the vector from 0, so the layer read at index 1 becomes
			// layers[0] and bit 0.
			for (size_t index = 1; index <= count && !i_list.HasError(); ++index)
			{
				const cLuaTable layer = i_list.GetTable(index);
				const std::string name = layer.GetString("name");
				if (layer.HasError())
				{
					break;
				}
				// BuildCollisionLayers writes names NUL-terminated, so a NUL inside one would cut
				// it short for a reader.
				if (name.empty() || name.find('\0') != std::string::npos)
				{
					layer.Fail("name", "a layer's name must be a non-empty text without NUL characters");
				}
				for (const sLayerSource& earlier : layers)
				{
					if (earlier.name == name)
					{
						layer.Fail("name", "there are two layers named \"" + name + "\"");
					}
				}
				layers.push_back({name, 0});
			}
			return layers;
		}

		// The index of the layer named i_name, or -1.
		int FindLayer(const std::vector<sLayerSource>& i_layers, const std::string& i_name)
		{
			for (size_t index = 0; index < i_layers.size(); ++index)
			{
				if (i_layers[index].name == i_name)
				{
					return static_cast<int>(index);
				}
			}
			return -1;
		}

		// Adds the bits of one layer's list to the masks. If layer 0 touches layer 1, mask 0 gets
		// 1u << 1 = 2 and, unless oneWay is set, mask 1 gets 1u << 0 = 1. Bits are only or-ed in,
		// so a pair named twice or from both sides changes nothing, and a oneWay layer can still
		// get bits from another layer's list.
		void ReadTouches(const cLuaTable& i_layer, const size_t i_index, std::vector<sLayerSource>& io_layers)
		{
			if (!i_layer.Has("touches"))
			{
				return;
			}
			const bool isOneWay = i_layer.GetBoolean("oneWay", false);
			const cLuaTable touches = i_layer.GetTable("touches");
			for (size_t item = 1; item <= touches.GetLength() && !touches.HasError(); ++item)
			{
				const std::string name = touches.GetString(item);
				const int other = FindLayer(io_layers, name);
				// Looked at before the search result, so that a text that could not be read is not
				// also reported as an unknown layer.
				if (touches.HasError())
				{
					break;
				}
				if (other < 0)
				{
					touches.Fail("there is no layer named \"" + name + "\"");
					break;
				}
				io_layers[i_index].mask |= 1u << other;
				if (!isOneWay)
				{
					io_layers[static_cast<size_t>(other)].mask |= 1u << i_index;
				}
			}
		}

		// Checks each value as a double, where 1e39 can still be told from a number that fits a
		// float. After a failure the remaining components keep their defaults, so callers must
		// look at HasError before they use the result.
		Math::sVec3 ReadFloats(const cLuaTable& i_vector, const bool i_mustBePositive)
		{
			Math::sVec3 vector;
			if (i_vector.GetLength() != 3 && !i_vector.HasError())
			{
				i_vector.Fail("expected three numbers { x, y, z }");
			}
			float* const components[] = {&vector.x, &vector.y, &vector.z};
			for (size_t axis = 0; axis < 3 && !i_vector.HasError(); ++axis)
			{
				const double value = i_vector.GetNumber(axis + 1);
				// !(value > 0.0) also refuses a NaN size, which value <= 0.0 would let through.
				if (std::fabs(value) > FLT_MAX || (i_mustBePositive && !(value > 0.0)))
				{
					i_vector.Fail(i_mustBePositive ? "expected three numbers above 0 that a 32-bit float holds"
												   : "expected three numbers that a 32-bit float holds");
				}
				*components[axis] = static_cast<float>(value);
			}
			return vector;
		}

		// The first box of the mesh source that i_source's solid names.
		void ReadSolid(const cLuaTable& i_source, Collision::sColliderDescription& o_description)
		{
			const std::string name = i_source.GetString("solid");
			if (i_source.HasError())
			{
				return;
			}
			std::string error;
			const cLuaTable mesh = cLuaTable::LoadFile(FindAssetSource(name), error);
			if (!mesh.IsValid())
			{
				i_source.Fail("solid", "the mesh source can't be read: " + error);
				return;
			}
			if (!mesh.Has("box") && !mesh.Has("boxes"))
			{
				i_source.Fail("solid", "the mesh source \"" + name + "\" has no box");
				return;
			}
			const sBoxSource box =
				ReadBox(mesh.Has("box") ? mesh.GetTable("box") : mesh.GetTable("boxes").GetTable(size_t{1}));
			if (mesh.HasError())
			{
				// The mesh source is a table of its own with its own error. The text is carried
				// over to i_source, because that is the table BuildCollider looks at.
				i_source.Fail("solid", mesh.GetError());
				return;
			}
			o_description.center = box.center;
			o_description.halfExtents = box.halfExtents;
		}

		// Sets no shape, and neither does ReadSolid: the description's default stands, and only
		// ReadSphereShape changes it.
		void ReadBoxShape(const cLuaTable& i_box, Collision::sColliderDescription& o_description)
		{
			if (i_box.Has("center"))
			{
				o_description.center = ReadFloats(i_box.GetTable("center"), false);
			}
			o_description.halfExtents = ReadFloats(i_box.GetTable("halfExtents"), true);
		}

		void ReadSphereShape(const cLuaTable& i_sphere, Collision::sColliderDescription& o_description)
		{
			if (i_sphere.Has("center"))
			{
				o_description.center = ReadFloats(i_sphere.GetTable("center"), false);
			}
			const double radius = i_sphere.GetNumber("radius");
			// Put as a range that must hold, so that a NaN radius fails it too.
			if (!i_sphere.HasError() && !(radius > 0.0 && radius <= FLT_MAX))
			{
				i_sphere.Fail("radius", "expected a number above 0 that a 32-bit float holds");
			}
			o_description.shape = Collision::eShape::Sphere;
			o_description.radius = static_cast<float>(radius);
			o_description.halfExtents = {o_description.radius, o_description.radius, o_description.radius};
		}

		void ReadShape(const cLuaTable& i_source, Collision::sColliderDescription& o_description)
		{
			// Counting refuses a source with two shapes instead of quietly taking the first: solid
			// and box together give 2, no shape gives 0, and both fail.
			const int shapeCount =
				(i_source.Has("solid") ? 1 : 0) + (i_source.Has("box") ? 1 : 0) + (i_source.Has("sphere") ? 1 : 0);
			if (shapeCount != 1)
			{
				i_source.Fail("a collider has exactly one shape: solid, box or sphere");
			}
			else if (i_source.Has("solid"))
			{
				ReadSolid(i_source, o_description);
			}
			else if (i_source.Has("box"))
			{
				ReadBoxShape(i_source.GetTable("box"), o_description);
			}
			else
			{
				ReadSphereShape(i_source.GetTable("sphere"), o_description);
			}
		}

		void ReadLayer(const cLuaTable& i_source, Collision::sColliderDescription& o_description)
		{
			const std::string layersName =
				i_source.Has("layers") ? i_source.GetString("layers") : s_defaultLayersSource;
			const std::string layerName = i_source.GetString("layer");
			// A problem with the shape stops here as well, so no layers source is loaded for a
			// collider that is already refused.
			if (!i_source.HasError())
			{
				FindLayerIndex(i_source, layersName, layerName, o_description.layer);
			}
		}

		void WriteFloats(const Math::sVec3& i_vector, cByteWriter& o_bytes)
		{
			o_bytes.WriteF32(i_vector.x);
			o_bytes.WriteF32(i_vector.y);
			o_bytes.WriteF32(i_vector.z);
		}
	}

	bool FindLayerIndex(
		const cLuaTable& i_source, const std::string& i_layersName, const std::string& i_layerName, uint8_t& o_index)
	{
		// The course builder passes an empty name to get the default; ReadLayer has already put
		// the default in.
		const std::string layersName = i_layersName.empty() ? s_defaultLayersSource : i_layersName;
		std::string error;
		const cLuaTable layersSource = cLuaTable::LoadFile(FindAssetSource(layersName), error);
		if (!layersSource.IsValid())
		{
			i_source.Fail("layers", "the layers source can't be read: " + error);
			return false;
		}
		// BuildCollisionLayers reports these warnings. Passing them on here would repeat them for
		// each collider that looks up a layer.
		std::vector<std::string> ignoredWarnings;
		const std::vector<sLayerSource> layers = ReadCollisionLayers(layersSource, ignoredWarnings);
		if (layersSource.HasError())
		{
			i_source.Fail("layers", layersSource.GetError());
			return false;
		}
		const int index = FindLayer(layers, i_layerName);
		if (index < 0)
		{
			i_source.Fail("layer", "there is no layer named \"" + i_layerName + "\" in \"" + layersName + "\"");
			return false;
		}
		// Fits in 8 bits, because ReadLayerNames refuses lists longer than
		// Collision::MaximumLayerCount.
		o_index = static_cast<uint8_t>(index);
		return true;
	}

	// Two vectors of 12 bytes, a radius of 4, then shape, layer, flags and a zero byte that fills
	// up to 32. The order is the file layout, so a change here needs the same change in the
	// reader. Courses embed these same bytes.
	void WriteColliderBytes(const Collision::sColliderDescription& i_description, cByteWriter& o_bytes)
	{
		WriteFloats(i_description.center, o_bytes);
		WriteFloats(i_description.halfExtents, o_bytes);
		o_bytes.WriteF32(i_description.radius);
		o_bytes.WriteU8(static_cast<uint8_t>(i_description.shape));
		o_bytes.WriteU8(i_description.layer);
		o_bytes.WriteU8(i_description.flags);
		o_bytes.WriteU8(0);
	}

	void SetAssetSourceFolder(const std::string& i_folder)
	{
		s_sourceFolder = i_folder;
	}

	void SetDefaultLayersSource(const std::string& i_name)
	{
		s_defaultLayersSource = i_name;
	}

	std::string FindAssetSource(const std::string& i_name)
	{
		const std::filesystem::path path(i_name);
		const std::string found =
			path.is_absolute() || s_sourceFolder.empty() ? i_name : (s_sourceFolder / path).string();
		// Recorded before the file is opened, so a source that turns out to be missing is listed
		// too.
		RecordSourceRead(found);
		return found;
	}

	std::vector<sLayerSource> ReadCollisionLayers(const cLuaTable& i_source, std::vector<std::string>& o_warnings)
	{
		const cLuaTable list = i_source.GetTable("layers");
		std::vector<sLayerSource> layers = ReadLayerNames(list);
		// The list of names is complete by now, so ReadTouches changes masks only and each index
		// stays valid.
		for (size_t index = 0; index < layers.size() && !i_source.HasError(); ++index)
		{
			ReadTouches(list.GetTable(index + 1), index, layers);
		}
		// After an error the masks may be half made, so no warnings are drawn from them.
		if (i_source.HasError())
		{
			return layers;
		}
		for (const sLayerSource& layer : layers)
		{
			// A layer without touches of its own can still have bits from others: where "world"
			// (0) touches "player" (1) both ways, "player" has mask 1 and gets no warning.
			if (layer.mask == 0)
			{
				o_warnings.push_back("the layer \"" + layer.name + "\" touches nothing");
			}
		}
		return layers;
	}

	bool BuildCollisionLayers(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error)
	{
		std::vector<std::string> warnings;
		const std::vector<sLayerSource> layers = ReadCollisionLayers(i_source, warnings);
		if (i_source.HasError())
		{
			o_error = i_source.GetError();
			return false;
		}
		for (const std::string& warning : warnings)
		{
			i_source.Warn(warning);
		}
		// The layout is the count, all masks, all name offsets, then the names themselves.
		o_bytes.WriteU32(static_cast<uint32_t>(layers.size()));
		for (const sLayerSource& layer : layers)
		{
			o_bytes.WriteU32(layer.mask);
		}
		// Offsets count from the first name and include each NUL: "world", "player" and "sensor"
		// start at 0, 6 and 13.
		uint32_t nameOffset = 0;
		for (const sLayerSource& layer : layers)
		{
			o_bytes.WriteU32(nameOffset);
			nameOffset += static_cast<uint32_t>(layer.name.size() + 1);
		}
		for (const sLayerSource& layer : layers)
		{
			o_bytes.WriteTerminatedString(layer.name);
		}
		return true;
	}

	bool BuildCollider(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error)
	{
		Collision::sColliderDescription description;
		ReadShape(i_source, description);
		ReadLayer(i_source, description);
		const bool isTrigger = i_source.GetBoolean("trigger", false);
		const bool isStatic = i_source.GetBoolean("static", false);
		// One check covers the shape, the layer and both flags, since the readers above carry on
		// after a problem.
		if (i_source.HasError())
		{
			o_error = i_source.GetError();
			return false;
		}
		description.flags = static_cast<uint8_t>(
			(isTrigger ? Collision::eColliderFlags::Trigger : 0) | (isStatic ? Collision::eColliderFlags::Static : 0));
		WriteColliderBytes(description, o_bytes);
		return true;
	}
}
