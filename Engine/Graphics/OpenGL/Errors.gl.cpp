#include "Errors.gl.h"

namespace brenvik::OpenGL
{
	namespace
	{
		// More flags than OpenGL defines: a lost context keeps reporting forever.
		constexpr int MaxPendingErrors = 16;
	}

	void DiscardErrors()
	{
		for (int i = 0; i < MaxPendingErrors && glGetError() != GL_NO_ERROR; ++i)
		{
		}
	}

	GLenum TakeError()
	{
		const GLenum error = glGetError();
		if (error != GL_NO_ERROR)
		{
			DiscardErrors();
		}
		return error;
	}
}
