#!/usr/bin/env bash
# End-to-end test of the built program: julian-demo runs at a fixed date on a
# real terminal (a detached 80 x 25 tmux pane), with its standard output there
# or redirected, and what it leaves behind is checked exactly: every cell of
# the screen with its colours, the cursor, the terminal's state after the run,
# the bytes of standard output, and the exit status; and today is the local
# date. The runs with no terminal, and those whose writes fail, are
# environments_test.sh's.
#
# Usage: end_to_end_test.sh PATH_TO_julian-demo
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when tmux is not installed, or when faketime is not and the checks
# of the fixed date's report were skipped.

set -u

# shellcheck source=tmux_helpers.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/tmux_helpers.sh" || exit 1
start_checks julian-e2e julian-demo -- "$@"
program=${executables[0]}

readonly kColumns=80
readonly kRows=25

# The local-date check needs a zone east of UTC; a POSIX rule stands in when
# the zone database is not installed.
if [[ -e /usr/share/zoneinfo/Asia/Tokyo ]]; then
  tokyo=Asia/Tokyo
else
  tokyo=JST-9
fi

# --- 1. The report on the terminal --------------------------------------------

report=report_2025_01_07
in_pane screen "$(on_date '2025-01-07 12:00:00' UTC)"
after_row=$(($(report_row_count $report) + 1))
expected_text $report $kColumns $kRows >"$work/expected.text"
expected_colours $report $kColumns $kRows $kColumns $kRows $after_row 1 >"$work/expected.colours"

# The report's text and colours are those of the fixed date; its eleven rows,
# and so where the cursor ends, are the same on every date.
check "terminal: the pane is 80 x 25" same_text "$kColumns x $kRows" "$(cat "$work/screen.size")"
dated check "terminal: report rows on a cleared 80 x 25 screen" same_file \
  "$work/expected.text" "$work/screen.text"
# The cursor's row is erased into the terminal's own colours, so that the
# cursor shows on it whatever the theme: the black screen stays above it.
dated check "terminal: colours of every cell, rows 1 to 25, columns 1 to 80, the cursor's row default" \
  same_file "$work/expected.colours" "$work/screen.colours"
check "terminal: cursor shown at row $after_row, column 1 (tmux: x y shown)" same_text \
  "$(cursor_words $after_row 1)" "$(cat "$work/screen.cursor")"
printf -v rest '%*s' $((kColumns - 5)) ''
check "terminal: text printed after the run, and the rest of its row, in the default colours" \
  same_text "AFTER|-----${rest// /-}" "$(picture_row $after_row "$work/screen.after")"
check "terminal: terminal modes as before the run" modes_kept screen
check "terminal: exit status" same_text 0 "$(cat "$work/screen.status")"

# --- 2. Standard output redirected, the terminal still cleared ----------------

expected_stream $report >"$work/expected.stream"
in_pane redirected "$(on_date '2025-01-07 12:00:00' UTC) >redirected.out"
expected_text report_none $kColumns $kRows >"$work/blank.text"
expected_colours report_none $kColumns $kRows $kColumns $kRows 1 1 >"$work/blank.colours"

dated check "redirected: standard output holds the report's lines, CR LF" same_file \
  "$work/expected.stream" "$work/redirected.out"
check "redirected: terminal cleared, marker gone" same_file "$work/blank.text" "$work/redirected.text"
check "redirected: terminal's cells blank in light grey on black, the cursor's row default" same_file \
  "$work/blank.colours" "$work/redirected.colours"
check "redirected: cursor shown at row 1, column 1 (tmux: x y shown)" same_text \
  "$(cursor_words 1 1)" "$(cat "$work/redirected.cursor")"
check "redirected: terminal modes as before the run" modes_kept redirected
check "redirected: exit status" same_text 0 "$(cat "$work/redirected.status")"

# --- 3. Today is the local date -----------------------------------------------

# 23:30 UTC on 7 January is already 8 January in Tokyo.
expected_stream report_2025_01_08 >"$work/expected-tokyo.stream"
no_terminal_on '2025-01-07 23:30:00' "$tokyo" "$program" >"$work/tokyo.out" 2>/dev/null
dated check "local date: 23:30 UTC on 7 January shows 01-08-2025 in TZ=$tokyo" same_file \
  "$work/expected-tokyo.stream" "$work/tokyo.out"

finish_checks
