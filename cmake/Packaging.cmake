# The packages scripts/package makes with CPack from the install rules: a .deb for Debian 12
# on Linux, a .zip that unpacks into one folder on Windows.
set(CPACK_PACKAGE_NAME parvelle)
set(CPACK_PACKAGE_VENDOR "Parvelle developers")
set(CPACK_PACKAGE_CONTACT "Parvelle developers <developers@parvelle.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view 3D platformer over seven rooftops")
set(CPACK_PACKAGE_DESCRIPTION "Run right over seven rooftops, jump the gaps, slide down walls and jump off
them, ride the mover over the kill zone, slip under the gate, touch the
checkpoints and reach the goal. Every run is timed and the best time kept.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
	set(CPACK_GENERATOR ZIP)
	set(CPACK_PACKAGE_FILE_NAME parvelle-${PROJECT_VERSION}-windows-x64)
	set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
	set(CPACK_GENERATOR DEB)
	# CPack's install step would otherwise build every target first, each test suite and benchmark
	# among them; scripts/package builds game-package, what the package holds, before it.
	set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
	set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
	# "games" would ask for the program in /usr/games; it is installed as bin/parvelle.
	set(CPACK_DEBIAN_PACKAGE_SECTION misc)
	set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
	set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
	set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
	# Debian's own permissions for what it installs, whatever the builder's umask.
	set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
		OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

include(CPack)
