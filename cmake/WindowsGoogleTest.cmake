# GoogleTest for the cross build, from the sources Debian's googletest package installs; they
# define the GTest::gtest and GTest::gmock targets that find_package(GTest) gives on Linux.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
