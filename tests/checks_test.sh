#!/usr/bin/env bash
# The check layer itself (checks.sh): what a script that sources it prints
# and the status it ends with, for checks that pass, fail and are skipped,
# a tool the whole script needs and one that only a check needs.
set -u
layer=$(realpath -- "$(dirname -- "${BASH_SOURCE[0]}")/checks.sh")
# shellcheck source=checks.sh
. "$layer" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'one\ntwo\r\nthree\n' >"$work/expected"
printf 'one\ntwo\nthree\n' >"$work/actual"

# script_gives STATUS OUTPUT BODY: a script of BODY, sourcing the layer,
# ends with STATUS and prints exactly OUTPUT.
# shellcheck disable=SC2317  # called through check
script_gives() {
  printf '. %q || exit 1\ncd %q\n%s\n' "$layer" "$work" "$3" >"$work/script.sh"
  local said status
  said=$(bash "$work/script.sh" 2>&1)
  status=$?
  same_text "$1" "$status" && same_text "$2" "$said"
}

check "passing checks: ok lines, 0" script_gives 0 "ok   a
ok   b
all checks passed" 'check a true; check b same_text x x; finish_checks'

check "a failing check: its detail indented below, 1" script_gives 1 "FAIL a
       expected: x
       actual:   y
1 check(s) failed, 0 skipped" 'check a same_text x y; finish_checks'

check "a check whose tool is missing is skipped alone; the script passes, 0" script_gives 0 \
  "skip a: needs no-such-tool (Debian package no-such-package)
ok   b
1 check(s) passed, 1 skipped" \
  'check --needs no-such-tool:no-such-package a true; check b true; finish_checks'

check "a check whose tool is there runs" script_gives 1 "FAIL a
1 check(s) failed, 0 skipped" 'check --needs bash:bash a false; finish_checks'

check "a check's second tool missing skips it too, naming that one" script_gives 77 \
  "skip a: needs no-such-tool (Debian package p)
all 1 check(s) skipped" 'check --needs bash:bash --needs no-such-tool:p a true; finish_checks'

check "every check skipped: 77" script_gives 77 \
  "skip a: needs no-such-tool (Debian package p)
all 1 check(s) skipped" 'check --needs no-such-tool:p a true; finish_checks'

check "a failure outweighs a skip: 1" script_gives 1 \
  "skip a: needs no-such-tool (Debian package p)
FAIL b
1 check(s) failed, 1 skipped" 'check --needs no-such-tool:p a true; check b false; finish_checks'

check "a tool every check needs skips the script: 77" script_gives 77 \
  "skipped: no no-such-tool command (Debian package p)" \
  'need no-such-tool p; check a true; finish_checks'

# The carriage return that one file has and the other lacks is shown.
check "same_file: the unified diff, control bytes made visible" script_gives 1 "FAIL a
       --- expected
       +++ actual
       @@ -1,3 +1,3 @@
        one\$
       -two^M\$
       +two\$
        three\$
1 check(s) failed, 0 skipped" 'check a same_file expected actual; finish_checks'

check "same_file: equal files" script_gives 0 "ok   a
all checks passed" 'check a same_file expected expected; finish_checks'

finish_checks
