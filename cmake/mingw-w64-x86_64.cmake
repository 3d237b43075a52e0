# Cross-builds the Windows program on Debian with MinGW-w64 (the POSIX thread
# model of g++-mingw-w64-x86-64-posix, which std::thread needs):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILORA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILORA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILORA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILORA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILORA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthread go into the executable, so that it
# needs nothing but the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Tests run under Wine.
# Debian's wine64 package keeps its loader out of PATH.
find_program(QUILORA_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(QUILORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILORA_WINE})
endif()
