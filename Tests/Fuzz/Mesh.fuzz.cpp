// Any bytes as a .meshbin file: a clean failure with its line, or a mesh whose counts and
// indices are the file's own. The GPU half creates nothing in this build.
#include "FuzzSupport.h"

#include <Graphics/cMesh.h>

namespace
{
	using namespace brenvik;

	constexpr const char* InputPath = "input.meshbin";

	uint16_t ReadU16(const uint8_t* const i_bytes)
	{
		return static_cast<uint16_t>(i_bytes[0] | (i_bytes[1] << 8));
	}
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("mesh", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(InputPath, i_data, i_size);
	Fuzz::ResetLineCount();
	cMesh* mesh = nullptr;
	const cOutcome outcome = cMesh::Load(InputPath, mesh);
	Fuzz::RequireLoggedFailure(outcome, "cMesh::Load");
	Fuzz::Require(outcome.Succeeded() == (mesh != nullptr), "cMesh::Load's outcome disagrees with its mesh");
	if (mesh == nullptr)
	{
		return 0;
	}
	Fuzz::Require(mesh->GetVertexCount() == ReadU16(i_data) && mesh->GetIndexCount() == ReadU16(i_data + 2),
		"a loaded mesh has counts other than its file's");
	Fuzz::Require(mesh->GetVertexFormat() != nullptr, "a loaded mesh has no vertex format");
	mesh->Draw();
	Fuzz::Require(mesh->DecrementReferenceCount() == 0, "a new mesh holds more than one reference");
	return 0;
}
