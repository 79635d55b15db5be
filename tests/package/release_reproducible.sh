#!/usr/bin/env bash
# The release made again from the same commit, elsewhere and later: a fresh
# clone at another path, built at another time with another umask, gives
# the same SHA256SUMS as the release folder given, every file identical.
#
# Usage: release_reproducible.sh SOURCE RELEASE_FOLDER
#   SOURCE          the git checkout that RELEASE_FOLDER was built from,
#                   whose commit the clone takes
#   RELEASE_FOLDER  its build/release/dist
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is missing. Takes as long as a release
# build (about a minute on two cores).
set -u
source=$(realpath -- "${1:?usage: release_reproducible.sh SOURCE RELEASE_FOLDER}")
dist=$(realpath -- "${2:?usage: release_reproducible.sh SOURCE RELEASE_FOLDER}")
# shellcheck source=../checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1
need git git cmake cmake

# The archive holds the checkout's files as they stand: a tree that differs
# from its commit makes another archive than the clone's.
check "the checkout is its commit, unchanged" same_text "" \
  "$(git -C "$source" status --porcelain --untracked-files=no)"
work=$(mktemp -d /tmp/julian-demo-again.XXXXXX)
trap 'rm -rf -- "$work"' EXIT
clone=$work/elsewhere/julian-demo
git clone --quiet --no-hardlinks "$source" "$clone"
git -C "$clone" checkout --quiet --detach "$(git -C "$source" rev-parse HEAD)"

if (umask 0002 && cd "$clone" && cmake --preset release -D JULIAN_INSTALL_TEST_PACKAGES=OFF &&
  cmake --build --preset release) >"$work/build.log" 2>&1; then
  pass "the release builds again in $clone"
else
  fail "the release builds again in $clone" "$(tail -n 40 "$work/build.log")"
  finish_checks
fi
# same_sums: the two SHA256SUMS are equal; else the files that differ.
# shellcheck disable=SC2317  # called through check
same_sums() {
  cmp -s "$dist/SHA256SUMS" "$clone/build/release/dist/SHA256SUMS" && return 0
  echo "these files differ between the two builds:"
  diff "$dist/SHA256SUMS" "$clone/build/release/dist/SHA256SUMS" | sed -n 's/^[<>] [0-9a-f]*  //p' | sort -u
  return 1
}
check "the same SHA256SUMS: $(wc -l <"$dist/SHA256SUMS") files identical" same_sums
finish_checks
