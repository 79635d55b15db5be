#!/usr/bin/env bash
# Runs a Windows program under Wine with a console of its own, unseen, and
# passes on its output and its exit status.
#
# Usage: with_console.sh PROGRAM.exe [ARGUMENT...]
#
# Wine gives a process a console only when one of its standard streams is a
# terminal; CTest's are pipes. So the program runs with a pseudo-terminal
# (from script, of util-linux) as its standard input, and its output goes to
# a file: with its standard output and error away from the terminal, Wine's
# console is one that no terminal shows, 80 columns by 150 rows, whose cells
# the program can read back.
set -u
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=../checks.sh
. "$here/../checks.sh" || exit 1
need script bsdutils
output=$(mktemp) || exit 1
trap 'rm -f -- "$output"' EXIT
printf -v command '%q ' "$here/wine_run.sh" "$@"
# -e passes the program's status on; the terminal itself carries nothing.
script -qec "$command >$(printf %q "$output") 2>&1" /dev/null </dev/null >/dev/null
status=$?
cat -- "$output"
exit "$status"
