/*
 * Builds one course file from a Lua table: a header, seven arrays of fixed-size records and a
 * block of loose bytes. The readers fill one sCourseSource; texts, meshes and colliders go into
 * its block, and the records refer to them by slices. Problems are recorded in the tables while
 * reading goes on, and BuildCourse looks for them once before it writes, so a refused course
 * produces no output. WriteCourse comes last because the counts and the block's size are final
 * only then. Box colliders look up their layers in the default layers source, so a project's own
 * must be set beforehand.
 */
#include "BuildCourse.h"

#include "BuildCollision.h"
#include "BuildMesh.h"
#include "BuildReplay.h"

#include <CourseFileFormat.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace brenvik::Assets
{
	namespace
	{
		namespace Format = CourseFormat;

		// These stand in for keys a course leaves out. DefaultDepth is a half extent, so a box
		// without a depth is 4 units deep in all.
		constexpr double DefaultDepth = 2.0;
		constexpr double DefaultRise = 3.6;
		constexpr double DefaultShut = 2.0;
		constexpr double DefaultOpen = 2.5;
		// A roof's gutter: a darker strip just in front of its top front edge.
		constexpr float GutterHalfHeight = 0.1f;
		constexpr float GutterHalfDepth = 0.02f;
		constexpr float GutterClearance = 0.01f;
		constexpr uint8_t GutterGrey = 150;

		// What the builder has read, before it is laid out.
		struct sCourseSource
		{
			Format::sHeader header{};
			std::vector<Format::sPieceRecord> pieces;
			std::vector<Format::sDecorationRecord> decorations;
			std::vector<Format::sCrumbleRecord> crumbles;
			std::vector<Format::sMoverRecord> movers;
			std::vector<Format::sGateRecord> gates;
			std::vector<Format::sCheckpointRecord> checkpoints;
			std::vector<Format::sKillzoneRecord> killzones;
			// Only ever appended to, so the slices handed out earlier stay right.
			cByteWriter block;
		};

		// Takes the offset before it writes: with 10 bytes in the block, a text of 5 gets the
		// slice {10, 5}. Offsets count from the block's start, not the file's, so they don't
		// depend on how many records come before it. Equal contents are not shared; each call adds
		// its own copy.
		Format::sSlice AddToBlock(sCourseSource& io_course, const void* i_bytes, const size_t i_size)
		{
			const Format::sSlice slice{static_cast<uint32_t>(io_course.block.GetSize()), static_cast<uint32_t>(i_size)};
			io_course.block.WriteBytes(i_bytes, i_size);
			return slice;
		}

		// No NUL is added: the slice's size is what ends the text.
		Format::sSlice AddText(sCourseSource& io_course, const std::string& i_text)
		{
			return AddToBlock(io_course, i_text.data(), i_text.size());
		}

		Format::sSlice AddBuilt(sCourseSource& io_course, const cByteWriter& i_bytes)
		{
			return AddToBlock(io_course, i_bytes.GetBytes().data(), i_bytes.GetSize());
		}

		// A number a 32-bit float holds; above 0 (or at least 0) as asked.
		float ReadFloat(
			const cLuaTable& i_table, const char* i_key, const double i_smallest, const bool i_mayBeSmallest)
		{
			const double value = i_table.GetNumber(i_key);
			// A NaN makes either comparison false, so it is refused here without a test of its
			// own.
			const bool isAbove = i_mayBeSmallest ? value >= i_smallest : value > i_smallest;
			if (!i_table.HasError() && (!isAbove || std::fabs(value) > FLT_MAX))
			{
				i_table.Fail(i_key,
					std::string("expected a number ") + (i_mayBeSmallest ? "of at least " : "above ") +
						(i_smallest == 0.0 ? "0" : std::to_string(i_smallest)) + " that a 32-bit float holds");
			}
			return static_cast<float>(value);
		}

		// Any number a 32-bit float holds.
		float ReadNumber(const cLuaTable& i_table, const char* i_key)
		{
			// There is no lower limit, because camera edges may lie below 0.
			const double value = i_table.GetNumber(i_key);
			if (!i_table.HasError() && std::fabs(value) > FLT_MAX)
			{
				i_table.Fail(i_key, "expected a number that a 32-bit float holds");
			}
			return static_cast<float>(value);
		}

		float ReadOptionalFloat(
			const cLuaTable& i_table, const char* i_key, const double i_default, const bool i_mayBeZero)
		{
			// Only an absent key gives the default. A key that is there must hold a good value,
			// and i_mayBeZero applies to that value alone.
			return i_table.Has(i_key) ? ReadFloat(i_table, i_key, 0.0, i_mayBeZero) : static_cast<float>(i_default);
		}

		// { x, y } or { x, y, z }; z is 0 when left out.
		Format::sPlace ReadPlace(const cLuaTable& i_place)
		{
			Format::sPlace place{};
			const size_t length = i_place.GetLength();
			// A wrong length must not reach the loop, which would run past the three components
			// with a list of five. After an earlier error the loop's own condition keeps it from
			// starting.
			if (!i_place.HasError() && length != 2 && length != 3)
			{
				i_place.Fail("expected a place { x, y } or { x, y, z }");
				return place;
			}
			float* const components[] = {&place.x, &place.y, &place.z};
			for (size_t axis = 0; axis < length && !i_place.HasError(); ++axis)
			{
				const double value = i_place.GetNumber(axis + 1);
				if (!i_place.HasError() && std::fabs(value) > FLT_MAX)
				{
					i_place.Fail("expected numbers that a 32-bit float holds");
				}
				*components[axis] = static_cast<float>(value);
			}
			return place;
		}

		Format::sPlace ReadPlace(const cLuaTable& i_table, const char* i_key)
		{
			return ReadPlace(i_table.GetTable(i_key));
		}

		// A box as a course gives it: center, halfExtents { x, y } and depth (the z half extent).
		sBoxSource ReadCourseBox(const cLuaTable& i_box)
		{
			sBoxSource box;
			const Format::sPlace center = ReadPlace(i_box, "center");
			box.center = {center.x, center.y, center.z};
			const cLuaTable halfExtents = i_box.GetTable("halfExtents");
			// The problem goes into halfExtents but is looked for in i_box. The readers here rely
			// on a sub-table's problem showing up in the table it came from.
			if (!i_box.HasError() && halfExtents.GetLength() != 2)
			{
				halfExtents.Fail("expected two sizes { x, y }");
			}
			for (size_t axis = 0; axis < 2 && !i_box.HasError(); ++axis)
			{
				const double value = halfExtents.GetNumber(axis + 1);
				// Written as a range that must hold, so that NaN is refused along with 0 and
				// negative sizes.
				if (!i_box.HasError() && !(value > 0.0 && value <= FLT_MAX))
				{
					halfExtents.Fail("expected two sizes above 0 that a 32-bit float holds");
				}
				(axis == 0 ? box.halfExtents.x : box.halfExtents.y) = static_cast<float>(value);
			}
			box.halfExtents.z = ReadOptionalFloat(i_box, "depth", DefaultDepth, false);
			return box;
		}

		// A box's collider bytes on i_layer, placed at the box's centre (the entity's place).
		cByteWriter MakeBoxCollider(
			const cLuaTable& i_table, const sBoxSource& i_box, const char* i_layer, const bool i_isTrigger)
		{
			Collision::sColliderDescription description;
			description.halfExtents = i_box.halfExtents;
			// The empty name picks the default layers source. The result is not looked at, because
			// a failure is recorded in i_table and makes BuildCourse refuse the course.
			FindLayerIndex(i_table, "", i_layer, description.layer);
			description.flags = static_cast<uint8_t>(
				Collision::eColliderFlags::Static | (i_isTrigger ? Collision::eColliderFlags::Trigger : 0));
			cByteWriter bytes;
			WriteColliderBytes(description, bytes);
			return bytes;
		}

		// The index of i_text in i_names, or -1 with the problem recorded.
		int ReadChoice(const cLuaTable& i_table, const char* i_key, const std::vector<std::string>& i_names)
		{
			const std::string text = i_table.GetString(i_key);
			for (size_t index = 0; index < i_names.size(); ++index)
			{
				if (text == i_names[index])
				{
					return static_cast<int>(index);
				}
			}
			// A text that could not be read has its own problem recorded already and matches no
			// name, so only a readable wrong one is reported here.
			if (!i_table.HasError())
			{
				std::string list;
				for (const std::string& name : i_names)
				{
					// For "roof" and "wall" the message becomes: expected "roof" or "wall", got
					// "door".
					list += (list.empty() ? "\"" : " or \"") + name + "\"";
				}
				i_table.Fail(i_key, "expected " + list + ", got \"" + text + "\"");
			}
			return -1;
		}

		// A built file's name: it becomes part of a path under data/, so nothing that leaves its folder.
		std::string ReadAssetName(const cLuaTable& i_table, const char* i_key, const char* i_sourceFolder)
		{
			const std::string name = i_table.GetString(i_key);
			if (i_table.HasError())
			{
				return name;
			}
			// A list of allowed characters keeps out dots, slashes and drive colons without naming
			// them: "../x" fails at its first character.
			const bool isPlain = !name.empty() && name.size() <= Format::LargestFileNameLength &&
				name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
					std::string::npos;
			if (!isPlain)
			{
				i_table.Fail(i_key,
					"expected the name of a built file: 1 to " + std::to_string(Format::LargestFileNameLength) +
						" letters, digits, - and _");
				return name;
			}
			const std::string source = std::string(i_sourceFolder) + "/" + name + ".lua";
			// Looks for the Lua source, such as meshes/roof_start.lua for "roof_start", not for
			// the built file. Whether that source can be built is not checked here.
			if (!std::filesystem::exists(FindAssetSource(source)))
			{
				i_table.Fail(i_key, "there is no source " + source + " for \"" + name + "\"");
			}
			return name;
		}

		// Reads each table of the list at i_key (absent: none, unless required) with i_read.
		template <typename tRead>
		void ReadList(const cLuaTable& i_source, const char* i_key, const bool i_isRequired, tRead i_read)
		{
			// A required list goes on to GetTable even when absent. An empty one passes, so
			// ReadPieces and ReadRoute check their own counts afterwards.
			if (!i_isRequired && !i_source.Has(i_key))
			{
				return;
			}
			const cLuaTable list = i_source.GetTable(i_key);
			if (!i_source.HasError() && list.GetLength() > Format::LargestObjectCount)
			{
				list.Fail("a course holds at most " + std::to_string(Format::LargestObjectCount) + " of each kind");
			}
			// i_read gets the list and a Lua index from 1, and fetches the entry itself. A problem
			// anywhere in the source ends the loop, so entries after a bad one are not read.
			for (size_t index = 1; index <= list.GetLength() && !i_source.HasError(); ++index)
			{
				i_read(list, index);
			}
		}

		// Builds a piece's mesh and collider from one box and stores both as bytes in the block,
		// so the piece needs no files of its own.
		void ReadBoxPiece(const cLuaTable& i_piece, sCourseSource& io_course)
		{
			const int kind = ReadChoice(i_piece, "kind", {"roof", "wall"});
			sBoxSource box = ReadCourseBox(i_piece);
			// After a problem kind may be -1 and the box half filled, so nothing is built from
			// them.
			if (i_piece.HasError())
			{
				return;
			}
			Format::sPieceRecord record{};
			record.at = {box.center.x, box.center.y, box.center.z};
			record.tint = kind == 0 ? Format::eTint::Roof : Format::eTint::Wall;
			// The place now lives in record.at, and the mesh is built around the origin: a box at
			// { 10, 5 } gives at = (10, 5, 0). This has to come before the box is copied into
			// boxes, or the mesh would carry the place as well.
			box.center = {};
			std::vector<sBoxSource> boxes = {box};
			if (kind == 0)
			{
				sBoxSource gutter;
				// Relative to the box's centre. With half extents y = 1 and z = 2 the gutter's
				// centre is at y 0.9 and z 2.03: its top is level with the roof's, and its back
				// face, at z 2.01, stays 0.01 clear of the roof's front so that the two don't
				// coincide.
				gutter.center = {
					0.0f, box.halfExtents.y - GutterHalfHeight, box.halfExtents.z + GutterHalfDepth + GutterClearance};
				gutter.halfExtents = {box.halfExtents.x, GutterHalfHeight, GutterHalfDepth};
				gutter.color[0] = gutter.color[1] = gutter.color[2] = GutterGrey;
				boxes.push_back(gutter);
			}
			cByteWriter mesh;
			WriteMeshBytes(boxes, mesh);
			record.mesh = AddBuilt(io_course, mesh);
			// Made from the box alone, so the gutter is in the mesh but not in the collider.
			record.collider = AddBuilt(io_course, MakeBoxCollider(i_piece, box, kind == 0 ? "world" : "wall", false));
			io_course.pieces.push_back(record);
		}

		// Stores the names of built files where ReadBoxPiece stores their bytes. The slices look
		// alike, so isNamed is what tells a reader which of the two they hold.
		void ReadNamedPiece(const cLuaTable& i_piece, sCourseSource& io_course)
		{
			const std::string mesh = ReadAssetName(i_piece, "mesh", "meshes");
			const std::string collider = ReadAssetName(i_piece, "collider", "colliders");
			Format::sPieceRecord record{};
			record.at = ReadPlace(i_piece, "at");
			// A failed choice gives -1 and so lands on Roof, which counts for nothing because the
			// recorded problem stops the course from being written.
			record.tint =
				ReadChoice(i_piece, "tint", {"roof", "wall"}) == 1 ? Format::eTint::Wall : Format::eTint::Roof;
			record.isNamed = 1;
			record.mesh = AddText(io_course, mesh);
			record.collider = AddText(io_course, collider);
			io_course.pieces.push_back(record);
		}

		void ReadPieces(const cLuaTable& i_source, sCourseSource& io_course)
		{
			ReadList(i_source, "pieces", true,
				[&io_course](const cLuaTable& i_list, const size_t i_index)
				{
					const cLuaTable piece = i_list.GetTable(i_index);
					// The kind key alone decides: with it the entry is a box to build here,
					// without it the entry must name a mesh and a collider.
					if (!piece.HasError() && piece.Has("kind"))
					{
						ReadBoxPiece(piece, io_course);
					}
					else if (!piece.HasError())
					{
						ReadNamedPiece(piece, io_course);
					}
				});
			if (!i_source.HasError() && io_course.pieces.empty())
			{
				i_source.Fail("pieces", "a course needs at least one piece to stand on");
			}
		}

		void ReadObjects(const cLuaTable& i_source, sCourseSource& io_course)
		{
			ReadList(i_source, "decorations", false,
				[&io_course](const cLuaTable& i_list, const size_t i_index)
				{
					const cLuaTable decoration = i_list.GetTable(i_index);
					Format::sDecorationRecord record{};
					// A decoration has a mesh name and no collider, so it is only seen.
					record.mesh = AddText(io_course, ReadAssetName(decoration, "mesh", "meshes"));
					record.at = ReadPlace(decoration, "at");
					record.tint = ReadChoice(decoration, "tint", {"brick", "metal"}) == 1 ? Format::eTint::Metal
																						  : Format::eTint::Brick;
					io_course.decorations.push_back(record);
				});
			ReadList(i_source, "crumbles", false,
				[&io_course](const cLuaTable& i_list, const size_t i_index)
				{ io_course.crumbles.push_back({ReadPlace(i_list.GetTable(i_index), "home")}); });
			ReadList(i_source, "movers", false,
				[&io_course](const cLuaTable& i_list, const size_t i_index)
				{
					const cLuaTable mover = i_list.GetTable(i_index);
					Format::sMoverRecord record{};
					record.from = ReadPlace(mover, "from");
					record.to = ReadPlace(mover, "to");
					record.speed = ReadFloat(mover, "speed", 0.0, false);
					record.wait = ReadFloat(mover, "wait", 0.0, true);
					record.delay = ReadOptionalFloat(mover, "delay", 0.0, true);
					// Compared as floats, after narrowing, so ends that differ by less than a
					// float can show count as one place. A z left out is 0, so { 1, 2 } and { 1,
					// 2, 0 } are also the same.
					if (!mover.HasError() && record.from.x == record.to.x && record.from.y == record.to.y &&
						record.from.z == record.to.z)
					{
						mover.Fail("to", "a mover's two ends must be two places");
					}
					io_course.movers.push_back(record);
				});
		}

		void ReadGates(const cLuaTable& i_source, sCourseSource& io_course)
		{
			ReadList(i_source, "gates", false,
				[&io_course](const cLuaTable& i_list, const size_t i_index)
				{
					const cLuaTable gate = i_list.GetTable(i_index);
					Format::sGateRecord record{};
					record.closed = ReadPlace(gate, "closed");
					record.rise = ReadOptionalFloat(gate, "rise", DefaultRise, false);
					record.open = ReadOptionalFloat(gate, "open", DefaultOpen, false);
					// A triggered gate waits for its touch: it has no time shut and no delay.
					if (!gate.Has("trigger"))
					{
						record.shut = ReadOptionalFloat(gate, "shut", DefaultShut, false);
						record.delay = ReadOptionalFloat(gate, "delay", 0.0, true);
						// A timed gate is stored here, with its trigger fields still as record{}
						// left them.
						io_course.gates.push_back(record);
						return;
					}
					// A key that would have no effect is refused rather than ignored. When both
					// are given only shut is reported, since the first problem makes HasError true
					// for the second.
					for (const char* const key : {"shut", "delay"})
					{
						if (gate.Has(key) && !gate.HasError())
						{
							gate.Fail(
								key, "a gate with a trigger opens when touched: it has no shut time and no delay");
						}
					}
					const cLuaTable trigger = gate.GetTable("trigger");
					sBoxSource box = ReadCourseBox(trigger);
					// The trigger has a place of its own beside the gate's closed place. The
					// collider bytes carry no centre, so this record is the only one to hold it.
					record.triggerAt = {box.center.x, box.center.y, box.center.z};
					box.center = {};
					// After a problem the box may lack its sizes, so no collider is made. The
					// record is still added, but the course will not be written.
					if (!gate.HasError())
					{
						record.trigger = AddBuilt(io_course, MakeBoxCollider(trigger, box, "trigger", true));
					}
					io_course.gates.push_back(record);
				});
		}

		void ReadRoute(const cLuaTable& i_source, sCourseSource& io_course)
		{
			// Each checkpoint is a bare place in the list, without a key: { { 0, 1 }, { 12, 4 } }
			// is two of them.
			ReadList(i_source, "checkpoints", true,
				[&io_course](const cLuaTable& i_list, const size_t i_index)
				{ io_course.checkpoints.push_back({ReadPlace(i_list.GetTable(i_index))}); });
			// ReadList has applied only the limit shared by all kinds; checkpoints have a smallest
			// and a largest count of their own.
			const size_t checkpointCount = io_course.checkpoints.size();
			if (!i_source.HasError() &&
				(checkpointCount < Format::SmallestCheckpointCount || checkpointCount > Format::LargestCheckpointCount))
			{
				i_source.Fail("checkpoints",
					"a course has " + std::to_string(Format::SmallestCheckpointCount) + " to " +
						std::to_string(Format::LargestCheckpointCount) +
						" checkpoints (the start's and the route's), not " + std::to_string(checkpointCount));
			}
			io_course.header.goal = ReadPlace(i_source, "goal");
			ReadList(i_source, "killzones", true,
				[&io_course](const cLuaTable& i_list, const size_t i_index)
				{
					const cLuaTable killzone = i_list.GetTable(i_index);
					sBoxSource box = ReadCourseBox(killzone);
					Format::sKillzoneRecord record{};
					record.at = {box.center.x, box.center.y, box.center.z};
					// As with pieces, the place is in the record and the collider sits around it.
					box.center = {};
					if (!killzone.HasError())
					{
						record.collider = AddBuilt(io_course, MakeBoxCollider(killzone, box, "killzone", true));
					}
					io_course.killzones.push_back(record);
				});
			if (!i_source.HasError() && io_course.killzones.empty())
			{
				i_source.Fail("killzones", "a course needs at least one kill zone, so that every fall ends");
			}
		}

		// The reference replay, checked as the replay kind checks it.
		void ReadReplay(const cLuaTable& i_source, sCourseSource& io_course)
		{
			const std::string name = i_source.GetString("replay");
			// An earlier problem in the header ends the reading here too, so no replay is opened
			// for a course that is already refused.
			if (i_source.HasError())
			{
				return;
			}
			std::ifstream file(FindAssetSource(name), std::ios::binary);
			if (!file)
			{
				i_source.Fail("replay", "there is no replay source " + name);
				return;
			}
			std::ostringstream text;
			text << file.rdbuf();
			// BuildReplay runs for its checks alone. Its bytes are dropped, and the course stores
			// just the name of the replay source.
			cByteWriter ignored;
			std::string problem;
			if (!BuildReplay(text.str(), name, ignored, problem))
			{
				i_source.Fail("replay", problem);
				return;
			}
			io_course.header.replay = AddText(io_course, name);
		}

		// A text the HUD shows: 1 to i_longest characters.
		std::string ReadText(const cLuaTable& i_source, const char* i_key, const uint32_t i_longest)
		{
			const std::string text = i_source.GetString(i_key);
			// The limit is on bytes, as size() counts them: a UTF-8 letter outside ASCII takes two
			// or more.
			if (!i_source.HasError() && (text.empty() || text.size() > i_longest))
			{
				i_source.Fail(i_key, "expected 1 to " + std::to_string(i_longest) + " characters");
			}
			return text;
		}

		void ReadHeader(const cLuaTable& i_source, sCourseSource& io_course)
		{
			Format::sHeader& header = io_course.header;
			header.name = AddText(io_course, ReadText(i_source, "name", Format::LargestNameLength));
			if (i_source.Has("hint"))
			{
				header.hint = AddText(io_course, ReadText(i_source, "hint", Format::LargestHintLength));
			}
			const cLuaTable medals = i_source.GetTable("medals");
			header.gold = ReadFloat(medals, "gold", 0.0, false);
			header.silver = ReadFloat(medals, "silver", 0.0, false);
			header.bronze = ReadFloat(medals, "bronze", 0.0, false);
			// Strict on both sides, so no two medals share a value: 30, 40, 40 is refused.
			if (!i_source.HasError() && !(header.gold < header.silver && header.silver < header.bronze))
			{
				medals.Fail("expected gold < silver < bronze");
			}
			ReadReplay(i_source, io_course);
			header.start = ReadPlace(i_source, "start");
			const cLuaTable camera = i_source.GetTable("camera");
			header.cameraLeft = ReadNumber(camera, "left");
			header.cameraRight = ReadNumber(camera, "right");
			header.cameraBottom = ReadNumber(camera, "bottom");
			header.cameraTop = ReadNumber(camera, "top");
			// Equal edges pass. The negated form also refuses a NaN edge, which the test in
			// ReadNumber does not catch.
			if (!i_source.HasError() &&
				!(header.cameraLeft <= header.cameraRight && header.cameraBottom <= header.cameraTop))
			{
				camera.Fail("expected left <= right and bottom <= top");
			}
		}

		// Copies the records' memory as it stands, so the structs' field order, sizes and padding
		// are the file format, and the records must stay trivially copyable. An empty list writes
		// 0 bytes.
		template <typename tRecord> void WriteRecords(const std::vector<tRecord>& i_records, cByteWriter& o_bytes)
		{
			o_bytes.WriteBytes(i_records.data(), i_records.size() * sizeof(tRecord));
		}

		// Fills in the counts, then writes the header, the arrays and the block. It stores counts
		// but no array offsets, so a reader has to walk the arrays in this same order; moving a
		// WriteRecords line changes the format.
		void WriteCourse(sCourseSource& io_course, cByteWriter& o_bytes)
		{
			Format::sHeader& header = io_course.header;
			std::copy(std::begin(Format::Magic), std::end(Format::Magic), header.magic);
			header.version = Format::Version;
			header.pieceCount = static_cast<uint32_t>(io_course.pieces.size());
			header.decorationCount = static_cast<uint32_t>(io_course.decorations.size());
			header.crumbleCount = static_cast<uint32_t>(io_course.crumbles.size());
			header.moverCount = static_cast<uint32_t>(io_course.movers.size());
			header.gateCount = static_cast<uint32_t>(io_course.gates.size());
			header.checkpointCount = static_cast<uint32_t>(io_course.checkpoints.size());
			header.killzoneCount = static_cast<uint32_t>(io_course.killzones.size());
			// Taken after the readers are done: bytes added to the block after this would not be
			// counted.
			header.blockSize = static_cast<uint32_t>(io_course.block.GetSize());
			o_bytes.WriteBytes(&header, sizeof header);
			WriteRecords(io_course.pieces, o_bytes);
			WriteRecords(io_course.decorations, o_bytes);
			WriteRecords(io_course.crumbles, o_bytes);
			WriteRecords(io_course.movers, o_bytes);
			WriteRecords(io_course.gates, o_bytes);
			WriteRecords(io_course.checkpoints, o_bytes);
			WriteRecords(io_course.killzones, o_bytes);
			o_bytes.WriteBytes(io_course.block.GetBytes().data(), io_course.block.GetSize());
		}
	}

	bool BuildCourse(const cLuaTable& i_source, cByteWriter& o_bytes, std::string& o_error)
	{
		sCourseSource course;
		// Every reader runs even after a problem, since each one guards its own steps. The order
		// here settles where texts and built bytes land in the block, while the record arrays keep
		// the order WriteCourse gives them.
		ReadHeader(i_source, course);
		ReadPieces(i_source, course);
		ReadObjects(i_source, course);
		ReadGates(i_source, course);
		ReadRoute(i_source, course);
		if (i_source.HasError())
		{
			o_error = i_source.GetError();
			return false;
		}
		WriteCourse(course, o_bytes);
		return true;
	}
}
