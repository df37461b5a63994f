// How OpenGL reads the mesh vertex (sMeshVertex) from a buffer, shared by the meshes and the
// debug lines. Main thread, with the renderer's context current.
#pragma once

namespace brenvik::OpenGL
{
	// Points the bound vertex array's inputs at the buffer bound to GL_ARRAY_BUFFER, one per mesh vertex element.
	void PointMeshVertexAttributes();
}
