// Releasing OpenGL objects from any thread. Meshes and effects are destroyed on whichever thread
// gives back their last reference, but OpenGL may only be called where the renderer's context is
// current; elsewhere the object is queued and the renderer deletes it on its own thread at the
// next frame, or when it stops. Once the context is gone its objects went with it, and a release
// does nothing; an object must not outlive the renderer that made it into the next Start.
//
// ReleaseObject: any thread. The rest: the main thread, by the renderer's OpenGL half.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace brenvik::OpenGL
{
	enum class eObjectKind : uint8_t
	{
		Buffer,
		VertexArray,
		Shader,
		Program,
		Texture,
	};

	// Deletes the object now on the context's thread, otherwise queues it. Name 0 does nothing.
	void ReleaseObject(eObjectKind i_kind, GLuint i_name);
	// i_context (an SDL_GLContext), current on this thread, is the one objects belong to from now on.
	void AdoptContext(void* i_context);
	// Deletes what other threads queued. The adopted context must be current.
	void ReleaseQueuedObjects();
	// Deletes what is queued, then forgets the context: call before it is deleted.
	void AbandonContext();
}
