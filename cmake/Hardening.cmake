# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening that Debian builds its packages with (dpkg-buildflags with
# hardening=+all): fortified string and memory functions, the strong stack
# protector, a read-only relocation table bound at start, and position-
# independent executables. For native Linux builds only: the Windows cross
# build has its own linker, and the sanitizer and fuzz builds instrument the
# code in ways that these flags would disturb.
set(VALDORINKA_HARDENING OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING
        AND NOT VALDORINKA_SANITIZE AND NOT VALDORINKA_BUILD_FUZZ)
    set(VALDORINKA_HARDENING ON)
    include(CheckPIESupported)
    check_pie_supported(OUTPUT_VARIABLE pie_message LANGUAGES CXX)
    if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
        message(FATAL_ERROR "The compiler can't link position-independent executables: ${pie_message}")
    endif()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)

    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    # _FORTIFY_SOURCE works only with optimisation; without it glibc warns,
    # and the warning is an error under VALDORINKA_WERROR. A compiler that
    # sets it of its own accord gets the same level.
    add_compile_options(
        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
