#!/usr/bin/env bash
# The built program in the environments it may meet: no terminal at all,
# standard output a pipe whose reader leaves, closed, or a full device,
# standard input and error closed, a terminal that hangs up, signals in the
# middle of a run, and the fatal errors that end a run early. Each runs in a
# detached tmux pane or in a session of its own, and what it leaves is
# checked: the screen, standard output and standard error, the exit status,
# and a terminal that the next program finds as it expects (cursor shown,
# default colours, modes unchanged).
#
# Usage: environments_test.sh PATH_TO_julian-demo PATH_TO_julian-demo-faults
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when tmux is not installed, or when faketime is not and the checks
# of the fixed date's report were skipped. JULIAN_SEED picks the seed of the
# signal races (printed with their results).

# Command texts for the panes are written in single quotes on purpose: the
# pane's shell expands them. The screen tables are called indirectly.
# shellcheck disable=SC2016,SC2317

set -u

# shellcheck source=tmux_helpers.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/tmux_helpers.sh" || exit 1
start_checks julian-env julian-demo julian-demo-faults -- "$@"
program=${executables[0]}
faults=${executables[1]}

readonly kMoment='2025-01-07 12:00:00'
readonly kSeed=${JULIAN_SEED:-20250107}
readonly kRaceRuns=100
# A run takes a few milliseconds; the races send their signal anywhere from
# before the program has started to after it has ended.
readonly kRaceMicroseconds=8000

report=report_2025_01_07
expected_stream $report >"$work/expected.stream"

# The Perl programs that run the program for the checks, quoted for a pane's
# command.
printf -v record_run %q "$dir/record_run.pl"
printf -v signal_race %q "$dir/signal_race.pl"
printf -v gone_reader %q "$dir/gone_reader.pl"

# A pane whose command writes nothing: what a run that never drew leaves.
in_pane untouched true
cat "$work/untouched.text" "$work/untouched.colours" "$work/untouched.cursor" >"$work/untouched.all"

# screen_shows NAME TABLE ROW COLUMN: pane NAME shows the 80 x 25 screen of
# TABLE, with the cursor shown at (ROW, COLUMN), where the rest of its row
# is erased.
screen_shows() {
  expected_text "$2" 80 25 >"$work/$1.expected.text"
  expected_colours "$2" 80 25 80 25 "$3" "$4" >"$work/$1.expected.colours"
  cursor_words "$3" "$4" >"$work/$1.expected.cursor"
  cat "$work/$1".expected.{text,colours,cursor} >"$work/$1.expected.all"
  cat "$work/$1".{text,colours,cursor} >"$work/$1.all"
  same_file "$work/$1.expected.all" "$work/$1.all"
}

# untouched NAME: nothing was drawn on pane NAME: its cells and cursor are as
# the run found them.
untouched() {
  cat "$work/$1".{text,colours,cursor} >"$work/$1.all"
  same_file "$work/untouched.all" "$work/$1.all"
}

# quiet_end EXPECTED_STATUSES STATUS ERR_FILE: STATUS is one of the
# space-separated EXPECTED_STATUSES and nothing is on standard error.
quiet_end() {
  local errors
  errors=$(head -c 300 "$3" 2>/dev/null | cat -A)
  [[ " $1 " == *" $2 "* && -z $errors ]] && return 0
  echo "expected: status ${1// / or }, nothing on standard error"
  echo "actual:   status $2, standard error: ${errors:-(nothing)}"
  return 1
}

# --- The cases of sections 1 and 2 --------------------------------------------
#
# Each case is one row: its name, which its files are named after (NAME.out,
# NAME.err, and for a pane those of pane_finish); on a terminal, the screen it
# must leave; how the run ends; the label of its checks; what standard output
# must hold; and the command. The first check of a case carries the label
# whole, the others without a closing parenthesis.
#
#   screen  "report ...": the fixed date's report, the cursor below it (a dated
#           check), "screen cleared": the clear alone, the cursor at the top;
#           the check reads "the " and these words
#   output  "-": not checked; else KIND: WORDS, the check reading WORDS, where
#           KIND is report (the fixed date's report's lines, a dated check),
#           file (the bytes that the case named file wrote) or byte (the
#           report's first byte, "*")
#   end     STATUS: that status, standard error being closed; "quiet STATUS
#           ...": one of the statuses and nothing on standard error;
#           "fails: TEXT": status 2 and one line on standard error,
#           "julian-demo: cannot write to standard output: TEXT"

# check_output LABEL OUTPUT NAME
check_output() {
  local words=${2#*: }
  case ${2%%:*} in
    report) dated check "$1: $words" same_file "$work/expected.stream" "$work/$3.out" ;;
    file) check "$1: $words" same_file "$work/file.out" "$work/$3.out" ;;
    byte) check "$1: $words" same_text "*" "$(cat "$work/$3.out")" ;;
  esac
}

# fails_with STATUS ERR_FILE TEXT: status 2, and standard error holds the one
# line "julian-demo: cannot write to standard output: TEXT".
fails_with() {
  same_text "2 julian-demo: cannot write to standard output: $3" "$1 $(cat "$2")" || return 1
  [[ -z $(tail -c 1 "$2") ]] && return 0
  echo "the message does not end in a line feed"
  return 1
}

# check_end LABEL END STATUS NAME
check_end() {
  local statuses=${2#quiet }
  case $2 in
    "quiet 141") check "$1: ended by SIGPIPE (141)" quiet_end 141 "$3" "$work/$4.err" ;;
    "quiet 0 141") check "$1: status 0 or 141 (SIGPIPE)" quiet_end "0 141" "$3" "$work/$4.err" ;;
    quiet\ *) check "$1: status $statuses" quiet_end "$statuses" "$3" "$work/$4.err" ;;
    fails:*) check "$1: status 2 and one message" fails_with "$3" "$work/$4.err" "${2#fails: }" ;;
    *) check "$1: status $2" same_text "$2" "$3" ;;
  esac
}

# no_terminal_case NAME END LABEL OUTPUT COMMAND: COMMAND, shell text that
# runs with no terminal, is run in the work directory.
no_terminal_case() {
  local label=$3 status
  (cd "$work" && eval "$5")
  status=$?
  check_output "$label" "$4" "$1"
  [[ $4 == - ]] || label=${label% (*)}
  check_end "$label" "$2" "$status" "$1"
}

# terminal_case NAME SCREEN END LABEL OUTPUT COMMAND: COMMAND runs in an
# 80 x 25 pane, which is usable after it.
terminal_case() {
  local label=$4
  in_pane "$1" "$6"
  if [[ $2 == report* ]]; then
    dated check "$label: the $2" screen_shows "$1" "$report" 12 1
  else
    check "$label: the $2" screen_shows "$1" report_none 1 1
  fi
  label=${label% (*)}
  check_end "$label" "$3" "$(cat "$work/$1.status")" "$1"
  check_output "$label" "$5" "$1"
  check "$label: terminal usable after" usable "$1"
}

# --- 1. No terminal -----------------------------------------------------------

#                name         end
no_terminal_case file         "quiet 0" \
  "no terminal, standard output a file" "report: the report's lines, CR LF" \
  'no_terminal_on "$kMoment" UTC "$program" >file.out 2>file.err'

# The runs that follow are held against the first, not against the fixed
# date's report: without faketime their bytes still agree, unless the day ends
# in the milliseconds between them.
no_terminal_case pipe         "quiet 0" \
  "no terminal, standard output a pipe" "file: the same bytes as to a file" \
  'no_terminal_on "$kMoment" UTC "$program" 2>pipe.err | cat >pipe.out; (exit "${PIPESTATUS[0]}")'

# The program with nothing in its environment but the zone and faketime's
# own variables (without faketime, the zone alone). FAKETIME_SHARED names the
# launcher's shared clock; without it the library makes a clock of its own,
# which a process that ends by _exit never removes.
if $have_faketime; then
  bare=(env TZ=UTC faketime "$kMoment" sh -c 'exec env -i TZ=UTC LD_PRELOAD="$LD_PRELOAD" \
    FAKETIME="$FAKETIME" FAKETIME_SHARED="$FAKETIME_SHARED" "$0"' "$program")
else
  bare=(env -i TZ=UTC "$program")
fi
no_terminal_case bare         "quiet 0" \
  "no terminal, empty environment (no TERM, no LANG)" "file: the same bytes" \
  'no_terminal "${bare[@]}" >bare.out 2>bare.err'

# The reader takes one byte and leaves, while the program may still be
# writing: either the report went into the pipe first, or SIGPIPE ends it.
# record_run.pl turns a death by signal into an exit status, which setsid -w
# would otherwise complain about on standard error.
statuses=() heads=() noise=
for ((run = 1; run <= 10; run++)); do
  no_terminal perl "$dir/record_run.pl" "$work/early" default \
    env --default-signal=PIPE "$program" 2>"$work/early.err" | head -c 1 >"$work/early.head"
  statuses+=("${PIPESTATUS[0]}")
  heads+=("$(cat "$work/early.head")")
  [[ -s $work/early.err ]] && noise+=$(head -c 200 "$work/early.err" | cat -A)
  rm -f "$work/early.pid" "$work/early.result"
done
odd=$(printf '%s\n' "${statuses[@]}" | grep -Ev '^(0|141)$')
if [[ -z $odd && -z $noise && $(printf %s "${heads[@]}") == '**********' ]]; then
  pass "no terminal, | head -c 1 (10 runs): the reader got \"*\", statuses ${statuses[*]}, nothing on standard error"
else
  fail "no terminal, | head -c 1 (10 runs): expected status 0 or 141 (SIGPIPE), nothing on standard error" \
    "statuses: ${statuses[*]}; read: ${heads[*]}; standard error: ${noise:-(nothing)}"
fi

# A pipe whose reader has already gone: SIGPIPE at its default ends the run
# silently; ignored, the write fails and says so. record_run.pl exits with
# the status it records.
no_terminal_case gone         "quiet 141" \
  "no terminal, reader gone, SIGPIPE default" - \
  'TZ=UTC no_terminal perl "$dir/gone_reader.pl" env --default-signal=PIPE \
     perl "$dir/record_run.pl" gone default "$program" 2>gone.err'
no_terminal_case gone-ignored "fails: Broken pipe" \
  "no terminal, reader gone, SIGPIPE ignored" - \
  'TZ=UTC no_terminal perl "$dir/gone_reader.pl" env --ignore-signal=PIPE "$program" 2>gone-ignored.err'

no_terminal_case closed       "fails: Bad file descriptor" \
  "no terminal, standard output closed" - \
  'TZ=UTC no_terminal "$program" >&- 2>closed.err'
no_terminal_case full         "fails: No space left on device" \
  "no terminal, standard output /dev/full" - \
  'TZ=UTC no_terminal "$program" >/dev/full 2>full.err'
no_terminal_case no-input     0 \
  "no terminal, standard input and error closed" "report: the report still written" \
  'no_terminal_on "$kMoment" UTC "$program" <&- 2>&- >no-input.out'
no_terminal_case all-closed   2 \
  "no terminal, all three standard streams closed" - \
  'TZ=UTC no_terminal "$program" <&- >&- 2>&-'

# --- 2. On a terminal ---------------------------------------------------------

run=$(on_date "$kMoment" UTC)
# Where the date does not show, the program runs without faketime, whose
# launcher needs standard output itself and reports a broken pipe of its own.
unfaked="TZ=UTC $(printf %q "$program")"

#             pane             screen                  end
terminal_case tty-no-input     "report on the screen"  0 \
  "terminal, standard input and error closed" - "$run <&- 2>&-"
# The terminal, opened into the place of closed standard input, must not take
# the report meant for standard output.
terminal_case file-no-input    "screen cleared"        0 \
  "terminal, output a file, input and error closed" "report: the file holds the report" \
  "$run <&- 2>&- >file-no-input.out"
terminal_case all-closed       "screen cleared"        2 \
  "terminal, all three standard streams closed" - "$unfaked <&- >&- 2>&-"
terminal_case tty-closed       "screen cleared"        "fails: Bad file descriptor" \
  "terminal, standard output closed" - "$unfaked >&- 2>tty-closed.err"
terminal_case tty-full         "screen cleared"        "fails: No space left on device" \
  "terminal, standard output /dev/full" - "$run >/dev/full 2>tty-full.err"
terminal_case tty-head         "screen cleared"        "quiet 0 141" \
  "terminal, | head -c 1" "byte: the reader got the first byte" \
  "env --default-signal=PIPE $unfaked 2>tty-head.err | head -c 1 >tty-head.out; (exit \${PIPESTATUS[0]})"
# The terminal's picture goes out before standard output, so it is whole
# however the write to the pipe ends.
terminal_case tty-gone         "screen cleared"        "quiet 141" \
  "terminal, reader gone, SIGPIPE default" - \
  "perl $gone_reader env --default-signal=PIPE $unfaked 2>tty-gone.err"
terminal_case tty-gone-ignored "screen cleared"        "fails: Broken pipe" \
  "terminal, reader gone, SIGPIPE ignored" - \
  "perl $gone_reader env --ignore-signal=PIPE $unfaked 2>tty-gone-ignored.err"
# In a session of its own the program has no controlling terminal, but its
# standard output is still the pane.
terminal_case tty-setsid       "report"                "quiet 0" \
  "terminal as standard output, no controlling terminal" - "setsid -w $run 2>tty-setsid.err"
terminal_case tty-bare         "report"                "quiet 0" \
  "terminal, empty environment (no TERM, no LANG)" - "$(printf '%q ' "${bare[@]}") 2>tty-bare.err"

# --- 3. A terminal that hangs up ----------------------------------------------

# The pane is closed, which hangs its terminal up, while the program is held
# or while its picture is blocked: the terminal's output stopped by Ctrl-S
# (flow control), so that the program sits in the write with the picture not
# yet sent. The pane's shell dies with the terminal; record_run.pl outlives it
# and tells how the program ended.
#
# hang_up NAME HUP STOP COMMAND...: runs COMMAND in a pane under record_run.pl,
# with the terminal's output stopped first when STOP is "stopped", waits until
# it sleeps, and closes the pane.
hang_up() {
  local name=$1 hup=$2 stop=$3
  shift 3
  pane_setup='stty ixon -ixany' pane_gate=1 pane_start "$name" 80 25 \
    "perl $record_run $name $hup $(printf '%q ' "$@") 2>$name.err"
  wait_file "$work/$name.ready"
  [[ $stop == stopped ]] && tmux_ send-keys -t "$name" C-s
  touch "$work/$name.run"
  wait_asleep "$name" "$1" || fail "$name: the run never came to sleep before the hang-up"
  tmux_ kill-session -t "$name"
  wait_file "$work/$name.result" || echo "none: the run did not end" >"$work/$name.result"
}

hang_up hup-write ignore stopped "$program"
check "hang-up while the picture is written, SIGHUP ignored: status 2 and one message" same_text \
  "2 julian-demo: cannot write to the terminal: Input/output error" \
  "$(cat "$work/hup-write.result") $(cat "$work/hup-write.err")"

# With SIGHUP at its default, the hang-up signal that the dying shell passes
# on races the failed write: it may end the run before the write fails, after
# the message, or not before the run's own end.
hang_up hup-write-default default stopped "$program"
result="$(cat "$work/hup-write-default.result") $(cat "$work/hup-write-default.err")"
case $result in
  "2 julian-demo: cannot write to the terminal: Input/output error" | "129 " | \
    "129 julian-demo: cannot write to the terminal: Input/output error")
    pass "hang-up while the picture is written, SIGHUP default: status and message: $result" ;;
  *)
    fail "hang-up while the picture is written, SIGHUP default" \
      "expected: status 2 or 129, and at most the one message
actual:   $result" ;;
esac

hang_up hup-held default running "$faults" hold
check "hang-up while the run is held, SIGHUP default: ended by SIGHUP (129), nothing said" same_text \
  "129 " "$(cat "$work/hup-held.result") $(cat "$work/hup-held.err")"

# Started on a terminal that has already hung up: the process stops itself
# before it becomes the program, the pane is closed, and then it goes on.
pane_start hup-before 80 25 \
  "perl $record_run hup-before ignore perl -e 'kill STOP => \$\$; exec @ARGV' $(printf %q "$program") 2>hup-before.err"
wait_file "$work/hup-before.pid"
for ((i = 0; i < 200; i++)); do
  [[ $(cut -d ' ' -f 3 "/proc/$(cat "$work/hup-before.pid")/stat" 2>/dev/null) == T ]] && break
  sleep 0.01
done
tmux_ kill-session -t hup-before
kill -s CONT "$(cat "$work/hup-before.pid")" 2>/dev/null
wait_file "$work/hup-before.result" || echo "none: the run did not end" >"$work/hup-before.result"
check "started on a terminal already hung up: status 2 and one message" same_text \
  "2 julian-demo: cannot write to standard output: Input/output error" \
  "$(cat "$work/hup-before.result") $(cat "$work/hup-before.err")"

# --- 4. Signals ---------------------------------------------------------------

# A signal while the run is held, after its heading: the program has written
# nothing yet, so the terminal stays as it was.
for signal in INT TERM HUP; do
  name=held-$signal
  number=$(kill -l "$signal")
  pane_start "$name" 80 25 "perl $record_run $name default $(printf %q "$faults") hold 2>$name.err"
  wait_asleep "$name" "$faults" || fail "SIG$signal while held: the run was never held"
  kill -s "$signal" "$(cat "$work/$name.pid")"
  pane_finish "$name"
  check "SIG$signal while held: ended by the signal ($((128 + number)))" quiet_end $((128 + number)) \
    "$(cat "$work/$name.status")" "$work/$name.err"
  check "SIG$signal while held: nothing drawn, the terminal as it was" untouched "$name"
  check "SIG$signal while held: terminal usable after" usable "$name"
done

# A signal while the picture is being written: the terminal's output is
# stopped by Ctrl-S, the program is blocked in its write, and the terminal is
# left as a picture cut short would leave it: cursor hidden, green pen, and an
# escape sequence sent halfway. The signal must put the terminal back before
# it ends the program; Ctrl-Q lets the bytes through.
for signal in INT TERM HUP; do
  name=cut-$signal
  number=$(kill -l "$signal")
  pane_setup='stty ixon -ixany; printf "\033[?25l\033[0;32;40m\033[0;3"' pane_gate=1 \
    pane_start "$name" 80 25 "perl $record_run $name default $(printf %q "$program") 2>$name.err"
  wait_file "$work/$name.ready"
  tmux_ send-keys -t "$name" C-s
  touch "$work/$name.run"
  wait_asleep "$name" "$program" || fail "SIG$signal while the picture is blocked: the write never blocked"
  # The write sees the signal before it sees the terminal's output resume, so
  # the picture never goes out, whatever the order the two arrive in.
  kill -s "$signal" "$(cat "$work/$name.pid")"
  tmux_ send-keys -t "$name" C-q
  pane_finish "$name"
  check "SIG$signal while the picture is blocked: ended by the signal ($((128 + number)))" quiet_end \
    $((128 + number)) "$(cat "$work/$name.status")" "$work/$name.err"
  check "SIG$signal while the picture is blocked: cursor shown and default colours again" usable "$name"
done

# Signals at random moments of many runs. A signal that comes while a picture
# is being written can cut it short (the terminal takes a long write in
# pieces); the bytes that reach the pane show how often the program put the
# terminal back on its way out: each time with the whole restoring sequence.
for signal in INT TERM HUP; do
  name=race-$signal
  number=$(kill -l "$signal")
  pane_gate=1 pane_start "$name" 80 25 \
    "perl $signal_race $name $kSeed $kRaceRuns $signal $kRaceMicroseconds $(printf %q "$program") 2>$name.err"
  wait_file "$work/$name.ready"
  tmux_ pipe-pane -t "$name" -O "cat >$(printf %q "$work/$name.bytes")"
  touch "$work/$name.run"
  pane_finish "$name"
  counts=$(tr '\n' ' ' <"$work/$name.race" 2>/dev/null)
  odd=$(grep -Ev "^(0|$((128 + number))) " "$work/$name.race" 2>/dev/null)
  if [[ -s $work/$name.race && -z $odd && ! -s $work/$name.err ]]; then
    pass "SIG$signal raced into $kRaceRuns runs (seed $kSeed): statuses and counts: ${counts% }"
  else
    fail "SIG$signal raced into $kRaceRuns runs (seed $kSeed)" \
      "expected: every run status 0 or $((128 + number)), nothing on standard error
actual:   statuses and counts: ${counts:-none}; standard error: $(head -c 200 "$work/$name.err" | cat -A)"
  fi
  # The pane's bytes end with its "after" title; wait until the pipe has
  # passed them on.
  for ((i = 0; i < 100; i++)); do
    grep -q ']2;after' "$work/$name.bytes" 2>/dev/null && break
    sleep 0.02
  done
  read -r pictures cancels restores < <(perl -0777 -ne '
    my $pictures = () = /\e\[\?25l/g;
    my $cancels = () = /\x18/g;
    my $restores = () = /\x18\e\[0m\e\[\?25h\e\[\?7h/g;
    print "$pictures $cancels $restores\n"' "$work/$name.bytes" 2>/dev/null)
  check "SIG$signal raced: each restore whole ($pictures pictures begun, $restores restored on the way out)" same_text \
    "${cancels:-none}" "${restores:-no bytes}"
  check "SIG$signal raced into $kRaceRuns runs: terminal usable after" usable "$name"
done

# --- 5. Fatal errors ----------------------------------------------------------

# What stands on the screen when a service stops the run: the heading, and on
# row 5 what the results printed before the fault. Both show the date, and so
# need the fixed one; a run stopped before it drew needs none.
heading() { report_2025_01_07 | head -n 4; }
stopped_at_first_item() { heading; echo '|          |'; }
stopped_at_day_number() { heading; echo '|          01-07-2025  > |'; }

# Fault, error number, message, and the screen it leaves (none: not drawn)
# with the cursor's row and column.
fatal_errors=(
  "out-of-data            : 4 : Out of DATA            : none"
  "syntax-error           : 2 : Syntax error           : none"
  "illegal-function-call  : 5 : Illegal function call  : stopped_at_first_item 5 11"
  "overflow               : 6 : Overflow               : stopped_at_first_item 5 11"
  "division-by-zero       : 11: Division by zero       : stopped_at_first_item 5 11"
  "type-mismatch          : 13: Type mismatch          : stopped_at_first_item 5 11"
  "subscript-out-of-range : 9 : Subscript out of range : stopped_at_day_number 5 25"
)

run=$(on_date "$kMoment" UTC "$faults")
for entry in "${fatal_errors[@]}"; do
  IFS=: read -r fault number text screen <<<"$entry"
  read -r fault <<<"$fault"
  read -r number <<<"$number"
  text=${text# }
  text=${text%"${text##*[! ]}"}
  read -r screen row column <<<"$screen"
  message="julian-demo: error $number: $text"

  in_pane "fatal-$fault" "$run $fault 2>fatal-$fault.err"
  if [[ $screen == none ]]; then
    check "$fault on the terminal: nothing drawn, the terminal as it was" untouched "fatal-$fault"
  else
    dated check "$fault on the terminal: the screen as it stood, cursor at row $row, column $column" \
      screen_shows "fatal-$fault" "$screen" "$row" "$column"
  fi
  check "$fault on the terminal: status 1 and one line \"$message\"" same_text "1 $message 1" \
    "$(cat "$work/fatal-$fault.status") $(cat "$work/fatal-$fault.err") $(wc -l <"$work/fatal-$fault.err")"
  check "$fault on the terminal: terminal usable after" usable "fatal-$fault"

  in_pane "redirected-$fault" "$run $fault >redirected-$fault.out 2>redirected-$fault.err"
  if [[ $screen == none ]]; then
    : >"$work/redirected-$fault.expected"
    check "$fault redirected: nothing drawn, the terminal as it was" untouched "redirected-$fault"
    printed=(check)
  else
    # The finished lines end in CR LF; the last stands unfinished.
    { report_rows "$screen" | head -n 4 | sed 's/$/\r/'; report_rows "$screen" | tail -n 1 | tr -d '\n'; } \
      >"$work/redirected-$fault.expected"
    check "$fault redirected: the screen cleared" screen_shows "redirected-$fault" report_none 1 1
    printed=(dated check)
  fi
  "${printed[@]}" "$fault redirected: standard output holds what was printed before the fault" same_file \
    "$work/redirected-$fault.expected" "$work/redirected-$fault.out"
  check "$fault redirected: status 1 and one line \"$message\"" same_text "1 $message 1" \
    "$(cat "$work/redirected-$fault.status") $(cat "$work/redirected-$fault.err") $(wc -l <"$work/redirected-$fault.err")"
  check "$fault redirected: terminal usable after" usable "redirected-$fault"
done

# An exception that nothing catches ends the run through the program's own
# terminate handler: one line on standard error, then abort (no core file).
(ulimit -c 0; setsid -w "$faults" uncaught >/dev/null 2>"$work/uncaught.err" </dev/null)
status=$?
check "an uncaught exception: status 134 (abort) and one line" same_text \
  "134 julian-demo: internal error: terminated 1" \
  "$status $(cat "$work/uncaught.err") $(wc -l <"$work/uncaught.err")"

finish_checks
