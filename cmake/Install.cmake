# Where an installation puts the program's files. Linux: the usual prefix layout (GNUInstallDirs),
# with the data under share/parvelle/ and the desktop's entry, icons and metadata where desktops
# look. Windows: the program, data/ and the licences side by side, as the zip unpacks them.
# The program finds its data from its own path (Engine/Platform/Locations.h), so only the layout
# below and PARVELLE_DATA_HOME_FROM_EXECUTABLE must agree.
set(PARVELLE_LICENSES
	${PROJECT_SOURCE_DIR}/Packaging/licenses/Lua.txt
	${PROJECT_SOURCE_DIR}/Packaging/licenses/stb.txt
	${PROJECT_SOURCE_DIR}/Packaging/licenses/mingw-w64-runtime.txt)

if(WIN32)
	install(TARGETS parvelle RUNTIME DESTINATION .)
	install(DIRECTORY ${BRENVIK_DATA_DIR}/ DESTINATION data)
	install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
	# What is linked into parvelle.exe comes with its licence beside it.
	install(FILES ${PARVELLE_LICENSES} DESTINATION licenses)
	return()
endif()

install(TARGETS parvelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${BRENVIK_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/parvelle/data)
install(FILES ${PROJECT_SOURCE_DIR}/Packaging/parvelle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${BRENVIK_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file(${PROJECT_SOURCE_DIR}/Packaging/org.parvelle.Parvelle.metainfo.xml.in
	${CMAKE_BINARY_DIR}/Packaging/org.parvelle.Parvelle.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/Packaging/org.parvelle.Parvelle.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Debian's places for the licence, the history and the manual: the last two compressed without a
# time stamp, so that every build gives the same bytes.
function(parvelle_add_gzipped source output)
	add_custom_command(OUTPUT ${output}
		COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${source} ${output}
		DEPENDS ${source}
		VERBATIM)
endfunction()
set(PARVELLE_CHANGELOG ${CMAKE_BINARY_DIR}/Packaging/changelog.gz)
set(PARVELLE_MANUAL ${CMAKE_BINARY_DIR}/Packaging/parvelle.6.gz)
parvelle_add_gzipped(${PROJECT_SOURCE_DIR}/Packaging/changelog ${PARVELLE_CHANGELOG})
parvelle_add_gzipped(${PROJECT_SOURCE_DIR}/Packaging/parvelle.6 ${PARVELLE_MANUAL})
add_custom_target(parvelle-documents ALL DEPENDS ${PARVELLE_CHANGELOG} ${PARVELLE_MANUAL})
# What the .deb holds and nothing else, which scripts/package builds (CPack then builds nothing
# more: Packaging.cmake).
add_custom_target(game-package)
add_dependencies(game-package parvelle game-data parvelle-documents)
install(FILES ${PARVELLE_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/Packaging/copyright
	${PARVELLE_CHANGELOG}
	DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/parvelle)
