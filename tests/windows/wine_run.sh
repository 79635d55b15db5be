#!/bin/sh
# Runs a Windows program under Wine: the emulator through which CTest runs
# every test program of a build for Windows.
#
# Usage: wine_run.sh PROGRAM.exe [ARGUMENT...]
#
# The Wine prefix is WINEPREFIX when that is set, else wine-prefix in the
# build folder that holds the program. The prefix is made by the first run,
# once, however many start at the same moment: Wine's first start in a fresh
# prefix takes seconds to a minute, and two of them in one prefix at once
# would get in each other's way. Wine says nothing of its own (WINEDEBUG),
# and the prefix gets no .NET and no HTML engine, which no test needs.
set -eu

wine=$(command -v wine64 2>/dev/null || echo /usr/lib/wine/wine64)
if [ ! -x "$wine" ]; then
  echo "wine_run.sh: no wine64 (Debian package wine64)" >&2
  exit 127
fi
if [ -z "${WINEPREFIX:-}" ]; then
  # The nearest folder above the program that holds CMakeCache.txt.
  build=$(dirname -- "$(realpath -- "$1")")
  while [ ! -e "$build/CMakeCache.txt" ] && [ "$build" != / ]; do build=$(dirname -- "$build"); done
  WINEPREFIX=$build/wine-prefix
fi
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -e "$WINEPREFIX/.made" ]; then
  mkdir -p -- "$(dirname -- "$WINEPREFIX")"
  (
    flock 9
    if [ ! -e "$WINEPREFIX/.made" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 </dev/null
      : >"$WINEPREFIX/.made"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
