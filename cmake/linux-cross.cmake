# Cross-building for another Debian architecture of Linux with Debian's cross
# toolchain (g++-<triple>), the tests run under qemu-user (cmake/qemu.sh).
# The architecture is the cache variable JULIAN_DEBIAN_ARCH, as Debian names
# it; the presets set it from their own names.
set(CMAKE_SYSTEM_NAME Linux)

# Each Debian architecture built here: its GNU triple and its qemu-user
# program.
set(targets
    arm64    aarch64-linux-gnu       qemu-aarch64
    armel    arm-linux-gnueabi       qemu-arm
    armhf    arm-linux-gnueabihf     qemu-arm
    i386     i686-linux-gnu          qemu-i386
    mips64el mips64el-linux-gnuabi64 qemu-mips64el
    mipsel   mipsel-linux-gnu        qemu-mipsel
    ppc64el  powerpc64le-linux-gnu   qemu-ppc64le
    riscv64  riscv64-linux-gnu       qemu-riscv64
    s390x    s390x-linux-gnu         qemu-s390x)
list(FIND targets "${JULIAN_DEBIAN_ARCH}" at)
math(EXPR column "${at} % 3")
if(at LESS 0 OR NOT column EQUAL 0)
  message(FATAL_ERROR "JULIAN_DEBIAN_ARCH is '${JULIAN_DEBIAN_ARCH}', not one of the Debian architectures "
                      "that cmake/linux-cross.cmake names")
endif()
math(EXPR at_triple "${at} + 1")
math(EXPR at_qemu "${at} + 2")
list(GET targets ${at_triple} triple)
list(GET targets ${at_qemu} qemu)
# The checks that CMake compiles read this file again, in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES JULIAN_DEBIAN_ARCH)

string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${triple})
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
# On a fresh machine the developer presets' configure step brings the cross
# toolchain and the emulator, with the test packages, before the compiler is
# first needed (once, though CMake reads this file more than once).
find_program(JULIAN_CROSS_COMPILER ${CMAKE_CXX_COMPILER})
get_property(provided GLOBAL PROPERTY JULIAN_CROSS_TOOLCHAIN_PROVIDED)
if(NOT JULIAN_CROSS_COMPILER AND NOT provided)
  set_property(GLOBAL PROPERTY JULIAN_CROSS_TOOLCHAIN_PROVIDED ON)
  include(${CMAKE_CURRENT_LIST_DIR}/JulianTestPackages.cmake)
  julian_provide_test_packages(${CMAKE_CURRENT_LIST_DIR}/../tests/packages.txt)
endif()

# Libraries and headers for the target only, never the build machine's: the
# cross toolchain's C library, and Debian's packages of the architecture
# where dpkg has them (multiarch, as the AArch64 build's tests need; their
# folder is named by the triple, but i386's by the architecture).
string(REGEX REPLACE "^i686-" "i386-" multiarch ${triple})
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config likewise: only packages built for the target count.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${multiarch}/pkgconfig)
# Where Debian's C library of the architecture would be; the tests that link
# the target's MPFR and libvterm are built only where it is.
set(JULIAN_TARGET_LIBC /usr/lib/${multiarch}/libc.so.6)

# CTest runs every test program through the emulator, on one C and C++
# runtime of the target (the script says which).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/qemu.sh ${qemu} /usr/${triple}
                                  ${JULIAN_TARGET_LIBC})
