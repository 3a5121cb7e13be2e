# SPDX-License-Identifier: GPL-3.0-or-later
# A library of Debian's that a native build links and a cross build goes
# without (the Windows cross build has none of them).

# Where the build is native: finds the pkg-config module `module`, or each of
# a list of them ("libzip;expat"; a missing one stops the configuration),
# links the library `name` privately to them, and
# defines `have` for `name` and its users; sets the variable `have` ON, in the
# calling folder and the folder above it. In a cross build only sets it OFF.
# A macro, so that the variable reaches the calling folder's own scope.
#   valdorinka_debian_library(valdorinka_datafile SODIUM libsodium VALDORINKA_HAVE_SODIUM)
macro(valdorinka_debian_library name prefix module have)
    if(NOT CMAKE_CROSSCOMPILING)
        find_package(PkgConfig REQUIRED)
        pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
        target_link_libraries(${name} PRIVATE PkgConfig::${prefix})
        target_compile_definitions(${name} PUBLIC ${have})
        set(${have} ON)
    else()
        set(${have} OFF)
    endif()
    set(${have} ${${have}} PARENT_SCOPE)
endmacro()
