/*
 * Describes the mesh vertex elements to the bound vertex array, using each element's index as its
 * attribute location; enabling those locations is left to cInputLayout's CreatePlatformLayout.
 */
#include "MeshVertex.gl.h"

#include "../cInputLayout.h"

#include <epoxy/gl.h>

#include <iterator>

namespace brenvik::OpenGL
{
	void PointMeshVertexAttributes()
	{
		for (GLuint i = 0; i < std::size(MeshVertexElements); ++i)
		{
			const sVertexElement& element = MeshVertexElements[i];
			glVertexAttribPointer(i, element.componentCount, element.isNormalizedByte ? GL_UNSIGNED_BYTE : GL_FLOAT,
				element.isNormalizedByte ? GL_TRUE : GL_FALSE, sizeof(sMeshVertex),
				reinterpret_cast<const void*>(static_cast<uintptr_t>(element.byteOffset)));
		}
	}
}
