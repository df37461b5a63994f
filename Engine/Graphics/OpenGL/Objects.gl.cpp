#include "Objects.gl.h"

#include "BoundState.gl.h"

#include <Platform/Log.h>

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace brenvik::OpenGL
{
	namespace
	{
		struct sQueuedObject
		{
			eObjectKind kind;
			GLuint name;
		};

		// Far more than the game ever owns (two buffers and a vertex array per mesh, a program and
		// two shaders per effect), so the queue never allocates.
		constexpr unsigned QueueCapacity = 1024;

		std::mutex s_mutex;
		void* s_context = nullptr;
		sQueuedObject s_queue[QueueCapacity];
		unsigned s_queuedCount = 0;
		// Lets a frame skip the lock when nothing waits.
		std::atomic<bool> s_hasQueued = false;

		// A deleted name can come back for a new object, which the bound state must not take as bound.
		void DeleteNow(const eObjectKind i_kind, const GLuint i_name)
		{
			ForgetBoundState();
			switch (i_kind)
			{
			case eObjectKind::Buffer: glDeleteBuffers(1, &i_name); return;
			case eObjectKind::VertexArray: glDeleteVertexArrays(1, &i_name); return;
			case eObjectKind::Shader: glDeleteShader(i_name); return;
			case eObjectKind::Program: glDeleteProgram(i_name); return;
			case eObjectKind::Texture: glDeleteTextures(1, &i_name); return;
			}
		}

		void DeleteQueuedLocked()
		{
			for (unsigned i = 0; i < s_queuedCount; ++i)
			{
				DeleteNow(s_queue[i].kind, s_queue[i].name);
			}
			s_queuedCount = 0;
			s_hasQueued = false;
		}
	}

	void ReleaseObject(const eObjectKind i_kind, const GLuint i_name)
	{
		if (i_name == 0)
		{
			return;
		}
		const std::lock_guard guard(s_mutex);
		if (s_context == nullptr)
		{
			return;
		}
		if (SDL_GL_GetCurrentContext() == s_context)
		{
			DeleteNow(i_kind, i_name);
			return;
		}
		if (s_queuedCount == QueueCapacity)
		{
			Log::WriteError("An OpenGL object was released away from the render thread while %u others waited to be "
							"deleted; it stays until the context is deleted",
				QueueCapacity);
			return;
		}
		s_queue[s_queuedCount++] = {i_kind, i_name};
		s_hasQueued = true;
	}

	void AdoptContext(void* const i_context)
	{
		const std::lock_guard guard(s_mutex);
		s_context = i_context;
	}

	void ReleaseQueuedObjects()
	{
		if (!s_hasQueued)
		{
			return;
		}
		const std::lock_guard guard(s_mutex);
		DeleteQueuedLocked();
	}

	void AbandonContext()
	{
		const std::lock_guard guard(s_mutex);
		DeleteQueuedLocked();
		s_context = nullptr;
	}
}
