#!/usr/bin/env bash
# End-to-end test of the built program: julian-demo runs at a fixed date on a
# real terminal (a detached 80 x 25 tmux pane) and with no terminal at all,
# and what it leaves behind is checked exactly: every cell of the screen with
# its colours, the cursor, the terminal's state after the run, the bytes of
# standard output and standard error, and the exit status.
#
# Usage: end_to_end_test.sh PATH_TO_julian-demo
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is not installed.

# The report tables, the cleanup trap and the picture helpers are called
# indirectly.
# shellcheck disable=SC2317

set -u

readonly kColumns=80
readonly kRows=25
# A run that takes longer than this counts as hung and is ended.
readonly kRunSeconds=4

# --- The expected report ------------------------------------------------------
#
# One table per date: the report's rows from row 1 down to the last row it
# writes, each between bars so that leading and trailing spaces stay visible.
# On the screen every character between the bars is green on black; every
# other cell of the 80 x 25 screen is a blank in light grey on black, and the
# cursor ends on the row below the table. On standard output each row is one
# line ending in CR LF.

report_2025_01_07() {
  cat <<'EOF'
|* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *|
||
|  DOS Date of 01-07-2025 Converted to Julian and Back|
||
|          01-07-2025  >  45663  >  01-07-2025|
||
|             Day of the week ..... Tuesday|
||
|             Day of the Year ..... 7 |
||
|             Month of the Year ... January|
EOF
}

report_2025_01_08() {
  cat <<'EOF'
|* * * GREGORIAN > JULIAN > GREGORIAN DEMO PROGRAM * * *|
||
|  DOS Date of 01-08-2025 Converted to Julian and Back|
||
|          01-08-2025  >  45664  >  01-08-2025|
||
|             Day of the week ..... Wednesday|
||
|             Day of the Year ..... 8 |
||
|             Month of the Year ... January|
EOF
}

# The screen when standard output takes the report: nothing but the clear.
report_none() { :; }

# --- Tools --------------------------------------------------------------------

if [[ $# -ne 1 ]]; then
  echo "usage: $0 PATH_TO_julian-demo" >&2
  exit 2
fi
prog=$(realpath -- "$1" 2>/dev/null) || prog=$1
if [[ ! -x $prog || -d $prog ]]; then
  echo "FAIL program: $1 is not an executable file"
  exit 1
fi

for tool in tmux:tmux faketime:faketime perl:perl-base setsid:util-linux timeout:coreutils; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "skipped: package ${tool#*:} is missing (no ${tool%%:*} command)"
    exit 77
  fi
done

# Nothing here reads standard input, and nothing must reach the caller's
# terminal through it.
exec </dev/null
unset TMUX TMUX_PANE

work=$(mktemp -d "${TMPDIR:-/tmp}/julian-e2e.XXXXXX") || exit 1
socket="$work/tmux.sock"

tmux_() { tmux -S "$socket" -f /dev/null "$@"; }

cleanup() {
  # Ending the server hangs up every pane, which ends what runs in them.
  tmux_ kill-server >/dev/null 2>&1
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The local-date check needs a zone east of UTC; a POSIX rule stands in when
# the zone database is not installed.
if [[ -e /usr/share/zoneinfo/Asia/Tokyo ]]; then
  tokyo=Asia/Tokyo
else
  tokyo=JST-9
fi

# --- Reporting ----------------------------------------------------------------

failures=0

pass() { echo "ok   $1"; }

fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

# check NAME EXPECTED_FILE ACTUAL_FILE: the files must be equal byte for byte.
check() {
  if cmp -s -- "$2" "$3"; then
    pass "$1"
  else
    fail "$1"
    if LC_ALL=C grep -q $'\r' -- "$2" "$3" 2>/dev/null; then
      # Byte streams: show the control bytes.
      diff -u --label expected --label actual <(cat -A -- "$2") <(cat -A -- "$3") | head -n 20 | sed 's/^/       /'
    else
      diff -u --label expected --label actual -- "$2" "$3" | head -n 20 | sed 's/^/       /'
    fi
  fi
}

# check_value NAME EXPECTED ACTUAL
check_value() {
  if [[ $2 == "$3" ]]; then
    pass "$1"
  else
    fail "$1"
    echo "       expected: $2"
    echo "       actual:   $3"
  fi
}

# --- Expected pictures and bytes from a report table --------------------------

# The table's rows without their bars.
report_rows() {
  local row
  "$1" | while IFS= read -r row; do
    row=${row#|}
    printf '%s\n' "${row%|}"
  done
}

report_row_count() { "$1" | wc -l; }

# The screen's characters, one line per row, trailing blanks dropped.
expected_text() {
  local count row
  count=$(report_row_count "$1")
  report_rows "$1" | sed 's/ *$//'
  for ((row = count + 1; row <= kRows; row++)); do echo; done
}

# The screen's colours, one letter per cell (see the picture's legend below):
# the report's characters green, every other cell light grey.
expected_colours() {
  local row count green grey
  count=$(report_row_count "$1")
  printf -v grey '%*s' "$kColumns" ''
  grey=${grey// /.}
  report_rows "$1" | while IFS= read -r row; do
    printf -v green '%*s' "${#row}" ''
    printf '%s%s\n' "${green// /g}" "${grey:${#row}}"
  done
  for ((row = count + 1; row <= kRows; row++)); do echo "$grey"; done
}

expected_stream() { report_rows "$1" | sed 's/$/\r/'; }

# --- Reading the screen -------------------------------------------------------

# picture CAPTURE TEXT_OUT COLOURS_OUT: turns `tmux capture-pane -p -e -N`
# output into the screen's characters and a map of their colours.
#
# The capture is the pane's rows, with SGR sequences wherever the cell
# attributes change; the pen carries over from one row to the next. Cells that
# were only erased, never written, do not appear in it and count as the
# terminal's default colours. Legend of the colour map:
#   g  green on black (SGR 32 on 40)
#   .  light grey on black (SGR 37 on 40)
#   -  the terminal's default colours
#   ?  anything else: another colour, or bold, blink, reverse and the like
picture() {
  perl -CS -e '
    use strict;
    use warnings;
    my ($capture, $text_out, $colours_out, $columns, $rows) = @ARGV;
    open my $in, "<:encoding(UTF-8)", $capture or die "$capture: $!\n";
    my ($fg, $bg, %attr) = ("default", "default");
    # 38;5;n and 48;5;n with n below 16 are the basic colours by another name.
    sub extended {
      my ($params) = @_;
      my $kind = shift @$params // "";
      if ($kind eq "5") { my $n = shift @$params // 0; return $n < 16 ? $n : "other"; }
      if ($kind eq "2") { splice @$params, 0, 3; }
      return "other";
    }
    sub sgr {
      my @params = split /;/, $_[0], -1;
      @params = ("0") unless @params;
      while (@params) {
        my ($p) = split /:/, shift(@params);
        $p = 0 if $p eq "";
        if ($p == 0) { ($fg, $bg, %attr) = ("default", "default"); }
        elsif ($p >= 1 && $p <= 9) { $attr{$p} = 1; }
        elsif ($p == 21) { delete $attr{4}; }
        elsif ($p == 22) { delete @attr{1, 2}; }
        elsif ($p == 25) { delete @attr{5, 6}; }
        elsif ($p >= 23 && $p <= 29) { delete $attr{$p - 20}; }
        elsif ($p >= 30 && $p <= 37) { $fg = $p - 30; }
        elsif ($p == 38) { $fg = extended(\@params); }
        elsif ($p == 39) { $fg = "default"; }
        elsif ($p >= 40 && $p <= 47) { $bg = $p - 40; }
        elsif ($p == 48) { $bg = extended(\@params); }
        elsif ($p == 49) { $bg = "default"; }
        elsif ($p >= 90 && $p <= 97) { $fg = $p - 90 + 8; }
        elsif ($p >= 100 && $p <= 107) { $bg = $p - 100 + 8; }
        else { $attr{$p} = 1; }
      }
    }
    sub letter {
      return "?" if %attr;
      return "g" if $fg eq "2" && $bg eq "0";
      return "." if $fg eq "7" && $bg eq "0";
      return "-" if $fg eq "default" && $bg eq "default";
      return "?";
    }
    my (@text, @colours);
    while (my $line = <$in>) {
      chomp $line;
      my ($text, $colours) = ("", "");
      while (length $line) {
        if ($line =~ s/^\e\[([0-9;:]*)m//) { sgr($1); }
        elsif ($line =~ s/^\e\[[0-9;:<=>?]*[ -\/]*[\@-~]//) { }
        elsif ($line =~ s/^\e\][^\a\e]*(?:\a|\e\\)//) { }
        else { $line =~ s/^(.)//s; $text .= $1; $colours .= letter(); }
      }
      $text =~ s/ +$//;
      $colours .= "-" x ($columns - length $colours) if length $colours < $columns;
      push @text, $text;
      push @colours, $colours;
    }
    while (@text < $rows) { push @text, ""; push @colours, "-" x $columns; }
    open my $t, ">", $text_out or die "$text_out: $!\n";
    open my $c, ">", $colours_out or die "$colours_out: $!\n";
    print $t map { "$_\n" } @text;
    print $c map { "$_\n" } @colours;
  ' "$1" "$2" "$3" "$kColumns" "$kRows"
}

# --- Running in a tmux pane ---------------------------------------------------

# wait_title SESSION PATTERN: waits until the pane's title matches the
# pattern. The pane's shell sets the title after each step, and tmux handles a
# pane's output in order, so by then everything written before it is on the
# pane. Prints the title; fails after kRunSeconds or when the session is gone.
wait_title() {
  local title deadline=$((${EPOCHREALTIME/[.,]/} + kRunSeconds * 1000000))
  while ((${EPOCHREALTIME/[.,]/} < deadline)); do
    title=$(tmux_ display-message -p -t "$1" '#{pane_title}' 2>/dev/null) || break
    # shellcheck disable=SC2053  # PATTERN is a glob on purpose.
    if [[ $title == $2 ]]; then
      printf '%s\n' "$title"
      return 0
    fi
    sleep 0.02
  done
  printf 'no "%s" (pane title: %s)\n' "$2" "${title:-none}"
  return 1
}

# in_pane NAME COMMAND: runs the shell COMMAND in a fresh 80 x 25 pane whose
# every row first holds marker text, with the cursor left mid-screen. Leaves
#   NAME.status  the command's exit status
#   NAME.capture, NAME.cursor  the pane and its cursor right after it
#   NAME.modes.before, NAME.modes.after  the terminal's modes around it
#   NAME.after   the pane once "AFTER" has been printed after it
in_pane() {
  local name=$1 script="$work/$1.pane.sh"
  cat >"$script" <<EOF
cd $(printf %q "$work") || exit 1
title() { printf '\\033]2;%s\\033\\\\' "\$1"; }
row=1
while [ \$row -le $kRows ]; do
  printf '\\033[%d;1H\\033[1;31mMARKER %02d written before the run, to be cleared' \$row \$row
  row=\$((row + 1))
done
printf '\\033[0m\\033[12;30H'
stty -g >$name.modes.before
$2
title "status \$?"
stty -g >$name.modes.after
while [ ! -e $name.go ]; do sleep 0.02; done
printf AFTER
title after
exec sleep 30
EOF
  tmux_ start-server \; set -g status off \; set -g default-terminal screen \; \
    new-session -d -s "$name" -x "$kColumns" -y "$kRows" "exec bash $(printf %q "$script")"
  local title ended=true
  title=$(wait_title "$name" 'status *') || ended=false
  printf '%s\n' "${title#status }" >"$work/$name.status"
  tmux_ display-message -p -t "$name" '#{cursor_x} #{cursor_y} #{cursor_flag}' >"$work/$name.cursor" 2>&1
  tmux_ capture-pane -p -e -N -t "$name" >"$work/$name.capture" 2>/dev/null
  tmux_ display-message -p -t "$name" '#{pane_width} x #{pane_height}' >"$work/$name.size" 2>&1
  touch "$work/$name.go"
  # A run that never ended leaves nothing more to wait for.
  $ended && wait_title "$name" after >/dev/null
  tmux_ capture-pane -p -e -N -t "$name" >"$work/$name.after.capture" 2>/dev/null
  tmux_ kill-session -t "$name" >/dev/null 2>&1
  picture "$work/$name.capture" "$work/$name.text" "$work/$name.colours"
  picture "$work/$name.after.capture" "$work/$name.after.text" "$work/$name.after.colours"
}

# cursor_words ROW COLUMN: the cursor as tmux reports it, shown, 0-based.
cursor_words() { echo "$(($2 - 1)) $(($1 - 1)) 1"; }

# picture_row ROW PICTURE: one row of a picture, characters and colours
# side by side.
picture_row() {
  printf '%s|%s\n' "$(sed -n "${1}p" "$2.text")" "$(sed -n "${1}p" "$2.colours")"
}

# check_modes NAME CHECK: the pane's terminal modes are as before the run.
check_modes() {
  if cmp -s -- "$work/$1.modes.before" "$work/$1.modes.after"; then
    pass "$2"
  else
    fail "$2"
    echo "       before: $(cat -- "$work/$1.modes.before" 2>/dev/null)"
    echo "       after:  $(cat -- "$work/$1.modes.after" 2>/dev/null)"
  fi
}

# Runs the program at the given moment (UTC) with the given time zone.
on_date() { printf '%q ' env TZ=UTC faketime "$1" env TZ="$2" "$prog"; }

# --- 1. The report on the terminal --------------------------------------------

report=report_2025_01_07
in_pane screen "$(on_date '2025-01-07 12:00:00' UTC)"
expected_text $report >"$work/expected.text"
expected_colours $report >"$work/expected.colours"
after_row=$(($(report_row_count $report) + 1))

check_value "terminal: the pane is 80 x 25" "$kColumns x $kRows" "$(cat "$work/screen.size")"
check "terminal: report rows on a cleared 80 x 25 screen" "$work/expected.text" "$work/screen.text"
check "terminal: colours of every cell, rows 1 to 25, columns 1 to 80" \
  "$work/expected.colours" "$work/screen.colours"
check_value "terminal: cursor shown at row $after_row, column 1 (tmux: x y shown)" \
  "$(cursor_words $after_row 1)" "$(cat "$work/screen.cursor")"
printf -v rest '%*s' $((kColumns - 5)) ''
check_value "terminal: text printed after the run has the default colours" \
  "AFTER|-----${rest// /.}" "$(picture_row $after_row "$work/screen.after")"
check_modes screen "terminal: terminal modes as before the run"
check_value "terminal: exit status" 0 "$(cat "$work/screen.status")"

# --- 2. Standard output redirected, the terminal still cleared ----------------

expected_stream $report >"$work/expected.stream"
in_pane redirected "$(on_date '2025-01-07 12:00:00' UTC) >redirected.out"
expected_text report_none >"$work/blank.text"
expected_colours report_none >"$work/blank.colours"

check "redirected: standard output holds the report's lines, CR LF" \
  "$work/expected.stream" "$work/redirected.out"
check "redirected: terminal cleared, marker gone" "$work/blank.text" "$work/redirected.text"
check "redirected: terminal's cells blank in light grey on black" \
  "$work/blank.colours" "$work/redirected.colours"
check_value "redirected: cursor shown at row 1, column 1 (tmux: x y shown)" \
  "$(cursor_words 1 1)" "$(cat "$work/redirected.cursor")"
check_modes redirected "redirected: terminal modes as before the run"
check_value "redirected: exit status" 0 "$(cat "$work/redirected.status")"

# --- 3. No terminal at all ----------------------------------------------------

# no_terminal COMMAND...: runs COMMAND in a session of its own, which has no
# controlling terminal, so that /dev/tty cannot be opened. timeout runs inside
# that session, so that a hung run is ended with everything it started.
no_terminal() { setsid -w timeout -k 1 "$kRunSeconds" "$@"; }

no_terminal env TZ=UTC faketime '2025-01-07 12:00:00' env TZ=UTC "$prog" \
  >"$work/detached.out" 2>"$work/detached.err"
status=$?
check "no terminal: standard output holds the report's lines, CR LF" \
  "$work/expected.stream" "$work/detached.out"
check "no terminal: nothing on standard error" /dev/null "$work/detached.err"
check_value "no terminal: exit status" 0 "$status"

# --- 4. Standard output that cannot be written --------------------------------

# check_write_failure NAME STATUS ERR_FILE: a non-zero status and exactly one
# line on standard error, naming the program.
check_write_failure() {
  local lines
  lines=$(wc -l <"$3")
  if [[ $2 =~ ^[0-9]+$ && $2 -ne 0 && $lines -eq 1 && -z $(tail -c 1 "$3") ]] &&
    head -n 1 "$3" | grep -q '^julian-demo: '; then
    pass "$1"
  else
    fail "$1"
    echo "       expected: non-zero status, one line on standard error starting \"julian-demo: \""
    echo "       actual:   status $2, standard error:"
    head -c 400 "$3" | cat -A | sed 's/^/         /'
  fi
}

# Not under faketime: its launcher itself needs standard output.
TZ=UTC no_terminal "$prog" >&- 2>"$work/closed.err"
check_write_failure "no terminal, standard output closed: fails with one message" $? "$work/closed.err"

TZ=UTC no_terminal "$prog" >/dev/full 2>"$work/full.err"
check_write_failure "no terminal, standard output full (/dev/full): fails with one message" \
  $? "$work/full.err"

# On a terminal a closed standard output must not be mistaken for it, even
# though the program opens the terminal for itself.
in_pane closed "TZ=UTC $(printf %q "$prog") >&- 2>closed-on-terminal.err"
check_write_failure "terminal, standard output closed: fails with one message" \
  "$(cat "$work/closed.status")" "$work/closed-on-terminal.err"

# --- 5. Today is the local date -----------------------------------------------

# 23:30 UTC on 7 January is already 8 January in Tokyo.
expected_stream report_2025_01_08 >"$work/expected-tokyo.stream"
no_terminal env TZ=UTC faketime '2025-01-07 23:30:00' env TZ="$tokyo" "$prog" \
  >"$work/tokyo.out" 2>/dev/null
check "local date: 23:30 UTC on 7 January shows 01-08-2025 in TZ=$tokyo" \
  "$work/expected-tokyo.stream" "$work/tokyo.out"

# ------------------------------------------------------------------------------

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
exit 0
