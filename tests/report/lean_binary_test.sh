#!/usr/bin/env bash
# The built program stays close to a bare process: the C library is shared
# (so that date-faking tools can reach its clock), the C++ runtime is linked
# in, and nothing on its path brings in iostreams, locales, the mathematical
# library, the runtime's floating-point text routines or its demangler.
set -u
program=${1:?usage: lean_binary_test.sh PATH_TO_julian-demo}
# shellcheck source=../checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/../checks.sh" || exit 1
need ldd libc-bin nm binutils

# lacks FILE PATTERN: no line of FILE matches the extended regular expression.
# shellcheck disable=SC2317  # called through check
lacks() { ! grep -m 3 -E -- "$2" "$1"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ldd "$program" >"$work/libraries"
nm -C "$program" >"$work/symbols"
[ -s "$work/symbols" ] || { fail "nm found no symbols in $program"; finish_checks; }

check "the C library is linked dynamically" grep -q 'libc\.so' "$work/libraries"
check "libstdc++ is linked statically" lacks "$work/libraries" 'libstdc\+\+'
check "libgcc is linked statically" lacks "$work/libraries" 'libgcc_s'
check "no iostreams" lacks "$work/symbols" 'std::ios_base|std::basic_ostream|std::basic_istream'
check "no locales" lacks "$work/symbols" 'std::locale::'
check "no mathematical library" lacks "$work/libraries" 'libm\.so'
check "no floating-point to_chars" lacks "$work/symbols" '__floating_to_chars|ryu::'
check "no demangler (the verbose terminate handler)" \
  lacks "$work/symbols" '__cxa_demangle|__verbose_terminate_handler\(\)$'
finish_checks
