#!/usr/bin/env bash
# The built program under valgrind's memcheck: no memory error and no leak,
# on a whole run and on a run that a fatal error ends.
set -u
program=${1:?usage: memcheck_test.sh PATH_TO_julian-demo PATH_TO_julian-demo-faults}
faults=${2:?usage: memcheck_test.sh PATH_TO_julian-demo PATH_TO_julian-demo-faults}
# shellcheck source=../checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1
need valgrind valgrind setsid util-linux

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# memcheck_ends EXPECTED_STATUS COMMAND...: COMMAND ends with that status
# under memcheck, which exits 99 on any error or leak.
# shellcheck disable=SC2317  # called through check
memcheck_ends() {
  local expected=$1
  shift
  setsid valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect,possible "$@" \
    >"$work/out" 2>"$work/err" </dev/null
  local status=$?
  ((status == expected)) && return 0
  echo "status $status, expected $expected"
  cat "$work/err"
  return 1
}

check "a whole run, redirected" memcheck_ends 0 "$program"
check "a run ended by a fatal error" memcheck_ends 1 "$faults" overflow
finish_checks
