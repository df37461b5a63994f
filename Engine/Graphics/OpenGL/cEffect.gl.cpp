#include "../cEffect.h"

namespace brenvik
{
	// An effect's program and render states come with loading, and no effect exists without it,
	// so nothing reaches this before then.
	void cEffect::Bind() const
	{
	}
}
