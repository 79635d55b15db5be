#!/usr/bin/env bash
# The conventions that the terminals people use speak, on a real terminal (a
# detached tmux pane), and what each leaves on it: TERM=dumb gets the
# report's lines as a pipe gets them and not one escape sequence, NO_COLOR
# the same screen without colour, COLORTERM=truecolor or 24bit the PC's own
# colours as 24-bit colours, each over the next in that order; a redirected
# standard output still takes the report's lines. And a terminal that shrinks
# while the picture is on its way cuts the screen off instead of scrolling it.
#
# Usage: terminal_variables_test.sh PATH_TO_julian-demo
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when tmux is not installed, or when faketime is not and the checks
# of the fixed date's report were skipped.

# Command texts for the panes are written in single quotes on purpose: the
# pane's shell expands them. The checks' predicates are called indirectly.
# shellcheck disable=SC2016,SC2317

set -u

# shellcheck source=tmux_helpers.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/tmux_helpers.sh" || exit 1
start_checks julian-vars julian-demo -- "$@"
program=${executables[0]}

readonly kMoment='2025-01-07 12:00:00'
readonly kReportEnd=12  # the cursor's row after the report, column 1
report=report_2025_01_07
run=$(on_date "$kMoment" UTC)

expected_stream $report >"$work/expected.stream"
expected_text $report 80 25 >"$work/expected.text"
expected_colours $report 80 25 80 25 $kReportEnd 1 >"$work/theme.colours"
tr 'g.' 'G:' <"$work/theme.colours" >"$work/pc.colours"
expected_colours report_none 80 25 | tr . - >"$work/none.colours"
printf '%s\n' 0 '0;32;40' '0;37;40' >"$work/theme.renditions"
printf '%s\n' 0 '0;38;2;0;170;0;48;2;0;0;0' '0;38;2;170;170;170;48;2;0;0;0' >"$work/pc.renditions"
echo 0 >"$work/none.renditions"

# renditions FILE: the parameters of every distinct SGR sequence in FILE,
# sorted, one a line.
renditions() {
  perl -0777 -ne 'my %seen; $seen{$1} = 1 while /\e\[([0-9;:]*)m/g; print "$_\n" for sort keys %seen' "$1"
}

# plain_lines NAME: what the pane received is the report's lines and nothing
# else, the terminal having turned each line feed into CR LF on its way.
plain_lines() {
  perl -0777 -pe 's/\r\r\n/\r\n/g' "$work/$1.bytes" >"$work/$1.lines"
  same_file "$work/expected.stream" "$work/$1.lines"
}

# quiet_success NAME: status 0 and nothing on standard error.
quiet_success() { same_text "0 ''" "$(cat "$work/$1.status") '$(cat "$work/$1.err")'"; }

# --- 1. On the terminal -------------------------------------------------------
#
# One row per run: the pane's name, what the screen must show (plain: the
# report's lines at the top of the cleared pane, in its own colours; or the
# screen with none, theme or pc colours, legend in read_capture.pl), and the
# variables the run is given. Each pane is cleared first, so that plain lines
# start in its top-left corner.

#        pane            shows  variables
cases=(
  "dumb             plain  TERM=dumb"
  "dumb-over-both   plain  TERM=dumb NO_COLOR=1 COLORTERM=truecolor"
  "no-colour        none   NO_COLOR=1"
  "no-colour-over   none   COLORTERM=truecolor NO_COLOR=1"
  "empty-no-colour  theme  NO_COLOR="
  "truecolor        pc     COLORTERM=truecolor"
  "24bit            pc     COLORTERM=24bit"
  "other-colorterm  theme  COLORTERM=yes"
)

for entry in "${cases[@]}"; do
  read -r name shows variables <<<"$entry"
  label="on a terminal, $variables"
  pane_setup='printf "\033[0m\033[H\033[2J"' in_recorded_pane "$name" "env $variables $run 2>$name.err"

  dated check "$label: the report's text" same_file "$work/expected.text" "$work/$name.text"
  check "$label: cursor shown at row $kReportEnd, column 1 (tmux: x y shown)" same_text \
    "$(cursor_words $kReportEnd 1)" "$(cat "$work/$name.cursor")"
  if [[ $shows == plain ]]; then
    dated check "$label: the terminal got the report's lines, CR LF, and no escape" plain_lines "$name"
    check "$label: every cell in the terminal's own colours" same_file "$work/none.colours" \
      "$work/$name.colours"
  else
    check "$label: colours of every cell ($shows)" same_file "$work/$shows.colours" "$work/$name.colours"
    check "$label: its renditions ($shows)" same_text "$(cat "$work/$shows.renditions")" \
      "$(renditions "$work/$name.bytes")"
  fi
  check "$label: status 0, nothing on standard error" quiet_success "$name"
  check "$label: terminal usable after" usable "$name"
done

# --- 2. Standard output redirected --------------------------------------------

# A pane whose command writes nothing: what a run that leaves the terminal
# alone leaves.
in_pane untouched true
cat "$work/untouched".{text,colours,cursor} >"$work/untouched.all"

in_recorded_pane dumb-redirected "env TERM=dumb $run >dumb-redirected.out 2>dumb-redirected.err"
label="redirected, TERM=dumb"
dated check "$label: standard output holds the report's lines, CR LF" same_file \
  "$work/expected.stream" "$work/dumb-redirected.out"
check "$label: nothing sent to the terminal" same_text "" "$(cat -v "$work/dumb-redirected.bytes")"
cat "$work/dumb-redirected".{text,colours,cursor} >"$work/dumb-redirected.all"
check "$label: the terminal as it was" same_file "$work/untouched.all" "$work/dumb-redirected.all"
check "$label: status 0, nothing on standard error" quiet_success dumb-redirected

in_recorded_pane no-colour-redirected "env NO_COLOR=1 $run >no-colour-redirected.out 2>no-colour-redirected.err"
label="redirected, NO_COLOR=1"
dated check "$label: standard output holds the report's lines, CR LF" same_file \
  "$work/expected.stream" "$work/no-colour-redirected.out"
check "$label: the terminal cleared in its own colours" same_file "$work/none.colours" \
  "$work/no-colour-redirected.colours"
check "$label: status 0, nothing on standard error" quiet_success no-colour-redirected
check "$label: terminal usable after" usable no-colour-redirected

# --- 3. A terminal that shrinks before the picture arrives --------------------

# The size is read at 80 x 25; then the terminal's output is held (Ctrl-S)
# with the picture blocked in its write, the window shrinks to 60 x 20, and
# the picture goes through (Ctrl-Q). The cleared pane has nothing to push
# into the history when it shrinks, so any row found there was scrolled off
# by the picture.
date_words "$kMoment" UTC
printf -v command '%q ' "${date_words[@]}" perl "$dir/record_run.pl" shrink default "$program"
pane_setup='stty ixon -ixany; printf "\033[0m\033[H\033[2J"' pane_gate=1 \
  pane_start shrink 80 25 "$command 2>shrink.err"
wait_file "$work/shrink.ready"
tmux_ send-keys -t shrink C-s
touch "$work/shrink.run"
if wait_asleep shrink "$program"; then
  tmux_ resize-window -t shrink -x 60 -y 20
  echo "60 20" >"$work/shrink.dims"
else
  fail "shrinking: the picture's write never blocked"
fi
tmux_ send-keys -t shrink C-q
pane_finish shrink
label="80 x 25 shrunk to 60 x 20 before the picture arrived"
expected_text $report 80 25 60 20 >"$work/shrink.expected.text"
expected_colours $report 80 25 60 20 $kReportEnd 1 >"$work/shrink.expected.colours"
check "$label: the pane is 60 x 20" same_text "60 x 20" "$(cat "$work/shrink.size")"
check "$label: nothing scrolled off the top" same_text 0 "$(cat "$work/shrink.history")"
dated check "$label: the report's rows in place, cut at the edge" same_file \
  "$work/shrink.expected.text" "$work/shrink.text"
check "$label: colours of every cell" same_file "$work/shrink.expected.colours" "$work/shrink.colours"
check "$label: status 0, nothing on standard error" quiet_success shrink
check "$label: terminal usable after" usable shrink

finish_checks
