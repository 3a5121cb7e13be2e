# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz build compiles everything it builds (the core libraries and the
# targets) with the sanitizers and the fuzzer's coverage instrumentation; the
# normal builds stay uninstrumented. -O1 keeps the runs fast and the stacks
# readable; assertions stay on. The hooks on indirect calls feed only
# libFuzzer's value profile, which the runs do not use, and cost a hook on
# every call of a Grid function.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with CC=clang CXX=clang++")
endif()
set(VALDORINKA_FUZZ_IGNORELIST ${CMAKE_CURRENT_LIST_DIR}/coverage-ignore.txt)
set(VALDORINKA_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
add_compile_options(${VALDORINKA_FUZZ_SANITIZERS}
    -fsanitize=fuzzer-no-link -fno-sanitize-coverage=indirect-calls
    -fsanitize-coverage-ignorelist=${VALDORINKA_FUZZ_IGNORELIST}
    -fno-omit-frame-pointer -g -O1)
add_link_options(${VALDORINKA_FUZZ_SANITIZERS})
