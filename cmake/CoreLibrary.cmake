# SPDX-License-Identifier: GPL-3.0-or-later
# One static library for one core folder: every source of the folder, and its
# headers found as "<folder>/Name.h" through an include root that holds this
# folder alone. A library sees only its own folder and those of the libraries
# it links, so an include of a layer above it, or of Qt, fails to build.
#   valdorinka_core_library(valdorinka_datafile LINKS valdorinka_register)
function(valdorinka_core_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})

    set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${folder})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
endfunction()
