# Cross-building for 64-bit Windows with MinGW-w64, where long double is the
# x87 unit's double-extended format, as on x86-64 Linux, so the hardware
# works the wide format. The tests run under Wine. Needs the Debian packages
# g++-mingw-w64-x86-64-posix (the POSIX thread model, which the C++ library's
# threads need) and wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers for the target only, never the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config likewise: there are no packages built for the target.
set(ENV{PKG_CONFIG_LIBDIR} /usr/x86_64-w64-mingw32/lib/pkgconfig)

# Every program for the target, the tests too, carries its runtime inside,
# so that it runs alone: under Wine no DLL of the toolchain's is on the path.
# No link time in the PE header either, so that the same sources make the
# same .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# CTest runs every test program through Wine, in a Wine prefix of the build
# folder's own (tests/windows/wine_run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine_run.sh)
