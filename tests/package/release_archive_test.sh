#!/usr/bin/env bash
# The release archive as `cmake --build BUILD_FOLDER --target package_source`
# makes it from a git checkout: its name, exactly the tracked files under
# julian-demo-<version>/, owned by root and dated at the changelog's latest
# entry, and the same bytes when made again. The tests that build from it
# take it from here (ctest fixture release_archive).
#
# Usage: release_archive_test.sh BUILD_FOLDER SOURCE_FOLDER
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is missing or the source is no git checkout.
set -u
build=${1:?usage: release_archive_test.sh BUILD_FOLDER SOURCE_FOLDER}
source=${2:?usage: release_archive_test.sh BUILD_FOLDER SOURCE_FOLDER}
# shellcheck source=../checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1
need cmake cmake git git tar tar gzip gzip date coreutils
if ! git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "skipped: $source is no git checkout, whose tracked files the archive holds"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
name=julian-demo-$version
archive=$build/$name.tar.gz
rm -f -- "$archive"
if ! cmake --build "$build" --target package_source >"$work/make.log" 2>&1; then
  fail "the package_source target makes the archive" "$(cat "$work/make.log")"
  finish_checks
fi
check "the package_source target makes $name.tar.gz, and nothing else" same_text \
  "$name.tar.gz" "$(cd "$build" && ls -d -- julian-demo-*.tar* julian-demo-*.zip 2>/dev/null)"
cp -- "$archive" "$work/first.tar.gz"
cmake --build "$build" --target package_source >"$work/make.log" 2>&1
check "made again, the same bytes" cmp -- "$work/first.tar.gz" "$archive"

check "it holds exactly the tracked files, under $name/" same_text \
  "$(git -C "$source" ls-files | sed "s|^|$name/|")" "$(tar -tzf "$archive")"

# The release's date as the changelog's latest entry gives it, read by date(1).
trailer=$(grep -m 1 '^ -- ' "$source/doc/changelog")
release=$(TZ=UTC date -d "${trailer##*>  }" '+%Y-%m-%d %H:%M')
check "every file owned by root and dated $release UTC" same_text "0/0 $release" \
  "$(TZ=UTC tar -tvzf "$archive" --numeric-owner | awk '{ print $2, $4, $5 }' | sort -u)"
check "no file writable but by its owner" same_text "" \
  "$(tar -tvzf "$archive" | awk 'substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w"')"
finish_checks
