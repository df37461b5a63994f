// Release: gives back the caller's references on the engine's counted objects (meshes, effects,
// shaders, colliders, state machine definitions), so that a clean-up reads as one call per
// holder. It frees nothing itself: the object's own last decrement does. Any thread that may
// release the objects.
#pragma once

namespace brenvik
{
	// Decrements each object that is not null and nulls its pointer, in the order given.
	template <typename... tCounted> void Release(tCounted*&... io_objects)
	{
		const auto release = [](auto*& io_object)
		{
			if (io_object != nullptr)
			{
				io_object->DecrementReferenceCount();
				io_object = nullptr;
			}
		};
		(release(io_objects), ...);
	}
}
