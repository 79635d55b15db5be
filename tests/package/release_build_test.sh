#!/usr/bin/env bash
# The release archive builds and tests from its own unpacked tree, outside
# any git checkout, as a packager builds it: a plain configure with the tests
# on, the program, and the tests that show the tree whole (every source file
# CMake names is there, or the configure stops; the calendar's unit tests;
# the program end to end).
#
# Usage: release_build_test.sh ARCHIVE [C++_COMPILER]
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is missing.
set -u
archive=${1:?usage: release_build_test.sh ARCHIVE [C++_COMPILER]}
compiler=()
[[ -n ${2:-} ]] && compiler=("-DCMAKE_CXX_COMPILER=$2")
# shellcheck source=../checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1
need cmake cmake ctest cmake ninja ninja-build tar tar git git

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$archive" -C "$work"
tree=$(echo "$work"/julian-demo-*)
# Called through check.
# shellcheck disable=SC2317
outside_checkouts() { ! git -C "$1" rev-parse --git-dir 2>&1; }
check "unpacked outside any git checkout" outside_checkouts "$tree"

build=$tree/build
if ! cmake -S "$tree" -B "$build" -G Ninja -DBUILD_TESTING=ON "${compiler[@]}" >"$work/configure.log" 2>&1; then
  fail "a plain configure with the tests on" "$(cat "$work/configure.log")"
  finish_checks
fi
pass "a plain configure with the tests on"
check "with no build type given, it builds Release and says so" \
  grep -q '^-- No build type given: building Release' "$work/configure.log"
check "the program and the calendar's unit tests build" \
  cmake --build "$build" --target julian-demo calendar_tests
check "the calendar's unit tests and the end-to-end run pass" \
  ctest --test-dir "$build" --no-tests=error --output-on-failure \
  -R '^((ConversionsTest|ItemReaderTest|CalendarTablesTest)\..*|end_to_end)$'
finish_checks
