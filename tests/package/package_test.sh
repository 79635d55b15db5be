#!/usr/bin/env bash
# The Debian package as CPack makes it from a build folder: its files, its
# control fields, the stripped program in it and what that program prints, the
# manual page rendered without a warning and naming the package's version, the
# same bytes from a second run of cpack, and lintian's verdict when lintian is
# installed.
#
# Usage: package_test.sh BUILD_FOLDER
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool that every check needs is missing. Without groff or
# lintian only the checks that need them are skipped.
set -u
build=${1:?usage: package_test.sh BUILD_FOLDER}
# shellcheck source=../checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1
need cpack cmake dpkg-deb dpkg dpkg-shlibdeps dpkg-dev readelf binutils setsid util-linux

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  fail "cpack -G DEB makes a package" "$(cat "$work/cpack.log")"
  finish_checks
fi
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb=$work/julian-demo_${version}_$arch.deb
check "the package is named julian-demo_<version>_<arch>.deb" same_text \
  "$(basename "$deb")" "$(cd "$work" && ls -- *.deb)"

check "the package holds the program, its manual page and its documentation" same_text \
  "./usr/
./usr/bin/
./usr/bin/julian-demo
./usr/share/
./usr/share/doc/
./usr/share/doc/julian-demo/
./usr/share/doc/julian-demo/README.md.gz
./usr/share/doc/julian-demo/changelog.gz
./usr/share/doc/julian-demo/copyright
./usr/share/lintian/
./usr/share/lintian/overrides/
./usr/share/lintian/overrides/julian-demo
./usr/share/man/
./usr/share/man/man1/
./usr/share/man/man1/julian-demo.1.gz" \
  "$(dpkg-deb -c "$deb" | awk '{ print $6 }')"

field() { dpkg-deb -f "$deb" "$1"; }
check "control: Package, Version, Architecture, Section, Priority" same_text \
  "julian-demo $version $arch utils optional" \
  "$(field Package) $(field Version) $(field Architecture) $(field Section) $(field Priority)"
depends=$(field Depends)
if [[ $depends =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]]; then
  pass "control: Depends on the C library alone, as dpkg-shlibdeps found ($depends)"
else
  fail "control: Depends on the C library alone, as dpkg-shlibdeps found: $depends"
fi
description=$(field Description)
if [[ $(wc -l <<<"$description") -ge 4 && $description == *"80 x 25 PC colour text"* ]]; then
  pass "control: a synopsis and an extended description"
else
  fail "control: a synopsis and an extended description" "$description"
fi
if [[ $(field Maintainer) == *"<"*"@"*">" ]]; then
  pass "control: a maintainer with an address"
else
  fail "control: a maintainer with an address: $(field Maintainer)"
fi

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/julian-demo
if readelf -S "$program" | grep -q -E '\.symtab|\.debug|\.comment'; then
  fail "the program is stripped (no symbols, debugging data or compiler notes)"
else
  pass "the program is stripped (no symbols, debugging data or compiler notes)"
fi
lines=$(setsid -w "$program" </dev/null 2>"$work/err" | tr -d '\r' | wc -l)
check "the packaged program prints the report's 11 lines with no terminal, exit status 0" same_text \
  "11 0 ''" "$lines ${PIPESTATUS[0]} '$(cat "$work/err")'"

doc=$work/root/usr/share/doc/julian-demo
if grep -q '^License: Expat$' "$doc/copyright" &&
  grep -q 'Copyright: 2026 The julian-demo authors' "$doc/copyright"; then
  pass "copyright: the MIT (Expat) licence in Debian's format"
else
  fail "copyright: the MIT (Expat) licence in Debian's format"
fi
if command -v dpkg-parsechangelog >/dev/null &&
  [[ $(gzip -dc "$doc/changelog.gz" | dpkg-parsechangelog -l- -SVersion 2>&1) == "$version" ]]; then
  pass "changelog.gz: a Debian changelog of version $version"
else
  fail "changelog.gz: a Debian changelog of version $version"
fi

page=$work/root/usr/share/man/man1/julian-demo.1.gz
# renders_cleanly PAGE: groff renders the gzipped manual page with no warning.
# shellcheck disable=SC2317  # called through check
renders_cleanly() { same_text "" "$(gzip -dc "$1" | groff -man -ww -z 2>&1)"; }
check --needs groff:groff-base "the manual page renders with no warning (groff -man -ww)" \
  renders_cleanly "$page"
check "the manual page's footer names the package's version" same_text \
  "\"julian-demo $version\"" "$(gzip -dc "$page" | sed -n 's/^\.TH [^"]*\("[^"]*"\).*/\1/p')"
readme=$(gzip -dc "$doc/README.md.gz")
links=$(grep -o -E '\]\([^)#:]+\)' <<<"$readme" | sort -u)
check "the README links only to files installed beside it" same_text "](copyright)" "$links"

# Made again a few seconds later, unless SOURCE_DATE_EPOCH says otherwise.
sleep 1
if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/again" >"$work/cpack.log" 2>&1 &&
  cmp -s "$deb" "$work/again/$(basename "$deb")"; then
  pass "a second cpack run makes the same bytes"
else
  fail "a second cpack run makes the same bytes"
  sed 's/^/       /' "$work/cpack.log"
fi

check --needs lintian:lintian "lintian: no error, no warning" lintian_clean "$deb"
finish_checks
