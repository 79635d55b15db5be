#!/usr/bin/env bash
# The built program under valgrind's memcheck: no memory error and no leak,
# on a whole run and on a run that a fatal error ends.
set -u
program=${1:?usage: memcheck_test.sh PATH_TO_julian-demo PATH_TO_julian-demo-faults}
faults=${2:?usage: memcheck_test.sh PATH_TO_julian-demo PATH_TO_julian-demo-faults}
command -v valgrind >/dev/null || { echo "skipped: install the Debian package valgrind"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME EXPECTED_STATUS COMMAND...: memcheck exits 99 on any error or leak.
check() {
  local name=$1 expected=$2
  shift 2
  setsid valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect,possible "$@" \
    >"$work/out" 2>"$work/err" </dev/null
  local status=$?
  if [ "$status" -eq "$expected" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: status $status, expected $expected"
    sed 's/^/       /' "$work/err"
    failed=1
  fi
}

check "a whole run, redirected" 0 "$program"
check "a run ended by a fatal error" 1 "$faults" overflow
exit "$failed"
