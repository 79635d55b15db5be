#!/usr/bin/env bash
# The Windows .zip made from a build folder: `cpack` there makes
# julian-demo-<version>-win64.zip with julian-demo.exe, README.md and LICENSE
# in one folder, and the program taken out of it runs alone under Wine.
#
# Usage: package_test.sh BUILD_FOLDER
set -u
build=$(realpath -- "${1:?usage: package_test.sh BUILD_FOLDER}")
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=../checks.sh
. "$here/../checks.sh" || exit 1
need cpack cmake setsid util-linux timeout coreutils
work=$(mktemp -d) || exit 1
trap 'rm -rf -- "$work"' EXIT

(cd "$build" && cpack -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { fail "cpack -G ZIP makes a package" "$(cat "$work/cpack.log")"; finish_checks; }
zips=("$work"/out/julian-demo-*-win64.zip)
check "one .zip, named julian-demo-<version>-win64.zip" test -f "${zips[0]}" -a ${#zips[@]} -eq 1
folder=$(basename -- "${zips[0]}" .zip)
(cd "$work" && cmake -E tar xf "${zips[0]}")
(cd "$work" && find "$folder" -type f | sort) >"$work/contents"
printf '%s\n' "$folder/LICENSE" "$folder/README.md" "$folder/julian-demo.exe" >"$work/expected"
check "it holds julian-demo.exe, README.md and LICENSE, nothing else" same_file "$work/expected" \
  "$work/contents"
check "the program from the .zip is stripped: smaller than the built one" \
  test "$(stat -c %s "$work/$folder/julian-demo.exe")" -lt "$(stat -c %s "$build/julian-demo.exe")"

# Alone in its folder, with no DLL of the toolchain's anywhere near.
WINEPREFIX=${WINEPREFIX:-$build/wine-prefix} setsid -w timeout -k 5 120 \
  "$here/wine_run.sh" "$work/$folder/julian-demo.exe" </dev/null >"$work/report" 2>"$work/err"
check "the program from the .zip runs alone: status 0, nothing on standard error" test $? -eq 0 \
  -a ! -s "$work/err"
check "its first line is the report's title, ending in CR LF" \
  test "$(head -n 1 "$work/report")" == $'* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *\r'
finish_checks
