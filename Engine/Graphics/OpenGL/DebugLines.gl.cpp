/*
 * Keeps one OpenGL vertex buffer for debug lines and draws vertices from it. CreateObjects must
 * run first, as it ties the buffer to the vertex array of i_format; Draw then binds that array and
 * refills the buffer. Draw sets no program or blend and depth states, so the caller must have them
 * ready.
 */
#include "../DebugLinesPlatform.h"

#include "BoundState.gl.h"
#include "Errors.gl.h"
#include "MeshVertex.gl.h"
#include "Objects.gl.h"

#include <Platform/Log.h>

namespace brenvik::Renderer
{
	namespace
	{
		GLuint s_vertexBuffer = 0;

		GLuint GetVertexArray(const cInputLayout& i_format)
		{
			return static_cast<GLuint>(i_format.GetPlatformLayout());
		}
	}

	// The lines' vertex format is theirs alone, so its vertex array keeps pointing at this buffer.
	cOutcome DebugLinesPlatform::CreateObjects(const cInputLayout& i_format, const uint32_t i_vertexCapacity)
	{
		// Otherwise an error left by an earlier call would be reported as a failure of this
		// buffer.
		OpenGL::DiscardErrors();
		glBindVertexArray(GetVertexArray(i_format));
		glGenBuffers(1, &s_vertexBuffer);
		glBindBuffer(GL_ARRAY_BUFFER, s_vertexBuffer);
		glBufferData(
			GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(sMeshVertex) * i_vertexCapacity), nullptr, GL_STREAM_DRAW);
		// Attribute pointers take the buffer bound at this moment, so it must be bound before and
		// may be unbound after.
		OpenGL::PointMeshVertexAttributes();
		glBindBuffer(GL_ARRAY_BUFFER, 0);
		glBindVertexArray(0);
		if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
		{
			Log::WriteError("OpenGL failed to create the debug lines' vertex buffer (HRESULT %#010x)", error);
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void DebugLinesPlatform::Draw(
		const cInputLayout& i_format, const sMeshVertex* const i_vertices, const uint32_t i_vertexCount)
	{
		OpenGL::BindVertexArray(GetVertexArray(i_format));
		glBindBuffer(GL_ARRAY_BUFFER, s_vertexBuffer);
		// A new store of just this frame's vertices, as the overlay streams its own.
		glBufferData(
			GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(sMeshVertex) * i_vertexCount), i_vertices, GL_STREAM_DRAW);
		glBindBuffer(GL_ARRAY_BUFFER, 0);
		// Counts vertices, two to a line: 10 vertices draw 5 separate lines.
		glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(i_vertexCount));
	}

	void DebugLinesPlatform::ReleaseObjects()
	{
		OpenGL::ReleaseObject(OpenGL::eObjectKind::Buffer, s_vertexBuffer);
		s_vertexBuffer = 0;
	}
}
