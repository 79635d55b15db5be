# Cross-building for another Debian architecture of Linux with Debian's cross
# toolchain (g++-<triple>), the tests run under qemu-user (cmake/qemu.sh).
# The architecture is the cache variable JULIAN_DEBIAN_ARCH, as Debian names
# it, and its row of cmake/architectures.txt gives the triple and the qemu
# program; the presets set it from their own names.
set(CMAKE_SYSTEM_NAME Linux)

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/architectures.txt row
     REGEX "^${JULIAN_DEBIAN_ARCH}[ \t]+[^ \t]+[ \t]+qemu-[^ \t]+")
if(NOT JULIAN_DEBIAN_ARCH OR NOT row)
  message(FATAL_ERROR "JULIAN_DEBIAN_ARCH is '${JULIAN_DEBIAN_ARCH}', not one of the cross-built "
                      "Debian architectures of cmake/architectures.txt")
endif()
string(REGEX MATCHALL "[^ \t]+" row "${row}")
list(GET row 1 triple)
list(GET row 2 qemu)
# The checks that CMake compiles read this file again, in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES JULIAN_DEBIAN_ARCH)

string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${triple})
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

# Libraries and headers for the target only, never the build machine's: the
# cross toolchain's C library, and Debian's packages of the architecture
# where dpkg has them (multiarch, as the arm64 build's tests need; their
# folder is named by the triple, but i386's by the architecture).
string(REGEX REPLACE "^i686-" "i386-" multiarch ${triple})
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config likewise: only packages built for the target count.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${multiarch}/pkgconfig)

# CTest runs every test program through the emulator, on one C and C++
# runtime of the target: Debian's own of the architecture where dpkg has
# its C library, as on a system of that architecture, else the cross
# toolchain's copy. Decided here, at configure, for the emulator and the
# tests alike (JULIAN_TARGET_ROOT: the tests that link the target's MPFR and
# libvterm are built only on Debian's), so that what is built and how it
# runs agree.
if(EXISTS /usr/lib/${multiarch}/libc.so.6)
  set(JULIAN_TARGET_ROOT /)
else()
  set(JULIAN_TARGET_ROOT /usr/${triple})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/qemu.sh ${qemu} ${JULIAN_TARGET_ROOT})
