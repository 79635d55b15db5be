#!/usr/bin/env bash
# End-to-end test of the Windows build under Wine: julian-demo.exe's report
# redirected, byte for byte, at fixed dates; its write failures and a fatal
# error with their messages and statuses; and the screen in an 80 x 25 tmux
# pane, with the console left as it was.
#
# Usage: wine_end_to_end_test.sh julian-demo.exe julian-demo-faults.exe
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is not installed, or when faketime is not and
# the checks of the fixed date's report were skipped.
#
# Where Wine is not Windows, and what each check holds to:
# - Wine's console does not interpret escape sequences: it keeps them as
#   characters and passes them on to the Unix terminal in rows of 80, with a
#   line break between rows, which breaks a whole screen's picture up. The
#   program finds that out and draws through the cell API, which Wine does
#   draw on the terminal: the pane shows julian-demo.exe as shipped. (The
#   escape picture itself is checked in tests/windows/console_test.cpp.)
# - Wine draws the cell API's cells from the top-left corner of the terminal
#   wherever the terminal's cursor stood, so the pane's cursor is put there
#   before each run; and it shows the PC's light grey on black (attribute 7)
#   and the black background in the terminal's default colours. The colour
#   map reads them so (read_capture.pl --wine): "g" green text, "-" the
#   terminal's defaults.
# - Wine binds its console to the Unix terminal only when standard output or
#   standard error is that terminal, so a redirected run keeps standard error
#   on the pane; with both redirected there is no console, as on Linux with
#   no terminal at all.
# - Wine's error texts are its own: "Invalid handle" where Windows says "The
#   handle is invalid".
# - faketime reaches Wine's clock. It also shifts the times that stat()
#   reports, which makes Wine rebuild its prefix at every run: NO_FAKE_STAT,
#   set for every run, keeps the files' times true.

set -u

if [[ $# -ne 2 ]]; then
  echo "usage: $0 julian-demo.exe julian-demo-faults.exe" >&2
  exit 2
fi
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=../report/tmux_helpers.sh
. "$here/../report/tmux_helpers.sh" || exit 1
program=$(executable_argument "$1") || exit 1
faults=$(executable_argument "$2") || exit 1
start_checks julian-wine

wine=$here/wine_run.sh
# Wine's first start in a fresh prefix takes up to a minute on a small
# machine; a run with its server up, a second or two.
readonly kWineSeconds=120
readonly kMoment='2025-01-07 12:00:00'

# The pane's shell and every run see the same prefix.
build=$(dirname -- "$program")
while [[ ! -e $build/CMakeCache.txt && $build != / ]]; do build=$(dirname -- "$build"); done
export WINEPREFIX=${WINEPREFIX:-$build/wine-prefix} NO_FAKE_STAT=1

# at MOMENT ZONE: the words, for a pane, that run a command at that moment
# (UTC) in that time zone.
at() {
  date_words "$1" "$2"
  printf '%q ' "${date_words[@]}"
}

# Unseen: no terminal anywhere, so Wine makes no console for the program.
unseen() { setsid -w timeout -k 5 "$kWineSeconds" "$@" </dev/null; }

# unseen_on MOMENT ZONE COMMAND...: unseen, at that moment (UTC) in that zone.
unseen_on() {
  date_words "$1" "$2"
  unseen "${date_words[@]}" "${@:3}"
}

# The prefix is made, and Wine's server started, before anything is timed.
unseen "$wine" "$program" >/dev/null 2>"$work/first.err"
check "first run: status 0" same_text 0 $?

# --- 1. The report redirected: the Linux build's bytes ------------------------

# The same tables as the Linux end-to-end test's, which holds the Linux
# program to them.
expected_stream report_2025_01_07 >"$work/expected.stream"
unseen_on "$kMoment" UTC "$wine" "$program" >"$work/file.out" 2>"$work/file.err"
status=$?
dated check "redirected at $kMoment UTC: the Linux build's bytes, CR LF exactly" same_file \
  "$work/expected.stream" "$work/file.out"
check "redirected: status 0, nothing on standard error" same_text "0 " "$status $(cat "$work/file.err")"

# 23:30 UTC on 7 January is already 8 January in Tokyo: the date is Windows'
# local time, which Wine takes from the zone.
expected_stream report_2025_01_08 >"$work/expected-tokyo.stream"
unseen_on '2025-01-07 23:30:00' Asia/Tokyo "$wine" "$program" >"$work/tokyo.out" 2>/dev/null
dated check "local date: 23:30 UTC on 7 January shows 01-08-2025 in Tokyo" same_file \
  "$work/expected-tokyo.stream" "$work/tokyo.out"

# --- 2. Write failures and fatal errors ---------------------------------------

unseen "$wine" "$program" >&- 2>"$work/closed.err"
status=$?
check "standard output closed: status 2 and Wine's text for the invalid handle" same_text \
  "2 julian-demo: cannot write to standard output: Invalid handle" \
  "$status $(cat "$work/closed.err")"

# NUL is a device, not the console: the report goes there, and that succeeds.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
unseen "$wine" cmd /c "$(windows_path "$program") > NUL" >"$work/nul.out" 2>"$work/nul.err"
status=$?
check "standard output NUL (through cmd): status 0, nothing written anywhere" same_text "0  " \
  "$status $(cat "$work/nul.out") $(cat "$work/nul.err")"

unseen_on "$kMoment" UTC "$wine" "$faults" overflow >"$work/overflow.out" 2>"$work/overflow.err"
status=$?
{ report_rows report_2025_01_07 | head -n 4 | sed 's/$/\r/'; printf '          '; } \
  >"$work/overflow.expected"
dated check "overflow redirected: standard output holds what was printed before the fault" same_file \
  "$work/overflow.expected" "$work/overflow.out"
check "overflow redirected: status 1 and one line" same_text "1 julian-demo: error 6: Overflow 1" \
  "$status $(cat "$work/overflow.err") $(wc -l <"$work/overflow.err")"

# An exception that nothing catches: the program's terminate handler, one
# line, then abort, which ends a Windows program with status 3.
unseen "$wine" "$faults" uncaught >/dev/null 2>"$work/uncaught.err"
status=$?
check "an uncaught exception: status 3 (abort) and one line" same_text \
  "3 julian-demo: internal error: terminated 1" \
  "$status $(cat "$work/uncaught.err") $(wc -l <"$work/uncaught.err")"

# --- 3. The screen in a tmux pane ---------------------------------------------

# wine_pane NAME COMMAND: runs COMMAND in a fresh 80 x 25 pane whose cursor
# was put in the top-left corner, and notes what it left (pane_finish),
# waiting as long as Wine may need.
wine_pane() {
  pane_setup='printf "\033[H"' pane_start "$1" 80 25 "$2"
  local deadline=$((SECONDS + kWineSeconds)) title
  while ((SECONDS < deadline)); do
    title=$(tmux_ display-message -p -t "$1" '#{pane_title}' 2>/dev/null) || break
    [[ $title == status* ]] && break
    sleep 0.1
  done
  pane_finish "$1"
  picture --wine "$work/$1.capture" /dev/null "$work/$1.wine-colours" 80 25
}

report=report_2025_01_07
wine_pane screen "$(at "$kMoment" UTC)$(printf %q "$wine") $(printf %q "$program") 2>screen.err"
expected_text $report 80 25 >"$work/expected.text"
expected_colours $report 80 25 | tr . - >"$work/expected.wine-colours"
after_row=$(($(report_row_count $report) + 1))
dated check "terminal: every row of the report on a cleared 80 x 25 screen" same_file \
  "$work/expected.text" "$work/screen.text"
dated check "terminal: the report green on black, the blanks in the console's colours (Wine's legend)" same_file \
  "$work/expected.wine-colours" "$work/screen.wine-colours"
check "terminal: cursor shown at row $after_row, column 1 (tmux: x y shown)" same_text \
  "$(cursor_words $after_row 1)" "$(cat "$work/screen.cursor")"
check "terminal: status 0, nothing on standard error" same_text "0 " \
  "$(cat "$work/screen.status") $(cat "$work/screen.err")"
check "terminal: the console left in its colours, cursor shown, modes unchanged" usable screen

expected_stream $report >"$work/expected.stream"
wine_pane redirected \
  "$(at "$kMoment" UTC)$(printf %q "$wine") $(printf %q "$program") >redirected.out"
expected_text report_none 80 25 >"$work/blank.text"
dated check "redirected, standard error on the terminal: the file holds the Linux build's bytes" same_file \
  "$work/expected.stream" "$work/redirected.out"
check "redirected: the console cleared, marker gone" same_file "$work/blank.text" "$work/redirected.text"
check "redirected: cursor shown at row 1, column 1 (tmux: x y shown)" same_text \
  "$(cursor_words 1 1)" "$(cat "$work/redirected.cursor")"
check "redirected: status 0" same_text 0 "$(cat "$work/redirected.status")"
check "redirected: the console left in its colours, cursor shown, modes unchanged" usable redirected

# The report cannot go out: the console is cleared all the same, and the
# message stands whole on its first row, where the cursor was left.
wine_pane full "$(printf %q "$wine") $(printf %q "$program") >/dev/full"
{ echo 'julian-demo: cannot write to standard output: Disk full'; tail -n +2 "$work/blank.text"; } \
  >"$work/full.expected"
check "standard output full: the console cleared, then the one line on row 1" same_file \
  "$work/full.expected" "$work/full.text"
check "standard output full: status 2" same_text 2 "$(cat "$work/full.status")"

finish_checks
