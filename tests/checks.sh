# The layer that every end-to-end script sources: one way to run a check, one
# way to say ok, FAIL and skip, one rule for a tool that is missing, and the
# summary with the exit status. Sourced, not run:
#
#   . "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1
#   need valgrind valgrind            # TOOL PACKAGE ...: every check needs it
#   check "the report's lines" same_file "$expected" "$actual"
#   check "status 0" same_text 0 "$status"
#   check --needs lintian:lintian "lintian: no warning" lintian_clean "$deb"
#   finish_checks                     # the summary line and the exit status
#
# A check is a name and a command: ok when the command succeeds; otherwise
# FAIL, followed by what the command printed, which says what went wrong.
# Every check prints one line:
#   ok   NAME
#   FAIL NAME      and below it, indented, what went wrong
#   skip NAME: REASON
# The predicates below print nothing when they hold.

# The functions are called by the scripts that source this file.
# shellcheck disable=SC2317 shell=bash

failures=0
skipped=0
passed=0

# need TOOL PACKAGE [TOOL PACKAGE ...]: for the tools that every check of the
# script needs: skips the whole script (77), naming the Debian package, when
# a TOOL command is missing.
need() {
  while (($# >= 2)); do
    if ! command -v "$1" >/dev/null 2>&1; then
      echo "skipped: no $1 command (Debian package $2)"
      exit 77
    fi
    shift 2
  done
}

pass() {
  echo "ok   $1"
  passed=$((passed + 1))
}

# fail NAME [DETAIL]: a FAIL line, and the detail below it, indented.
fail() {
  echo "FAIL $1"
  [[ -n ${2:-} ]] && printf '       %s\n' "${2//$'\n'/$'\n'       }"
  failures=$((failures + 1))
}

# skip NAME REASON
skip() {
  echo "skip $1: $2"
  skipped=$((skipped + 1))
}

# check [--needs TOOL:PACKAGE]... NAME COMMAND...: ok when COMMAND succeeds;
# else FAIL with what it printed. COMMAND runs in a subshell, so it changes
# nothing of the script's. With --needs, a TOOL command that is missing
# makes a skip line in the check's place, naming the Debian package: a tool
# that only some checks need skips those checks, not the script.
check() {
  local missing=
  while [[ ${1-} == --needs ]]; do
    [[ -n $missing ]] || command -v "${2%%:*}" >/dev/null 2>&1 ||
      missing="needs ${2%%:*} (Debian package ${2#*:})"
    shift 2
  done
  local name=$1 said
  shift
  if [[ -n $missing ]]; then
    skip "$name" "$missing"
  elif said=$("$@" 2>&1); then
    pass "$name"
  else
    fail "$name" "$said"
  fi
}

# same_text EXPECTED ACTUAL: the two strings are equal.
same_text() {
  [[ $1 == "$2" ]] && return 0
  if [[ $1 == *$'\n'* || $2 == *$'\n'* ]]; then
    diff <(printf '%s\n' "$1") <(printf '%s\n' "$2")
  else
    echo "expected: $1"
    echo "actual:   $2"
  fi
  return 1
}

# same_file EXPECTED_FILE ACTUAL_FILE: the files are equal byte for byte;
# else the start of their unified diff, control bytes made visible (a CR is
# ^M, a line's end $).
same_file() {
  cmp -s -- "$1" "$2" && return 0
  diff -u --label expected --label actual <(cat -A -- "$1" 2>&1) <(cat -A -- "$2" 2>&1) |
    head -n 40
  return 1
}

# lintian_clean DEB: lintian finds no error and no warning in the Debian
# package. It warns when it runs as root, which CI does; that line is no
# verdict.
lintian_clean() {
  local said status
  said=$(lintian --fail-on error,warning "$1" 2>&1)
  status=$?
  said=$(grep -v '^running with root privileges' <<<"$said")
  ((status == 0)) && [[ -z $said ]] && return 0
  echo "status $status"
  printf '%s\n' "$said"
  return 1
}

# remove_faketime_leftovers: libfaketime keeps a semaphore and a
# shared-memory file named after each process it runs in, and leaves them
# when the process is killed, or ends by _exit as the program does when the
# library is preloaded without the faketime launcher; a later faketime whose
# process id comes round again then fails to start ("sem_open: File
# exists"). Those of processes that have ended are removed.
remove_faketime_leftovers() {
  local stale
  for stale in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
    [[ -e $stale ]] && ! kill -0 "${stale##*_}" 2>/dev/null && rm -f "$stale"
  done
  return 0
}

# finish_checks: the summary line, and the exit status: 1 when a check failed,
# else 77 (skipped) when every check was skipped, else 0.
finish_checks() {
  if ((failures > 0)); then
    echo "$failures check(s) failed, $skipped skipped"
    exit 1
  fi
  if ((passed == 0 && skipped > 0)); then
    echo "all $skipped check(s) skipped"
    exit 77
  fi
  if ((skipped > 0)); then
    echo "$passed check(s) passed, $skipped skipped"
  else
    echo "all checks passed"
  fi
  exit 0
}
