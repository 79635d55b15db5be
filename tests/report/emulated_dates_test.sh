#!/usr/bin/env bash
# The program built for another architecture, run under its emulator at
# instants past the end of signed 32-bit time (2^31 s, 2038-01-19 03:14:08
# UTC) and of unsigned 32-bit time (2^32 s, 2106-02-07 06:28:16 UTC), in
# zones west and east of UTC: its report is the x86-64 program's at the same
# instant, byte for byte, with the same exit status and nothing on standard
# error; and that report's date is the one `date` gives there.
#
# The clock gives the instant through libfaketime, preloaded into the
# emulator itself, which reads the clock for its guest through this
# machine's C library. The guest gets neither the preload nor faketime's
# settings, and its zone only as the emulator passes it.
#
# Usage: emulated_dates_test.sh REFERENCE PROGRAM LIBFAKETIME EMULATOR...
set -u
# shellcheck source=../checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1
if (($# < 4)); then
  echo "usage: emulated_dates_test.sh REFERENCE PROGRAM LIBFAKETIME EMULATOR..." >&2
  exit 2
fi
reference=$1 program=$2 libfaketime=$3
emulator=("${@:4}")
need setsid util-linux timeout coreutils
if [[ ! -e $libfaketime ]]; then
  echo "skipped: no libfaketime.so.1 (Debian package faketime)"
  exit 77
fi

# instant (seconds since 1970), what it stands for
instants=(
  2147483647 "the last second of signed 32-bit time"
  2147483648 "2^31"
  2214082800 "2040-02-28 23:00 UTC, the leap day already east of UTC"
  4294967296 "2^32"
)
zones=(UTC America/Los_Angeles Asia/Kolkata Pacific/Kiritimati)
for zone in "${zones[@]}"; do
  if [[ ! -e /usr/share/zoneinfo/$zone ]]; then
    echo "skipped: no zone $zone (Debian package tzdata)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# at INSTANT NAME COMMAND...: runs COMMAND with no terminal, the clock at
# INSTANT, standard output and error in $work/NAME.out and .err, the status
# in .status.
at() {
  local instant=$1 name=$2
  shift 2
  LD_PRELOAD=$libfaketime FAKETIME_FMT=%s FAKETIME=$instant \
    setsid -w timeout -k 1 60 "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
  # The preloaded library's files of the processes that ended by _exit.
  remove_faketime_leftovers
}

# shows_date FILE DATE: the report in FILE is of DATE (MM-DD-YYYY).
shows_date() {
  grep -q "DOS Date of $2 Converted" "$1" && return 0
  echo "expected the report of $2; it reads:"
  cat -A "$1"
  return 1
}

for ((i = 0; i < ${#instants[@]}; i += 2)); do
  instant=${instants[i]}
  for zone in "${zones[@]}"; do
    name="$instant in $zone (${instants[i + 1]})"
    run=${instant}_${zone//\//_}
    at "$instant" "$run.x86-64" env TZ="$zone" "$reference"
    at "$instant" "$run" "${emulator[@]}" -U LD_PRELOAD -U FAKETIME -U FAKETIME_FMT -E TZ="$zone" \
      "$program"
    check "$name: the x86-64 report is of that day" shows_date "$work/$run.x86-64.out" \
      "$(TZ=$zone date -d "@$instant" +%m-%d-%Y)"
    check "$name: the same report" same_file "$work/$run.x86-64.out" "$work/$run.out"
    check "$name: the same status, nothing on standard error" same_text \
      "$(cat "$work/$run.x86-64.status" "$work/$run.x86-64.err")" "$(cat "$work/$run.status" "$work/$run.err")"
  done
done
finish_checks
