# Helpers shared by the end-to-end scripts of the built program, which run it
# in detached tmux panes and with no terminal at all. Sourced, not run:
#
#   . "$(dirname -- "${BASH_SOURCE[0]}")/tmux_helpers.sh" || exit 1
#   start_checks julian-e2e julian-demo -- "$@"   # usage, tools, work dir, traps
#   program=${executables[0]}
#   ... in_pane, check (../checks.sh), dated check ...
#   finish_checks                    # the summary line and the exit status
#
# Every script gets its own tmux server, on a socket in its own work
# directory, started with no configuration file (-f /dev/null); the exit trap
# ends the server and removes the directory.
#
# Most runs happen under faketime at a fixed moment, so that the report's bytes
# are known. Without faketime they happen at the real moment: the checks that
# compare the report of the fixed date are then skipped, one line each, and
# the others run as ever.

# The report tables, the cleanup trap and the picture helpers are called
# indirectly.
# shellcheck disable=SC2317 shell=bash

# shellcheck source=../checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1

# A run, or a pane's step, that takes longer than this counts as hung.
readonly kRunSeconds=4

# The folder of these scripts, and of the Perl programs they run. Absolute,
# since a pane's shell works in the work directory.
dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd) || exit 1
readonly dir

# --- The expected report ------------------------------------------------------
#
# One table per screen: the report's rows from row 1 down to the last row it
# writes, each between bars so that leading and trailing spaces stay visible.
# Every character between the bars, the gaps TabTo made included, is green on
# black; every other cell of the screen is a blank in light grey on black. On
# standard output each row of an 80-column table is one line ending in CR LF.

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

# The table's rows without their bars.
report_rows() {
  local row
  "$1" | while IFS= read -r row; do
    row=${row#|}
    printf '%s\n' "${row%|}"
  done
}

report_row_count() { "$1" | wc -l; }

# expected_text TABLE SCREEN_COLUMNS SCREEN_ROWS [TERMINAL_COLUMNS TERMINAL_ROWS]:
# the characters a terminal shows of the screen that TABLE describes, one line
# per terminal row, trailing blanks dropped. The screen stands in the
# terminal's top-left corner; a smaller terminal shows the part that fits.
expected_text() {
  local table=$1 width=$2 height=$3 columns=${4:-$2} rows=${5:-$3}
  local shown=$((columns < width ? columns : width)) row=0 line
  while IFS= read -r line; do
    row=$((row + 1))
    ((row > rows)) && break
    ((row > height)) && line=
    line=${line:0:shown}
    printf '%s\n' "${line%"${line##*[! ]}"}"
  done < <(report_rows "$table"; for ((row = 1; row <= rows; row++)); do echo; done)
}

# expected_colours TABLE SCREEN_COLUMNS SCREEN_ROWS [TERMINAL_COLUMNS TERMINAL_ROWS
#   [CURSOR_ROW CURSOR_COLUMN]]:
# one letter per terminal cell (legend in read_capture.pl): the report's
# characters green, the rest of the screen light grey, what lies beyond it
# default. With the cursor's terminal cell given, the rest of its row from it
# on is default too: the picture erases it there, where nothing shows.
expected_colours() {
  local table=$1 width=$2 height=$3 columns=${4:-$2} rows=${5:-$3}
  local cursor_row=${6:-0} cursor_column=${7:-0}
  local shown=$((columns < width ? columns : width)) row=0 line grey beyond green letters erased
  printf -v grey '%*s' "$shown" ''
  grey=${grey// /.}
  printf -v beyond '%*s' $((columns - shown)) ''
  beyond=${beyond// /-}
  while IFS= read -r line; do
    row=$((row + 1))
    ((row > rows)) && break
    if ((row > height)); then
      letters=${grey//./-}$beyond
    else
      line=${line:0:shown}
      printf -v green '%*s' "${#line}" ''
      letters=${green// /g}${grey:${#line}}$beyond
    fi
    if ((row == cursor_row)); then
      printf -v erased '%*s' $((columns - cursor_column + 1)) ''
      letters=${letters:0:cursor_column-1}${erased// /-}
    fi
    printf '%s\n' "$letters"
  done < <(report_rows "$table"; for ((row = 1; row <= rows; row++)); do echo; done)
}

expected_stream() { report_rows "$1" | sed 's/$/\r/'; }

# --- Setting up ---------------------------------------------------------------

# start_checks NAME PROGRAM... -- ARGUMENT...: checks that the arguments are
# one executable file for each PROGRAM named (2 with a usage line when their
# number is wrong, 1 with a FAIL line when one is not), and leaves their
# absolute paths in the array `executables`. Skips the whole script (77) when
# a tool it cannot do without is missing; notes whether faketime is there.
# Then makes the work directory and the tmux server's socket, and sets the
# traps.
start_checks() {
  local name=$1 programs=() path
  shift
  while (($# > 0)) && [[ $1 != -- ]]; do
    programs+=("$1")
    shift
  done
  shift
  if (($# != ${#programs[@]})); then
    echo "usage: $0$(printf ' PATH_TO_%s' "${programs[@]}")" >&2
    exit 2
  fi
  executables=()
  for path; do
    path=$(executable_argument "$path") || exit 1
    executables+=("$path")
  done

  need tmux tmux perl perl-base setsid util-linux timeout coreutils
  have_faketime=false
  command -v faketime >/dev/null 2>&1 && have_faketime=true

  remove_faketime_leftovers

  # Nothing here reads standard input, and nothing must reach the caller's
  # terminal through it.
  exec </dev/null
  unset TMUX TMUX_PANE
  # What the caller's terminal says of itself is not the panes' to inherit:
  # the runs that ask for no colour or for 24-bit colour say so themselves.
  unset NO_COLOR COLORTERM

  work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX") || exit 1
  socket="$work/tmux.sock"
  # A signal ends the script through its exit trap, so that the server and
  # the directory go with it; a reader that leaves early counts too.
  trap cleanup EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 141' PIPE
  trap 'exit 143' TERM
}

cleanup() {
  # Ending the server hangs up every pane, which ends what runs in them.
  tmux_ kill-server >/dev/null 2>&1
  rm -rf -- "$work"
}

# executable_argument PATH: the path made absolute, or a FAIL line.
executable_argument() {
  local path
  path=$(realpath -- "$1" 2>/dev/null) || path=$1
  if [[ ! -x $path || -d $path ]]; then
    echo "FAIL program: $1 is not an executable file" >&2
    return 1
  fi
  printf '%s\n' "$path"
}

tmux_() { tmux -S "$socket" -f /dev/null "$@"; }

# --- Checks of the fixed date -------------------------------------------------

# dated check NAME COMMAND...: a check that holds what a run wrote against the
# report of the fixed date, or, without faketime, a skip line in its place.
dated() { "$1" --needs faketime:faketime "${@:2}"; }

# --- Reading the screen -------------------------------------------------------

# picture [--wine] CAPTURE TEXT_OUT COLOURS_OUT COLUMNS ROWS: turns
# `tmux capture-pane -p -e -N` output into the screen's characters and a map
# of their colours, one letter a cell (legend in read_capture.pl).
picture() { perl -CS "$dir/read_capture.pl" "$@"; }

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

# wait_file PATH: waits until the file exists. Files that carry a value are
# written whole under another name and then renamed to PATH.
wait_file() {
  local deadline=$((${EPOCHREALTIME/[.,]/} + kRunSeconds * 1000000))
  while [[ ! -e $1 ]]; do
    ((${EPOCHREALTIME/[.,]/} < deadline)) || return 1
    sleep 0.02
  done
}

# pane_start NAME COLUMNS ROWS COMMAND: runs the shell COMMAND in a fresh pane
# of that size, with the status line off, whose every cell first holds bold
# red marker text, with the cursor left mid-screen. Two optional variables
# shape the run:
#   pane_setup  shell text run after the markers, before the terminal's modes
#               are noted (for instance `stty ixon`)
#   pane_gate   when set, the pane makes the file NAME.ready and waits for the
#               file NAME.run before it runs COMMAND; it writes nothing to the
#               terminal between the two
# The pane's shell works in the work directory, so COMMAND may name files
# there by their bare names.
pane_start() {
  local name=$1 columns=$2 rows=$3 script="$work/$1.pane.sh"
  echo "$columns $rows" >"$work/$name.dims"
  cat >"$script" <<EOF
cd $(printf %q "$work") || exit 1
title() { printf '\\033]2;%s\\033\\\\' "\$1"; }
row=1
while [ \$row -le $rows ]; do
  printf -v marker 'MARKER %02d written before the run, to be cleared. ' \$row
  while [ \${#marker} -lt $columns ]; do marker+=\$marker; done
  printf '\\033[%d;1H\\033[1;31m%s' \$row "\${marker:0:$columns}"
  row=\$((row + 1))
done
printf '\\033[0m\\033[%d;%dH' $(((rows + 1) / 2)) $(((columns + 1) / 2))
${pane_setup:-}
stty -g >$name.modes.before
${pane_gate:+: >$name.ready; while [ ! -e $name.run ]; do sleep 0.01; done}
$4
title "status \$?"
stty -g >$name.modes.after
while [ ! -e $name.go ]; do sleep 0.02; done
printf AFTER
title after
exec sleep 30
EOF
  # Clearing the screen does not push the old rows into the history, so the
  # history counts only rows that really scrolled off the top. An idle session
  # keeps the server up between panes: a server that exits with its last
  # session could still be going when the next pane is asked of it.
  tmux_ start-server \; set -g status off \; set -g default-terminal screen \; \
    set -g -w scroll-on-clear off \; \
    new-session -d -s "$name" -x "$columns" -y "$rows" "exec bash $(printf %q "$script")"
  tmux_ has-session -t keep 2>/dev/null || tmux_ new-session -d -s keep -x 20 -y 5 'exec sleep 600'
}

# pane_finish NAME: waits for the command of pane NAME to end, notes what it
# left, prints "AFTER" and notes the pane again. Leaves
#   NAME.status  the command's exit status
#   NAME.capture, NAME.text, NAME.colours, NAME.cursor  the pane right after it
#   NAME.size, NAME.history  the pane's size and the rows scrolled off its top
#   NAME.modes.before, NAME.modes.after  the terminal's modes around it
#   NAME.after.text, NAME.after.colours  the pane once "AFTER" was printed
pane_finish() {
  local name=$1 title ended=true dims
  read -ra dims <"$work/$name.dims"
  title=$(wait_title "$name" 'status *') || ended=false
  printf '%s\n' "${title#status }" >"$work/$name.status"
  tmux_ display-message -p -t "$name" '#{cursor_x} #{cursor_y} #{cursor_flag}' >"$work/$name.cursor" 2>&1
  tmux_ capture-pane -p -e -N -t "$name" >"$work/$name.capture" 2>/dev/null
  tmux_ display-message -p -t "$name" '#{pane_width} x #{pane_height}' >"$work/$name.size" 2>&1
  tmux_ display-message -p -t "$name" '#{history_size}' >"$work/$name.history" 2>&1
  touch "$work/$name.go"
  # A run that never ended leaves nothing more to wait for.
  $ended && wait_title "$name" after >/dev/null
  tmux_ display-message -p -t "$name" '#{cursor_flag}' >"$work/$name.after.cursor" 2>&1
  tmux_ capture-pane -p -e -N -t "$name" >"$work/$name.after.capture" 2>/dev/null
  tmux_ kill-session -t "$name" >/dev/null 2>&1
  picture "$work/$name.capture" "$work/$name.text" "$work/$name.colours" "${dims[@]}"
  picture "$work/$name.after.capture" "$work/$name.after.text" "$work/$name.after.colours" "${dims[@]}"
}

# wait_asleep NAME PROGRAM: waits until the process in NAME.pid (see
# record_run.pl) runs PROGRAM and is asleep in a system call: held, or
# blocked in a write.
wait_asleep() {
  local pid state deadline=$((${EPOCHREALTIME/[.,]/} + kRunSeconds * 1000000))
  wait_file "$work/$1.pid" || return 1
  pid=$(cat "$work/$1.pid")
  while ((${EPOCHREALTIME/[.,]/} < deadline)); do
    state=$(cut -d ' ' -f 3 "/proc/$pid/stat" 2>/dev/null) || return 1
    [[ $state == S && $(readlink "/proc/$pid/exe") == "$2" ]] && return 0
    sleep 0.01
  done
  return 1
}

# in_pane NAME COMMAND [COLUMNS ROWS]: pane_start and pane_finish in one, in
# an 80 x 25 pane unless told otherwise.
in_pane() {
  pane_start "$1" "${3:-80}" "${4:-25}" "$2"
  pane_finish "$1"
}

# in_recorded_pane NAME COMMAND [COLUMNS ROWS]: in_pane, and NAME.bytes holds
# every byte that the pane received from COMMAND's start to its end, as the
# terminal passed them on (a line feed written comes as CR LF). The pane's
# pane_setup is kept.
in_recorded_pane() {
  local name=$1 i
  pane_gate=1 pane_start "$name" "${3:-80}" "${4:-25}" "$2"
  wait_file "$work/$name.ready"
  tmux_ pipe-pane -t "$name" -O "cat >$(printf %q "$work/$name.received")"
  touch "$work/$name.run"
  pane_finish "$name"
  # The pane's status title follows the command's last byte; wait until the
  # pipe has passed it on.
  for ((i = 0; i < 100; i++)); do
    grep -q ']2;status' "$work/$name.received" 2>/dev/null && break
    sleep 0.02
  done
  perl -0777 -ne 'print $1 if /\A(.*?)\e\]2;status/s' "$work/$name.received" >"$work/$name.bytes"
}

# cursor_words ROW COLUMN: the cursor as tmux reports it, shown, 0-based.
cursor_words() { echo "$(($2 - 1)) $(($1 - 1)) 1"; }

# picture_row ROW PICTURE: one row of a picture, characters and colours
# side by side.
picture_row() {
  printf '%s|%s\n' "$(sed -n "${1}p" "$2.text")" "$(sed -n "${1}p" "$2.colours")"
}

# modes_kept NAME: the pane's terminal modes are as before the run.
modes_kept() {
  cmp -s -- "$work/$1.modes.before" "$work/$1.modes.after" && return 0
  echo "before: $(cat -- "$work/$1.modes.before" 2>/dev/null)"
  echo "after:  $(cat -- "$work/$1.modes.after" 2>/dev/null)"
  return 1
}

# usable NAME: after the run the pane is as the next program expects it: the
# cursor shown, text printed at the cursor in the terminal's default colours,
# and the terminal's modes unchanged.
usable() {
  local x y flag after_flag text colours dims problems=()
  read -r x y flag <"$work/$1.cursor"
  after_flag=$(cat "$work/$1.after.cursor")
  [[ $flag == 1 && $after_flag == 1 ]] || problems+=("cursor shown: $flag, after AFTER: $after_flag")
  if [[ $x =~ ^[0-9]+$ && $y =~ ^[0-9]+$ ]]; then
    read -ra dims <"$work/$1.dims"
    # A cursor past the last column (a row written to its end, as a picture
    # cut short can leave it) puts the text at the start of the next row, or
    # of the last row once the terminal has scrolled.
    if ((x >= dims[0])); then
      x=0
      ((y + 1 < dims[1])) && y=$((y + 1))
    fi
    text=$(sed -n "$((y + 1))p" "$work/$1.after.text")
    colours=$(sed -n "$((y + 1))p" "$work/$1.after.colours")
    [[ ${text:x:5} == AFTER && ${colours:x:5} == ----- ]] ||
      problems+=("after the run at row $((y + 1)), column $((x + 1)): \"${text:x:5}\" in \"${colours:x:5}\", expected \"AFTER\" in \"-----\"")
  else
    problems+=("no cursor: $x $y")
  fi
  cmp -s -- "$work/$1.modes.before" "$work/$1.modes.after" ||
    problems+=("terminal modes changed: $(cat "$work/$1.modes.before" 2>/dev/null) -> $(cat "$work/$1.modes.after" 2>/dev/null)")
  ((${#problems[@]} == 0)) && return 0
  printf '%s\n' "${problems[@]}"
  return 1
}

# date_words MOMENT ZONE: sets the array `date_words` to the words that run a
# command at MOMENT (UTC) with the time zone ZONE. Without faketime the command
# runs at the real moment, which only the checks under `dated` would notice.
date_words() {
  if $have_faketime; then
    date_words=(env TZ=UTC faketime "$1" env TZ="$2")
  else
    date_words=(env TZ="$2")
  fi
}

# on_date MOMENT ZONE [PROGRAM]: the shell text, for a pane, that runs the
# program (or PROGRAM) at MOMENT (UTC) with the time zone ZONE.
on_date() {
  date_words "$1" "$2"
  printf '%q ' "${date_words[@]}" "${3:-$program}"
}

# no_terminal COMMAND...: runs COMMAND in a session of its own, which has no
# controlling terminal, so that /dev/tty cannot be opened. timeout runs inside
# that session, so that a hung run is ended with everything it started.
no_terminal() { setsid -w timeout -k 1 "$kRunSeconds" "$@"; }

# no_terminal_on MOMENT ZONE COMMAND...: no_terminal, with COMMAND run at
# MOMENT (UTC) with the time zone ZONE.
no_terminal_on() {
  date_words "$1" "$2"
  no_terminal "${date_words[@]}" "${@:3}"
}
