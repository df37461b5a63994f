#include "../cMesh.h"

namespace brenvik
{
	// A mesh's buffers and vertex array come with loading, and no mesh exists without it, so
	// nothing reaches this before then.
	void cMesh::Draw() const
	{
	}
}
