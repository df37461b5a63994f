/*
 * Gives the overlay its OpenGL side: a glyph atlas texture, one vertex buffer with its vertex
 * array, and textures for images. CreateObjects fills the names kept in this file's statics,
 * Upload replaces the buffer's vertices, DrawRange draws part of them with the atlas or an image,
 * and ReleaseObjects gives the names back. Upload must come before the DrawRange calls that use
 * its vertices. Image textures are not kept here: the caller holds each name from
 * CreateImageTexture to ReleaseImageTexture. DrawRange sets neither program nor blending, so both
 * must be in place before it.
 */
#include "Overlay.gl.h"

#include "../cFont.h"
#include "../ImageFile.h"
#include "../OverlayPlatform.h"
#include "BoundState.gl.h"
#include "Errors.gl.h"
#include "Objects.gl.h"

#include <Platform/Log.h>

#include <cstddef>

namespace brenvik::Renderer
{
	namespace
	{
		// 0 means not created; ReleaseObjects puts all three names back to it.
		GLuint s_atlasTexture = 0;
		GLuint s_vertexArray = 0;
		GLuint s_vertexBuffer = 0;

		// Fails with the call's name in the line, as every OpenGL failure does.
		cOutcome CheckCall(const char* const i_what)
		{
			if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
			{
				Log::WriteError("OpenGL failed to create the overlay's %s (HRESULT %#010x)", i_what, error);
				return Outcomes::Failure;
			}
			return Outcomes::Success;
		}

		cOutcome CreateAtlasTexture(const cFont& i_font)
		{
			// Drops older errors, so that CheckCall at the end reports only what these calls
			// caused.
			OpenGL::DiscardErrors();
			glGenTextures(1, &s_atlasTexture);
			glBindTexture(GL_TEXTURE_2D, s_atlasTexture);
			// Rows of one byte each are not four-byte aligned.
			glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(i_font.GetAtlasWidth()),
				static_cast<GLsizei>(i_font.GetAtlasHeight()), 0, GL_RED, GL_UNSIGNED_BYTE, i_font.GetAtlas());
			// The alignment is context state, not the texture's, so the default goes back for
			// later uploads.
			glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
			// Glyphs sit on whole pixels, so each texel lands on one pixel.
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
			// Only level 0 is uploaded, so the mip range ends there.
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
			glBindTexture(GL_TEXTURE_2D, 0);
			return CheckCall("glyph atlas texture");
		}

		void PointAttribute(const GLuint i_index, const GLint i_count, const GLenum i_type, const size_t i_offset)
		{
			glEnableVertexAttribArray(i_index);
			// Bytes are normalised, so a colour byte of 255 reaches the shader as 1.0; floats pass
			// unchanged. The call also records the buffer now bound to GL_ARRAY_BUFFER, which must
			// therefore be the overlay's.
			glVertexAttribPointer(i_index, i_count, i_type, i_type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
				sizeof(sOverlayVertex), reinterpret_cast<const void*>(i_offset));
		}

		cOutcome CreateVertexBuffer(const uint32_t i_vertexCapacity)
		{
			OpenGL::DiscardErrors();
			const auto bufferSize = static_cast<GLsizeiptr>(sizeof(sOverlayVertex) * i_vertexCapacity);
			glGenVertexArrays(1, &s_vertexArray);
			OpenGL::BindVertexArray(s_vertexArray);
			glGenBuffers(1, &s_vertexBuffer);
			glBindBuffer(GL_ARRAY_BUFFER, s_vertexBuffer);
			// Reserves the whole capacity without data, so a lack of memory can show at creation;
			// Upload later replaces this store.
			glBufferData(GL_ARRAY_BUFFER, bufferSize, nullptr, GL_STREAM_DRAW);
			PointAttribute(0, 2, GL_FLOAT, offsetof(sOverlayVertex, x));
			PointAttribute(1, 2, GL_FLOAT, offsetof(sOverlayVertex, u));
			PointAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(sOverlayVertex, r));
			// The attributes already hold the buffer's name, so unbinding it here loses nothing.
			glBindBuffer(GL_ARRAY_BUFFER, 0);
			OpenGL::BindVertexArray(0);
			return CheckCall("vertex buffer");
		}
	}

	// The GLSL source needs no layout check: its inputs are bound by location.
	cOutcome OverlayPlatform::CreateObjects(const cFont& i_font, const char*, const uint32_t i_vertexCapacity)
	{
		// On failure the names made so far stay in the statics, where ReleaseObjects finds them.
		if (const cOutcome outcome = CreateAtlasTexture(i_font); !outcome)
		{
			return outcome;
		}
		return CreateVertexBuffer(i_vertexCapacity);
	}

	void OverlayPlatform::Upload(const sOverlayVertex* const i_vertices, const uint32_t i_vertexCount)
	{
		// The vertex array refers to the buffer by name, so its attributes stay valid when the
		// store behind that name is replaced.
		glBindBuffer(GL_ARRAY_BUFFER, s_vertexBuffer);
		// A new store of just this frame's vertices, written in the same call: the driver never waits for a frame
		// still reading the old one, nor clears a store of the whole capacity each frame.
		glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(sOverlayVertex) * i_vertexCount), i_vertices,
			GL_STREAM_DRAW);
		glBindBuffer(GL_ARRAY_BUFFER, 0);
	}

	// The range counts vertices, not triangles, and must lie within the last Upload, whose store
	// is no larger than its vertex count: after 600 vertices, i_first 594 with i_count 6 is the
	// last pair of triangles.
	void OverlayPlatform::DrawRange(const uint32_t i_first, const uint32_t i_count, const uintptr_t i_image)
	{
		OpenGL::BindVertexArray(s_vertexArray);
		glActiveTexture(GL_TEXTURE0);
		// Image 0 selects the glyph atlas.
		glBindTexture(GL_TEXTURE_2D, i_image != 0 ? static_cast<GLuint>(i_image) : s_atlasTexture);
		glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i_first), static_cast<GLsizei>(i_count));
		glBindTexture(GL_TEXTURE_2D, 0);
	}

	cOutcome OverlayPlatform::CreateImageTexture(
		const ImageFile::sImage& i_image, const char* const i_name, uintptr_t& o_texture)
	{
		// Stays 0 on every failure path, a value ReleaseImageTexture ignores.
		o_texture = 0;
		OpenGL::DiscardErrors();
		GLuint texture = 0;
		glGenTextures(1, &texture);
		glBindTexture(GL_TEXTURE_2D, texture);
		// Four bytes a texel make every row a multiple of four, so the default unpack alignment
		// fits: 3 texels take 12 bytes.
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(i_image.width),
			static_cast<GLsizei>(i_image.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, i_image.pixels.data());
		// Drawn at any size, so sampled between texels.
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
		glBindTexture(GL_TEXTURE_2D, 0);
		if (const GLenum error = OpenGL::TakeError(); error != GL_NO_ERROR)
		{
			Log::WriteError(
				"OpenGL failed to create the texture of the overlay image %s (HRESULT %#010x)", i_name, error);
			// The name exists even though filling it failed, and the caller never gets to see it,
			// so it is given back here.
			OpenGL::ReleaseObject(OpenGL::eObjectKind::Texture, texture);
			return Outcomes::Failure;
		}
		o_texture = texture;
		return Outcomes::Success;
	}

	void OverlayPlatform::ReleaseImageTexture(const uintptr_t i_texture)
	{
		if (i_texture != 0)
		{
			OpenGL::ReleaseObject(OpenGL::eObjectKind::Texture, static_cast<GLuint>(i_texture));
		}
	}

	void OverlayPlatform::ReleaseObjects()
	{
		OpenGL::ReleaseObject(OpenGL::eObjectKind::Texture, s_atlasTexture);
		OpenGL::ReleaseObject(OpenGL::eObjectKind::Buffer, s_vertexBuffer);
		OpenGL::ReleaseObject(OpenGL::eObjectKind::VertexArray, s_vertexArray);
		// Zeroed so that a second call releases nothing and GetOverlayAtlasTexture returns 0
		// again.
		s_atlasTexture = 0;
		s_vertexBuffer = 0;
		s_vertexArray = 0;
	}
}

namespace brenvik::OpenGL
{
	GLuint GetOverlayAtlasTexture()
	{
		return Renderer::s_atlasTexture;
	}
}
