#!/bin/sh
# Runs a program of another Linux architecture under qemu-user, on one C
# library of that architecture, loader and libraries alike:
#
#   qemu.sh QEMU ROOT [QEMU_OPTION...] PROGRAM [ARGUMENT...]
#
# ROOT is / where the program runs on Debian's own packages of the
# architecture (multiarch, as the arm64 build's tests need for their
# libraries), as on a system of that architecture: qemu takes the loader
# from /lib and the loader its libraries from /usr/lib/<triple>. Otherwise it
# is the cross toolchain's copy of the C library, /usr/<triple>, and the
# loader looks in its lib folder first: left to the loader cache it would
# take a C library of the build machine's own of the same kind (a 32-bit x86
# program the one in /lib32). Never two C libraries at once: one glibc's
# loader on another's library hangs the program. The configure step chose
# ROOT (cmake/linux-cross.cmake).
qemu=$1 root=$2
shift 2
if [ "$root" = / ]; then
  exec "$qemu" "$@"
fi
exec "$qemu" -L "$root" -E LD_LIBRARY_PATH="$root/lib" "$@"
