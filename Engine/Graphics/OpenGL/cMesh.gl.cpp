/*
 * Puts a mesh's vertices and 16-bit indices into buffers and draws them as triangles. Both create
 * steps record their buffer in the vertex array owned by m_vertexFormat, and Draw binds just that
 * array. Building a second mesh on the same layout would therefore repoint the first one's
 * drawing.
 */
#include "../cMesh.h"

#include "BoundState.gl.h"
#include "Errors.gl.h"
#include "MeshVertex.gl.h"
#include "Objects.gl.h"

#include <Platform/Log.h>

#include <iterator>

namespace brenvik
{
	namespace
	{
		GLuint GetName(const uintptr_t i_object)
		{
			return static_cast<GLuint>(i_object);
		}

		// The buffer is made with the mesh's vertex array bound, so that the array records it.
		GLuint CreateBuffer(const GLenum i_target, const GLsizeiptr i_size, const uint8_t* const i_data)
		{
			GLuint buffer = 0;
			glGenBuffers(1, &buffer);
			glBindBuffer(i_target, buffer);
			glBufferData(i_target, i_size, i_data, GL_STATIC_DRAW);
			return buffer;
		}
	}

	cOutcome cMesh::CreateVertexBuffer(const uint8_t* const i_vertices)
	{
		OpenGL::DiscardErrors();
		glBindVertexArray(GetName(m_vertexFormat->GetPlatformLayout()));
		// The size is in bytes, from the vertex count.
		m_vertexBuffer =
			CreateBuffer(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(sMeshVertex) * m_vertexCount), i_vertices);
		// Needs both the vertex array and the new buffer bound, as it ties one to the other.
		OpenGL::PointMeshVertexAttributes();
		glBindBuffer(GL_ARRAY_BUFFER, 0);
		glBindVertexArray(0);
		if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
		{
			Log::WriteError("OpenGL failed to create a 3D object vertex buffer (HRESULT %#010x)", error);
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	cOutcome cMesh::CreateIndexBuffer(const uint8_t* const i_indices)
	{
		OpenGL::DiscardErrors();
		glBindVertexArray(GetName(m_vertexFormat->GetPlatformLayout()));
		// The index buffer binding belongs to the vertex array, so it is left bound until the
		// array is unbound; clearing it earlier would leave Draw without indices. 36 indices take
		// 72 bytes.
		m_indexBuffer =
			CreateBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(uint16_t) * m_indexCount), i_indices);
		glBindVertexArray(0);
		if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
		{
			Log::WriteError("OpenGL failed to create a 3D object index buffer (HRESULT %#010x)", error);
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void cMesh::ReleaseBuffers()
	{
		OpenGL::ReleaseObject(OpenGL::eObjectKind::Buffer, GetName(m_vertexBuffer));
		OpenGL::ReleaseObject(OpenGL::eObjectKind::Buffer, GetName(m_indexBuffer));
		// Name 0 is ignored by ReleaseObject, so a repeated call or a half-built mesh does no
		// harm.
		m_vertexBuffer = 0;
		m_indexBuffer = 0;
	}

	// The vertex array holds the vertex buffer, its format and the index buffer, so binding it
	// sets all three.
	void cMesh::Draw() const
	{
		OpenGL::BindVertexArray(GetName(m_vertexFormat->GetPlatformLayout()));
		// With an index buffer bound, the null pointer is an offset of 0 into it.
		glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indexCount), GL_UNSIGNED_SHORT, nullptr);
	}
}
