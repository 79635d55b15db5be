#!/usr/bin/env bash
# The release's Windows zip as a user of Windows gets it: unpacked, one
# folder with julian-demo.exe, README.md and LICENSE, and the program run
# from it alone under Wine, with no terminal: status 0, nothing on standard
# error, and the report of the x86-64 program run beside it, byte for byte,
# CR LF and all (the one run just before it or just after, in case the day
# changed in between).
#
# Usage: release_zip_test.sh ZIP REFERENCE WINE_PREFIX
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is missing.
set -u
if (($# != 3)); then
  echo "usage: release_zip_test.sh ZIP REFERENCE WINE_PREFIX" >&2
  exit 2
fi
zip=$(realpath -- "$1") reference=$2
WINEPREFIX=$(realpath -m -- "$3")
export WINEPREFIX
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=../checks.sh
. "$here/../checks.sh" || exit 1
need cmake cmake setsid util-linux timeout coreutils
if ! command -v wine64 >/dev/null && [[ ! -x /usr/lib/wine/wine64 ]]; then
  echo "skipped: no wine64 (Debian package wine64)"
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf -- "$work"' EXIT

folder=$(basename -- "$zip" .zip)
(cd "$work" && cmake -E tar xf "$zip")
check "it holds $folder/ with julian-demo.exe, README.md and LICENSE, nothing else" same_text \
  "$(printf '%s\n' "$folder/LICENSE" "$folder/README.md" "$folder/julian-demo.exe")" \
  "$(cd "$work" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"

setsid -w "$reference" </dev/null >"$work/before" 2>&1
setsid -w timeout -k 5 120 "$here/../windows/wine_run.sh" "$work/$folder/julian-demo.exe" \
  </dev/null >"$work/report" 2>"$work/err"
status=$?
setsid -w "$reference" </dev/null >"$work/after" 2>&1
check "under Wine: status 0, nothing on standard error" same_text "0 ''" "$status '$(cat "$work/err")'"
# as_reference: the report is the x86-64 program's, run before or after it.
# shellcheck disable=SC2317  # called through check
as_reference() {
  cmp -s "$work/before" "$work/report" || cmp -s "$work/after" "$work/report" ||
    same_file "$work/after" "$work/report"
}
check "its report is the x86-64 program's, byte for byte" as_reference
finish_checks
