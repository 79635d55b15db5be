#!/usr/bin/env bash
# The Windows build's error line on a system in another language, under Wine:
# Windows' own text for the cause, Russian here, reaches the console as the
# text it is, and a file as UTF-8.
#
# Usage: wine_error_text_test.sh julian-demo.exe
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is not installed.
#
# Wine speaks the language of the C library's locale that LANG names; the
# test makes ru_RU.UTF-8 in its own folder (localedef, LOCPATH), so that
# nothing is installed for it. Wine's Russian for an invalid handle is
# "Неверный дескриптор"; the program meets one when its standard output is
# closed. Written as bytes to the console, the line would show in the
# console's code page instead: "═хтхЁэ√щ фхёъЁшяЄюЁ".

set -u

here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=../report/tmux_helpers.sh
. "$here/../report/tmux_helpers.sh" || exit 1
start_checks julian-wine-text julian-demo.exe -- "$@"
program=${executables[0]}
if [[ ! -e /usr/share/i18n/locales/ru_RU ]] || ! command -v localedef >/dev/null; then
  echo "skipped: package locales is missing (no ru_RU locale to make)"
  exit 77
fi

wine=$here/wine_run.sh
# Wine's first start in a fresh prefix takes up to a minute on a small
# machine; a run with its server up, a second or two.
readonly kWineSeconds=120
build=$(dirname -- "$program")
while [[ ! -e $build/CMakeCache.txt && $build != / ]]; do build=$(dirname -- "$build"); done
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix}

mkdir -p "$work/locales"
if ! localedef -i ru_RU -f UTF-8 "$work/locales/ru_RU.UTF-8" >"$work/localedef.out" 2>&1; then
  fail "localedef made no ru_RU.UTF-8: $(cat "$work/localedef.out")"
  finish_checks
fi
# Given to Wine only: the script's own shell stays in its locale.
russian=(env -u LANGUAGE LOCPATH="$work/locales" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8)

readonly kExpected='julian-demo: cannot write to standard output: Неверный дескриптор'

# No terminal anywhere, so Wine makes no console: standard error is a file.
setsid -w timeout -k 5 "$kWineSeconds" "${russian[@]}" "$wine" "$program" >&- 2>"$work/file.err" \
  </dev/null
status=$?
printf '%s\n' "$kExpected" >"$work/expected.err"
check "to a file: status 2" same_text 2 "$status"
check "to a file: Windows' Russian text in UTF-8, one line" same_file "$work/expected.err" "$work/file.err"

# Standard error on the pane: Wine's console there shows what it is given.
# The run clears the console and leaves the cursor at its top, where the
# line then stands.
pane_start console 80 25 "$(printf '%q ' "${russian[@]}" "$wine" "$program") >&-"
deadline=$((SECONDS + kWineSeconds))
while ((SECONDS < deadline)); do
  title=$(tmux_ display-message -p -t console '#{pane_title}' 2>/dev/null) || break
  [[ $title == status* ]] && break
  sleep 0.1
done
pane_finish console
check "on the console: status 2" same_text 2 "$(cat "$work/console.status")"
check "on the console: the line in Russian, on row 1" same_text "$kExpected" \
  "$(head -n 1 "$work/console.text")"

finish_checks
