// Any bytes as a .coursebin file: a clean failure with its line, or a course whose every record
// lies inside the file and whose texts and embedded files lie inside its block; each embedded mesh
// and collider then goes through the engine's own loaders, which succeed or say why.
#include "FuzzSupport.h"

#include <Course/CourseFile.h>

#include <Collision/cCollider.h>
#include <Collision/Collision.h>
#include <Graphics/cEntity.h>
#include <Graphics/cMesh.h>

namespace
{
	using namespace brenvik;

	constexpr const char* InputPath = "input.coursebin";

	// Compares addresses, so a part passes only as a view into the file's own bytes, and a copy of
	// the same bytes fails. In a 100-byte file a part at offset 90 with size 10 ends at 100 and
	// passes, while size 11 fails.
	bool IsInside(const std::span<const uint8_t> i_part, const std::vector<uint8_t>& i_file)
	{
		return i_part.data() >= i_file.data() && i_part.data() + i_part.size() <= i_file.data() + i_file.size();
	}

	void LoadMesh(const std::span<const uint8_t> i_bytes)
	{
		Fuzz::ResetLineCount();
		cMesh* mesh = nullptr;
		const cOutcome outcome = cMesh::Load(i_bytes.data(), i_bytes.size(), "embedded mesh", mesh);
		Fuzz::RequireLoggedFailure(outcome, "cMesh::Load");
		if (mesh != nullptr)
		{
			Fuzz::Require(mesh->DecrementReferenceCount() == 0, "an embedded mesh holds more than one reference");
		}
	}

	// Leaves the shared world as it found it, since the world is made once and serves every input.
	void LoadCollider(const std::span<const uint8_t> i_bytes)
	{
		Fuzz::ResetLineCount();
		cEntity owner;
		cCollider* collider = nullptr;
		const cOutcome outcome = cCollider::Load(i_bytes.data(), i_bytes.size(), "embedded collider", owner, collider);
		Fuzz::RequireLoggedFailure(outcome, "cCollider::Load");
		if (collider != nullptr)
		{
			Collision::Update();
			collider->DecrementReferenceCount();
			// The update after the release removes the collider from the world, which has to
			// happen before the local owner is destroyed.
			Collision::Update();
		}
	}

	void Exercise(const sCourse& i_course)
	{
		Fuzz::Require(IsInside(i_course.block, i_course.bytes), "a course's block lies outside its file");
		Fuzz::Require(i_course.checkpoints.size() >= 2, "a course has fewer than two checkpoints");
		for (const CourseFormat::sPieceRecord& piece : i_course.pieces)
		{
			Fuzz::Require(IsInside(i_course.Bytes(piece.mesh), i_course.bytes) &&
					IsInside(i_course.Bytes(piece.collider), i_course.bytes),
				"a piece's mesh or collider lies outside its file");
			// A named piece's bytes get only the range check above and are not handed to the
			// loaders.
			if (piece.isNamed == 0)
			{
				LoadMesh(i_course.Bytes(piece.mesh));
				LoadCollider(i_course.Bytes(piece.collider));
			}
		}
		for (const CourseFormat::sKillzoneRecord& killzone : i_course.killzones)
		{
			LoadCollider(i_course.Bytes(killzone.collider));
		}
		for (const CourseFormat::sGateRecord& gate : i_course.gates)
		{
			// A gate may come without a trigger collider, marked by size 0; a killzone's collider
			// is loaded unconditionally.
			if (gate.trigger.size != 0)
			{
				LoadCollider(i_course.Bytes(gate.trigger));
			}
		}
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("course", io_argc, io_argv);
	// Comes after Prepare, because the layers path is relative to the working directory that
	// Prepare enters.
	Fuzz::Require(Collision::Initialize(Fuzz::LayersFilePath).Succeeded(), "the built layers file doesn't load");
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(InputPath, i_data, i_size);
	Fuzz::ResetLineCount();
	sCourse course;
	const cOutcome outcome = CourseFile::Load(InputPath, course);
	Fuzz::RequireLoggedFailure(outcome, "CourseFile::Load");
	Fuzz::Require(
		outcome.Succeeded() == (course.header != nullptr), "CourseFile::Load's outcome disagrees with its course");
	// The spans checked in Exercise point into course.bytes, so course has to stay alive and
	// unchanged until it returns.
	if (course.header != nullptr)
	{
		Exercise(course);
	}
	return 0;
}
