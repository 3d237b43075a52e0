# Cross-builds the Linux program for 64-bit Arm (arm64: a Raspberry Pi 3, 4 or
# 5 with a 64-bit system) on a Debian machine of another architecture that has
# arm64 added (dpkg --add-architecture arm64), crossbuild-essential-arm64 and
# the arm64 development packages beside its own: Debian's multiarch folders,
# no sysroot. scripts/package-arm64 makes such a machine in a chroot:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QUILORA_TARGET_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${QUILORA_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${QUILORA_TARGET_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${QUILORA_TARGET_TRIPLET})
# CPack strips with it and reads the build ids with it: the build machine's
# own objcopy does not know arm64.
set(CMAKE_OBJCOPY ${QUILORA_TARGET_TRIPLET}-objcopy CACHE FILEPATH "objcopy for the target")
set(CMAKE_READELF ${QUILORA_TARGET_TRIPLET}-readelf CACHE FILEPATH "readelf for the target")
# The Debian architecture of the packages.
set(QUILORA_DEBIAN_ARCHITECTURE arm64)

# Libraries, headers and CMake packages of the target only; programs (Qt's
# moc, rcc and uic, wayland-scanner) are the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${QUILORA_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig)

# The arm64 Qt takes its tools from the build machine's Qt.
set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, for its tools")
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE quilora_build_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(quilora_build_multiarch)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${quilora_build_multiarch}/cmake CACHE PATH
      "CMake packages of the build machine's Qt")
endif()

# Tests and build-time programs run under user-mode qemu, which finds the
# arm64 loader and libraries in their multiarch folders.
find_program(QUILORA_QEMU NAMES qemu-aarch64-static qemu-aarch64)
if(QUILORA_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILORA_QEMU})
endif()
