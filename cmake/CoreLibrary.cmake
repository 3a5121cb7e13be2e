# SPDX-License-Identifier: GPL-3.0-or-later
# Include roots: every library finds the headers of a folder as
# "<folder>/Name.h" through a root that holds that folder alone, so that it
# sees only its own folder and those of the libraries it links, and an include
# of any other folder fails to build. The window's tests and benchmarks find
# the dialog tests' helpers and the benchmarks' shared headers through such a
# root too ("tests/dialogs/Name.h", "bench/Name.h"); the tests of the core, of
# the companion and of the main window see their own folder, and tests/ for the
# core's fixtures, directly.

# Makes the include root of the source folder `folder` and sets `out` to it.
#   valdorinka_include_root(root ${CMAKE_CURRENT_SOURCE_DIR})
function(valdorinka_include_root out folder)
    get_filename_component(name ${folder} NAME)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${name})
        file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
    endif()
    set(${out} ${root} PARENT_SCOPE)
endfunction()

# Gives the library `name` the include root of the current source folder.
#   valdorinka_own_include_root(valdorinka_dialogs)
function(valdorinka_own_include_root name)
    valdorinka_include_root(root ${CMAKE_CURRENT_SOURCE_DIR})
    target_include_directories(${name} PUBLIC ${root})
endfunction()

# One static library for one core folder: every source of the folder, its
# include root, and the libraries it links. A core library that includes a
# layer above it, or Qt, fails to build.
#   valdorinka_core_library(valdorinka_datafile LINKS valdorinka_register)
function(valdorinka_core_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    valdorinka_own_include_root(${name})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
endfunction()
