/*
 * Gives back the mesh and effect references a frame record holds.
 */
#include "sFrameData.h"

#include "cEffect.h"
#include "cMesh.h"

namespace brenvik::Renderer
{
	void sFrameData::ReleaseItems()
	{
		// The second bound keeps the walk inside items even if itemCount were above 100.
		for (uint16_t i = 0; i < itemCount && i < MaxDrawItemCount; ++i)
		{
			sDrawItem& item = items[i];
			if (item.mesh)
			{
				item.mesh->DecrementReferenceCount();
				item.mesh = nullptr;
			}
			if (item.effect)
			{
				item.effect->DecrementReferenceCount();
				item.effect = nullptr;
			}
		}
		itemCount = 0;
	}
}
