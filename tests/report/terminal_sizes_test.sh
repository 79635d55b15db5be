#!/usr/bin/env bash
# The report on terminals of every size: julian-demo runs at a fixed date in
# detached tmux panes of many sizes, and every cell of each pane, with its
# colours, is held against two expectations: the screen model run at the same
# size (julian-demo-model), and the report written out by hand below, so that
# a fault shared by the model and the terminal display is caught too.
#
# The program emulates the 80 x 25 PC screen, or another PC text mode where the
# terminal has exactly its size: 40 columns, or 43 or 50 rows. The screen
# stands in the terminal's top-left corner: the rest of a larger terminal is
# cleared in its default colours, and a smaller one shows the part that fits,
# with nothing wrapped or scrolled, and the cursor on a row that exists.
#
# Usage: terminal_sizes_test.sh PATH_TO_julian-demo PATH_TO_julian-demo-model
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when tmux is not installed, or when faketime is not and the checks
# of the fixed date's report were skipped.

# The report tables are called indirectly.
# shellcheck disable=SC2317

set -u

# shellcheck source=tmux_helpers.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/tmux_helpers.sh" || exit 1
start_checks julian-sizes julian-demo julian-demo-model -- "$@"
program=${executables[0]}
model=${executables[1]}

readonly kDate=2025-01-07

# The report of 7 January 2025 on a 40-column screen, where it follows the
# fitting rules: the 55-character title wraps after column 40, and an item
# that does not fit the rest of its row starts the next one ("Converted to
# Julian and Back", the rebuilt date, the weekday and the month). Row 7 ends in
# the two spaces of " >  ", and row 13 in the space after the 7.
report_2025_01_07_40() {
  cat <<'EOF'
|* * * GREGORIAN > JULIAN > GREGORIAN DEM|
|O PROGRAM * * *|
||
|  DOS Date of 01-07-2025|
| Converted to Julian and Back|
||
|          01-07-2025  >  45663  >  |
|01-07-2025|
||
|             Day of the week ..... |
|Tuesday|
||
|             Day of the Year ..... 7 |
||
|             Month of the Year ... |
|January|
EOF
}

# The terminal sizes, each with the PC screen it gets, and where the cursor
# must stand after the run: below the last row of the report, or on the last
# row of a terminal too short for that.
#
#   terminal   screen   cursor (row column)
sizes=(
  "80 25       80 25    12 1"  # the PC's own size
  "132 43      80 43    12 1"  # 43 rows: the 43-row mode, the rest cleared
  "80 43       80 43    12 1"
  "80 50       80 50    12 1"
  "200 60      80 25    12 1"  # no mode's size: 80 x 25, the rest cleared
  "80 24       80 25    12 1"  # one row short: the bottom row is not shown
  "40 25       40 25    17 1"  # the 40-column mode
  "79 25       80 25    12 1"  # one column short: 80 x 25, clipped, nothing wrapped
  "60 20       80 25    12 1"  # the title (55 columns) stands whole on row 1
  "20 8        80 25     8 1"  # the report's end lies below the terminal
)

for size in "${sizes[@]}"; do
  read -r columns rows width height cursor_row cursor_column <<<"$size"
  name="${columns}x$rows"
  table=report_2025_01_07
  ((width == 40)) && table=report_2025_01_07_40

  in_pane "$name" "$(on_date "$kDate 12:00:00" UTC) 2>$name.err" "$columns" "$rows"

  if "$model" "$columns" "$rows" "$kDate" >"$work/$name.model" 2>&1; then
    head -n "$rows" "$work/$name.model" >"$work/$name.model.text"
    sed -n "$((rows + 1)),$((2 * rows))p" "$work/$name.model" >"$work/$name.model.colours"
    model_cursor=$(tail -n 1 "$work/$name.model")
  else
    cp "$work/$name.model" "$work/$name.model.text"
    : >"$work/$name.model.colours"
    model_cursor="model failed"
  fi
  expected_text $table "$width" "$height" "$columns" "$rows" >"$work/$name.hand.text"
  expected_colours $table "$width" "$height" "$columns" "$rows" "$cursor_row" "$cursor_column" \
    >"$work/$name.hand.colours"
  # Characters and colours, one file each way, so that a diff shows which.
  cat "$work/$name.text" "$work/$name.colours" >"$work/$name.cells"
  cat "$work/$name.model.text" "$work/$name.model.colours" >"$work/$name.model.cells"
  cat "$work/$name.hand.text" "$work/$name.hand.colours" >"$work/$name.hand.cells"

  # The model is given the date; the program reads it. The 80-column report
  # has the same rows on every date, so only in the 40-column mode, where
  # items wrap by their length, does the cursor's row depend on it.
  cursor_check=(check)
  ((width == 40)) && cursor_check=(dated check)
  label="$columns x $rows terminal, $width x $height screen"
  check "$label: the pane is $columns x $rows" same_text "$columns x $rows" "$(cat "$work/$name.size")"
  dated check "$label: every cell as the model says (characters, then colours)" same_file \
    "$work/$name.model.cells" "$work/$name.cells"
  dated check "$label: every cell as the report written out by hand" same_file \
    "$work/$name.hand.cells" "$work/$name.cells"
  check "$label: the model's cursor is row $cursor_row, column $cursor_column" same_text \
    "cursor $cursor_row $cursor_column" "$model_cursor"
  "${cursor_check[@]}" \
    "$label: cursor shown at row $cursor_row, column $cursor_column (tmux: x y shown)" same_text \
    "$(cursor_words "$cursor_row" "$cursor_column")" "$(cat "$work/$name.cursor")"
  check "$label: nothing scrolled off the top" same_text 0 "$(cat "$work/$name.history")"
  check "$label: after the run, text at the cursor in default colours, cursor shown, modes unchanged" usable "$name"
  check "$label: exit status 0, nothing on standard error" same_text "0 ''" \
    "$(cat "$work/$name.status") '$(cat "$work/$name.err")'"
done

finish_checks
