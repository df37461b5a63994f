# What the Windows cross build takes in place of the Linux packages: no SDL and no epoxy (the
# renderer is Direct3D 11), Lua cross-compiled from Debian's source package (Debian ships no
# mingw Lua; scripts/install-deps unpacks it outside the work tree), GoogleTest built from
# Debian's sources, and the header-only utfcpp and stb used from the host's include folders.

file(GLOB brenvik_lua_source_candidates LIST_DIRECTORIES true /usr/local/src/brenvik-lua/lua5.4-*/src)
list(SORT brenvik_lua_source_candidates)
list(POP_BACK brenvik_lua_source_candidates brenvik_lua_source_default)
set(BRENVIK_LUA_SOURCE_DIR "${brenvik_lua_source_default}" CACHE PATH
	"The src/ folder of Lua 5.4's sources (scripts/install-deps fetches Debian's)")
if(NOT EXISTS "${BRENVIK_LUA_SOURCE_DIR}/lapi.c")
	message(FATAL_ERROR "Lua 5.4's sources were not found (BRENVIK_LUA_SOURCE_DIR=\"${BRENVIK_LUA_SOURCE_DIR}\"); "
		"run scripts/install-deps as root, which fetches them with apt-get source lua5.4")
endif()
# The library without the two programs (lua.c, luac.c).
file(GLOB brenvik_lua_sources ${BRENVIK_LUA_SOURCE_DIR}/*.c)
list(FILTER brenvik_lua_sources EXCLUDE REGEX "/(lua|luac)\\.c$")
add_library(brenvik_lua_windows STATIC ${brenvik_lua_sources})
# The engine's package carries the library with its API headers (cmake/EnginePackage.cmake).
set(BRENVIK_LUA_HEADERS lua.h luaconf.h lualib.h lauxlib.h lua.hpp)
list(TRANSFORM BRENVIK_LUA_HEADERS PREPEND ${BRENVIK_LUA_SOURCE_DIR}/)
target_include_directories(brenvik_lua_windows SYSTEM PUBLIC $<BUILD_INTERFACE:${BRENVIK_LUA_SOURCE_DIR}>
	$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/brenvik/lua>)
set_target_properties(brenvik_lua_windows PROPERTIES C_STANDARD 99 C_EXTENSIONS ON EXPORT_NAME lua)
target_link_libraries(brenvik_lua INTERFACE brenvik_lua_windows)

# Header-only libraries: the host's copies serve the cross compiler as they are.
add_library(utf8cpp INTERFACE)
target_include_directories(utf8cpp SYSTEM INTERFACE /usr/include/utf8cpp)
add_library(brenvik_stb INTERFACE)
target_include_directories(brenvik_stb SYSTEM INTERFACE /usr/include/stb)

# The Windows system libraries the platform halves call.
add_library(brenvik_windows_system INTERFACE)
target_link_libraries(brenvik_windows_system INTERFACE user32 kernel32 shell32 ole32 uuid)
set_target_properties(brenvik_windows_system PROPERTIES EXPORT_NAME windows-system)

# The engine formats with the C99 printf (%zu, %llu): mingw's own, not msvcrt's
# (Platform/PrintfFormat.h has the compiler check formats against it).
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
