/*
 * Looks up Xlib's own XGetGeometry at run time, keeps its address in an atomic and forwards to it
 * from the replacement at the end. Guard makes that lookup ahead of need and logs a failure; the
 * replacement repeats it on each call, so it does not depend on Guard having run.
 */
#include "DrawableGeometry.h"

#include <Platform/Log.h>

#include <X11/Xlib.h>

#include <atomic>

#include <dlfcn.h>

namespace brenvik::Application::DrawableGeometry
{
	namespace
	{
		using tGetGeometry = Status (*)(
			Display*, Drawable, Window*, int*, int*, unsigned int*, unsigned int*, unsigned int*, unsigned int*);

		std::atomic<tGetGeometry> s_xlibGetGeometry = nullptr;

		// Xlib's own function, not this program's: looked up in Xlib itself.
		tGetGeometry FindXlibGetGeometry()
		{
			if (const tGetGeometry known = s_xlibGetGeometry.load(std::memory_order_acquire))
			{
				return known;
			}
			// RTLD_NOLOAD yields a handle only if Xlib is already in the process. Searching that
			// handle, not the global scope, keeps the replacement from finding and calling itself.
			void* const library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
			const auto found = library ? reinterpret_cast<tGetGeometry>(dlsym(library, "XGetGeometry")) : nullptr;
			// A null is stored too but counts as unknown, so the next call searches again.
			s_xlibGetGeometry.store(found, std::memory_order_release);
			return found;
		}
	}

	bool Guard()
	{
		if (FindXlibGetGeometry() == nullptr)
		{
			const char* const reason = dlerror();
			Log::WriteError("Xlib's window geometry query could not be found, so a window lost during a frame can "
							"crash the software renderer: %s",
				reason ? reason : "no reason given");
			return false;
		}
		return true;
	}
}

// Defined in the global namespace with Xlib's C linkage, so that it takes Xlib's place.
Status XGetGeometry(Display* const i_display, const Drawable i_drawable, Window* const o_root, int* const o_x,
	int* const o_y, unsigned int* const o_width, unsigned int* const o_height, unsigned int* const o_border,
	unsigned int* const o_depth)
{
	*o_root = 0;
	*o_x = 0;
	*o_y = 0;
	*o_width = 1;
	*o_height = 1;
	*o_border = 0;
	*o_depth = 0;
	const auto xlibGetGeometry = brenvik::Application::DrawableGeometry::FindXlibGetGeometry();
	return xlibGetGeometry
		? xlibGetGeometry(i_display, i_drawable, o_root, o_x, o_y, o_width, o_height, o_border, o_depth)
		: 0;
}
