# The engine as a package for other games, installed only as its own component:
#   cmake --install BUILD --component engine --prefix PREFIX
# then find_package(brenvik 1.0 REQUIRED) and brenvik::engine, with the asset builder and the
# asset commands (BrenvikAssets.cmake). The game's installation and its .deb leave it out.
# A Windows package also carries what that build makes from source (Lua with its headers, the
# system libraries by name), WinMain (brenvik::winmain), the shader compiler, and the licences of
# what a program links.
# The target engine-package builds only what the component holds (the preset "engine" builds
# nothing else).
include(CMakePackageConfigHelpers)
set(BRENVIK_VERSION 1.0)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/brenvik)

get_property(subsystems GLOBAL PROPERTY BRENVIK_SUBSYSTEMS)
get_property(folders GLOBAL PROPERTY BRENVIK_SUBSYSTEM_FOLDERS)
set(libraries ${subsystems} brenvik brenvik_lua)
set(tools asset-builder)
if(WIN32)
	list(APPEND libraries brenvik_lua_windows brenvik_windows_system)
	list(APPEND tools shader-compiler)
	install(TARGETS brenvik_winmain EXPORT brenvikTargets
		OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/brenvik COMPONENT engine EXCLUDE_FROM_ALL)
	install(FILES ${BRENVIK_LUA_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brenvik/lua
		COMPONENT engine EXCLUDE_FROM_ALL)
	install(FILES ${PARVELLE_LICENSES} DESTINATION ${CMAKE_INSTALL_DATADIR}/brenvik/licenses
		COMPONENT engine EXCLUDE_FROM_ALL)
endif()
install(TARGETS ${libraries} EXPORT brenvikTargets
	ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT engine EXCLUDE_FROM_ALL)
install(TARGETS ${tools} EXPORT brenvikTargets
	RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT engine EXCLUDE_FROM_ALL)
install(TARGETS fsmdump RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT engine EXCLUDE_FROM_ALL)
add_custom_target(engine-package)
add_dependencies(engine-package ${subsystems} ${tools} fsmdump)
if(WIN32)
	add_dependencies(engine-package brenvik_winmain brenvik_lua_windows)
endif()
foreach(folder IN LISTS folders)
	get_filename_component(name ${folder} NAME)
	install(DIRECTORY ${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brenvik/${name}
		COMPONENT engine EXCLUDE_FROM_ALL FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/Engine/brenvik.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brenvik
	COMPONENT engine EXCLUDE_FROM_ALL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Engine/Shaders/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brenvik/shaders
	COMPONENT engine EXCLUDE_FROM_ALL)
install(EXPORT brenvikTargets NAMESPACE brenvik:: DESTINATION ${package_dir} COMPONENT engine EXCLUDE_FROM_ALL)

file(RELATIVE_PATH shaders_from_package ${CMAKE_INSTALL_FULL_LIBDIR}/cmake/brenvik
	${CMAKE_INSTALL_FULL_DATADIR}/brenvik/shaders)
configure_file(${PROJECT_SOURCE_DIR}/cmake/brenvikConfig.cmake.in ${CMAKE_BINARY_DIR}/EnginePackage/brenvikConfig.cmake @ONLY)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/EnginePackage/brenvikConfigVersion.cmake
	VERSION ${BRENVIK_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/EnginePackage/brenvikConfig.cmake
	${CMAKE_BINARY_DIR}/EnginePackage/brenvikConfigVersion.cmake ${PROJECT_SOURCE_DIR}/cmake/BrenvikAssets.cmake
	DESTINATION ${package_dir} COMPONENT engine EXCLUDE_FROM_ALL)
