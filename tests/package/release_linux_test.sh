#!/usr/bin/env bash
# One Linux package of the release, as a user of its architecture gets it:
# its name and fields, the dependencies that its system's installer will
# ask for, the files it puts in place, its checker's verdict (lintian for a
# .deb, rpmlint for an .rpm), and its program, unpacked from it and run
# under qemu-user as the emulated tests run (or natively on the build
# machine's own architecture), at instants past 2038 in zones west and east
# of UTC: its report is the x86-64 program's, byte for byte
# (tests/report/emulated_dates_test.sh).
#
# Usage: release_linux_test.sh PACKAGE DEBIAN_ARCH TRIPLE QEMU REFERENCE LIBFAKETIME
#   PACKAGE      a .deb or an .rpm of the release folder
#   DEBIAN_ARCH  the Debian architecture it is built for (amd64, armhf, ...)
#   TRIPLE, QEMU its row of cmake/architectures.txt ("-" for no emulator)
#   REFERENCE    the x86-64 program to compare with
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is missing.
set -u
if (($# != 6)); then
  echo "usage: release_linux_test.sh PACKAGE DEBIAN_ARCH TRIPLE QEMU REFERENCE LIBFAKETIME" >&2
  exit 2
fi
package=$1 arch=$2 triple=$3 qemu=$4 reference=$5 libfaketime=$6
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=../checks.sh
. "$here/../checks.sh" || exit 1
case $package in
  *.deb) kind=deb; need dpkg-deb dpkg lintian lintian readelf binutils ;;
  *.rpm) kind=rpm; need rpm rpm rpm2cpio rpm cpio cpio rpmlint rpmlint readelf binutils ;;
  *) echo "not a .deb or an .rpm: $package" >&2; exit 2 ;;
esac
[[ $qemu == - ]] || need "$qemu" qemu-user
if [[ ! -e $libfaketime ]]; then
  echo "skipped: no libfaketime.so.1 (Debian package faketime)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
version=$(basename -- "$package" | sed -E 's/^julian-demo[_-]([0-9.]+)[_-].*/\1/')

# What the package installs: the program, its manual page and its papers.
if [[ $kind == deb ]]; then
  files="/usr/bin/julian-demo
/usr/share/doc/julian-demo/README.md.gz
/usr/share/doc/julian-demo/changelog.gz
/usr/share/doc/julian-demo/copyright
/usr/share/lintian/overrides/julian-demo
/usr/share/man/man1/julian-demo.1.gz"
  listed=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
  fields="$(dpkg-deb -f "$package" Package) $(dpkg-deb -f "$package" Version) $(dpkg-deb -f "$package" Architecture)"
  check "Package, Version, Architecture" same_text "julian-demo $version $arch" "$fields"
  dpkg-deb -x "$package" "$work/root"
else
  files="/usr/bin/julian-demo
/usr/share/doc/julian-demo/README.md
/usr/share/licenses/julian-demo/LICENSE
/usr/share/man/man1/julian-demo.1.gz"
  listed=$(rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$package" 2>/dev/null | awk '$1 !~ /^d/ { print $2 }')
  cpu=${triple%%-*}
  check "Name, Version, Release, Arch" same_text "julian-demo $version 1 $cpu" \
    "$(rpm -qp --qf '%{NAME} %{VERSION} %{RELEASE} %{ARCH}' "$package" 2>/dev/null)"
  mkdir "$work/root"
  (cd "$work/root" && rpm2cpio "$package" | cpio -idm --quiet)
fi
check "it installs the program, its manual page and its papers" same_text "$files" "$listed"

# The dependencies. A .deb's come from dpkg-shlibdeps: the C library alone,
# by the name of the architecture's own package (libc6, never the build
# machine's multilib libc6-i386 or an :arch-qualified name), and no newer
# than the C library that the program was linked with: the cross
# toolchain's, or this machine's own on amd64. An .rpm's come from rpm's
# finder: the C library and the loader of the package's architecture.
if [[ $kind == deb ]]; then
  depends=$(dpkg-deb -f "$package" Depends)
  if [[ $arch == "$(dpkg --print-architecture)" ]]; then
    linked=libc6
  else
    linked=libc6-$arch-cross
  fi
  linked_version=$(dpkg-query -W -f '${Version}' "$linked" 2>/dev/null)
  # depends_on_libc6 DEPENDS: libc6 (>= V) with V no newer than the linked one.
  # shellcheck disable=SC2317  # called through check
  depends_on_libc6() {
    if [[ ! $1 =~ ^libc6\ \(\>=\ ([0-9.]+)\)$ ]]; then
      echo "expected libc6 (>= version); got: $1"
      return 1
    fi
    dpkg --compare-versions "${BASH_REMATCH[1]}" le "$linked_version" && return 0
    echo "libc6 (>= ${BASH_REMATCH[1]}) is newer than the linked $linked $linked_version"
    return 1
  }
  check "Depends: $depends, the C library of $arch as $linked $linked_version gives it" \
    depends_on_libc6 "$depends"
else
  # loader by rpm's architecture
  declare -A loaders=([x86_64]=ld-linux-x86-64.so.2 [aarch64]=ld-linux-aarch64.so.1)
  # Each name once, without the C library's symbol versions.
  requires=$(rpm -qp --requires "$package" 2>/dev/null | grep -v '^rpmlib(' | sed 's/(GLIBC_[0-9.]*)/()/' | sort -u)
  check "Requires: the C library and the loader of $cpu alone" same_text \
    "$(printf '%s\n' "${loaders[$cpu]:-no loader known for $cpu}()(64bit)" 'libc.so.6()(64bit)' \
      'rtld(GNU_HASH)' | sort)" "$requires"
fi

# The checkers' verdicts. lintian: no error, no warning. rpmlint: no error but
# the missing signature, which is the publisher's to add; and of warnings
# only those that Debian's configuration of rpmlint gives every package of
# this kind: it knows no licence names, wants manual pages compressed with
# bzip2 (and then finds none for the program), and the project has no home
# page to name.
if [[ $kind == deb ]]; then
  check "lintian: no error, no warning" lintian_clean "$package"
else
  rpmlint "$package" >"$work/rpmlint" 2>&1
  said=$(grep -E '^julian-demo\.[^:]*: [EW]: ' "$work/rpmlint" | sed 's/^[^:]*: //' | sort)
  check "rpmlint: no error but no-signature, and only the warnings of Debian's rpmlint" same_text \
    "E: no-signature
W: invalid-license MIT
W: manpage-not-compressed bz2 /usr/share/man/man1/julian-demo.1.gz
W: no-manual-page-for-binary julian-demo
W: no-url-tag" "$said"
fi

program=$work/root/usr/bin/julian-demo
# stripped PROGRAM: no symbols, debugging data or compiler notes (readelf
# reads every architecture's).
# shellcheck disable=SC2317  # called through check
stripped() {
  ! readelf -SW "$1" | grep -E '\.symtab|\.debug|\.comment'
}
check "the program is stripped with the target's tools" stripped "$program"

# The program, run as its architecture runs it. Under qemu it runs on the
# cross toolchain's C library, the one it was linked with. On the build
# machine's own architecture it runs natively: the stand-in for the
# emulator drops the emulator's options that would take the fake clock
# away, which the program then reads itself.
if [[ $qemu == - ]]; then
  emulator=(bash -c 'while [[ $1 == -[UE] ]]; do [[ $1 == -E ]] && export "$2"; shift 2; done; exec "$@"' native)
else
  emulator=("$(command -v "$qemu")" -L "/usr/$triple" -E "LD_LIBRARY_PATH=/usr/$triple/lib")
fi
check "its program writes the x86-64 program's reports past 2038, west and east of UTC" \
  "$here/../report/emulated_dates_test.sh" "$reference" "$program" "$libfaketime" "${emulator[@]}"
finish_checks
