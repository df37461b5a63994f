// The "collisionlayers" and "collider" kinds: the layers file Collision::Initialize reads
// (data/collision/game.binlayers) and the 32-byte .bincollider files cCollider::Load reads.
//
// A layers source names the layers and what each touches:
//
//	return {
//		layers = {
//			{ name = "world", touches = { "player" } },
//			{ name = "player" },
//			{ name = "sensor", touches = { "player" }, oneWay = true },
//		},
//	}
//
// Touching is written into both layers' masks, so that no interaction depends on which of two
// colliders was created first; a layer with oneWay = true has its own list written into its own
// mask only. 1 to 32 layers with unique, non-empty names; every name in touches must be a layer.
// A layer that touches nothing is warned about.
//
// A collider source names its layer and its shape:
//
//	return {
//		layer = "world",
//		layers = "collision/game.lua",  -- optional: the layers source the layer is looked up in
//		                                --   (default: the builder's --layers, else this one)
//		static = true, trigger = false, -- optional, both false by default
//		-- exactly one shape:
//		solid = "meshes/roof_start.lua",                       -- the first box of that mesh source
//		box = { center = { x, y, z }, halfExtents = { x, y, z } }, -- center optional
//		sphere = { center = { x, y, z }, radius = r },             -- center optional
//	}
//
// solid takes a mesh source's first box (its box, or else boxes[1]), read as the mesh builder
// reads it, so that a level piece's box is written once for what is seen and what is touched.
// Paths of other sources are relative to Assets/ (absolute ones are taken as they are). A
// sphere's bounding box is its radius on every axis. Besides the loaders' checks, unknown layer
// names and sizes that 32-bit floats cannot hold are refused. Single-threaded.
#pragma once

#include "cByteWriter.h"
#include "cLuaTable.h"

#include <Collision/sColliderDescription.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik::Assets
{
	// The layers source a collider source looks its layer up in when it names none, until a
	// project sets its own with SetDefaultLayersSource.
	inline constexpr const char* GameLayersSource = "collision/game.lua";

	struct sLayerSource
	{
		std::string name;
		uint32_t mask = 0;
	};

	// The layers of a layers source with their masks made; a problem is recorded in the table.
	std::vector<sLayerSource> ReadCollisionLayers(const cLuaTable& i_source, std::vector<std::string>& o_warnings);
	// The builders of the kind table; warnings go to standard error.
	bool BuildCollisionLayers(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error);
	bool BuildCollider(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error);
	// The index of the layer i_layerName in the layers source i_layersName (empty: the default one);
	// false with the problem recorded in i_source when there is none.
	bool FindLayerIndex(
		const cLuaTable& i_source, const std::string& i_layersName, const std::string& i_layerName, uint8_t& o_index);
	// The 32 bytes of a built collider file, as cCollider::Load reads them.
	void WriteColliderBytes(const Collision::sColliderDescription& i_description, cByteWriter& o_bytes);
	// The folder that the relative names of other sources in a source start from; the working folder until set.
	void SetAssetSourceFolder(const std::string& i_folder);
	// The layers source of every collider source that names none from now on.
	void SetDefaultLayersSource(const std::string& i_name);
	// The path of another source named by a source, which the depfile then lists.
	std::string FindAssetSource(const std::string& i_name);
}
