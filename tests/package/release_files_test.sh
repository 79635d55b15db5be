#!/usr/bin/env bash
# The release folder as a user downloads it: exactly one file for each
# platform, named by the version, and SHA256SUMS naming every one of them,
# which `sha256sum -c` passes in the folder.
#
# Usage: release_files_test.sh FOLDER VERSION DEBIAN_ARCH...
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is missing.
set -u
if (($# < 3)); then
  echo "usage: release_files_test.sh FOLDER VERSION DEBIAN_ARCH..." >&2
  exit 2
fi
folder=$1 version=$2
shift 2
# shellcheck source=../checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1
need sha256sum coreutils

expected=(SHA256SUMS "julian-demo-$version-1.aarch64.rpm" "julian-demo-$version-1.x86_64.rpm"
  "julian-demo-$version-win64.zip" "julian-demo-$version.html" "julian-demo-$version.tar.gz")
for arch in "$@"; do
  expected+=("julian-demo_${version}_$arch.deb")
done
check "the folder holds a .deb for each of the $# architectures, two .rpm, the zip, the page, the sources and SHA256SUMS" \
  same_text "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" "$(cd "$folder" && LC_ALL=C ls -A)"
check "SHA256SUMS names every other file, in order" same_text \
  "$(printf '%s\n' "${expected[@]:1}" | LC_ALL=C sort)" "$(awk '{ print $2 }' "$folder/SHA256SUMS")"
check "sha256sum -c SHA256SUMS passes in the folder" \
  bash -c 'cd "$1" && sha256sum --strict -c SHA256SUMS' check "$folder"
finish_checks
