#!/bin/sh
# Runs a program of another Linux architecture under qemu-user, on one C
# library of that architecture, loader and libraries alike:
#
#   qemu.sh QEMU SYSROOT DEBIAN_LIBC [QEMU_OPTION...] PROGRAM [ARGUMENT...]
#
# Where Debian's own C library of the architecture is installed (DEBIAN_LIBC,
# multiarch, as the AArch64 build's tests need for their libraries), the
# program runs on Debian's packages as on a system of that architecture: qemu
# takes the loader from /lib and the loader its libraries from /usr/lib/<triple>.
# Elsewhere the cross toolchain's copy, SYSROOT, is the root, and the loader
# looks in its lib folder first: left to the loader cache it would take a C
# library of the build machine's own of the same kind (a 32-bit x86 program
# the one in /lib32). Never two C libraries at once: one glibc's loader on
# another's library hangs the program.
qemu=$1 sysroot=$2 libc=$3
shift 3
if [ -e "$libc" ]; then
  exec "$qemu" "$@"
fi
exec "$qemu" -L "$sysroot" -E LD_LIBRARY_PATH="$sysroot/lib" "$@"
