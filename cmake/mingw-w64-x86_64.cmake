# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 compiler (the posix
# threading variant, which has std::thread and std::mutex):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# scripts/cross-windows builds with it and runs the tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VALDORINKA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VALDORINKA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VALDORINKA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VALDORINKA_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot only; programs (the build's
# own tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${VALDORINKA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs link the compiler's runtime (libstdc++, libgcc, winpthread) in,
# so that a .exe runs on its own, without DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
