#include "../cUniformBlock.h"

#include "Errors.gl.h"

#include <Platform/Log.h>

#include <cstring>

namespace brenvik::Renderer
{
	namespace
	{
		GLuint GetName(const uintptr_t i_buffer)
		{
			return static_cast<GLuint>(i_buffer);
		}
	}

	cOutcome cUniformBlock::CreateBuffer(const size_t i_byteWidth)
	{
		OpenGL::DiscardErrors();
		GLuint name = 0;
		glGenBuffers(1, &name);
		glBindBuffer(GL_UNIFORM_BUFFER, name);
		glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(i_byteWidth), nullptr, GL_DYNAMIC_DRAW);
		glBindBuffer(GL_UNIFORM_BUFFER, 0);
		if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
		{
			glDeleteBuffers(1, &name);
			Log::WriteError("OpenGL failed to create a constant buffer with HRESULT %#010x", error);
			return Outcomes::Failure;
		}
		m_buffer = name;
		return Outcomes::Success;
	}

	// Binding points are shared by every stage: which stages see a block is decided by the
	// shaders that declare it.
	void cUniformBlock::Bind() const
	{
		glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(m_kind), GetName(m_buffer));
	}

	void cUniformBlock::Upload(const void* const i_source)
	{
		glBindBuffer(GL_UNIFORM_BUFFER, GetName(m_buffer));
		// Invalidating gives a fresh block instead of waiting for draws that still read the old one.
		void* const mapped = glMapBufferRange(
			GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(m_size), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
		if (mapped == nullptr)
		{
			OpenGL::DiscardErrors();
			glBindBuffer(GL_UNIFORM_BUFFER, 0);
			Log::WriteError("OpenGL failed to map a constant buffer");
			return;
		}
		std::memcpy(mapped, i_source, m_size);
		glUnmapBuffer(GL_UNIFORM_BUFFER);
		glBindBuffer(GL_UNIFORM_BUFFER, 0);
	}

	void cUniformBlock::Release()
	{
		if (m_buffer == 0)
		{
			return;
		}
		const GLuint name = GetName(m_buffer);
		glDeleteBuffers(1, &name);
		m_buffer = 0;
	}
}
