#!/bin/sh
# Runs an AArch64 program under qemu-user on one arm64 C library, loader and
# libraries alike. Where Debian's arm64 packages are installed (multiarch,
# as the tests' libraries need), the program runs on them as on an arm64
# Debian system: qemu takes its loader from /lib and the loader its
# libraries from /usr/lib/aarch64-linux-gnu. Only where they are not is the
# cross toolchain's copy, /usr/aarch64-linux-gnu, the root. Never both: with
# -L, the cross toolchain's loader would still find the multiarch C library
# (the loader cache names it), and one glibc's loader on another's library
# hangs the program.
if [ -e /lib/ld-linux-aarch64.so.1 ]; then
  exec qemu-aarch64 "$@"
fi
exec qemu-aarch64 -L /usr/aarch64-linux-gnu "$@"
