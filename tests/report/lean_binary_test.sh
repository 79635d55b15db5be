#!/usr/bin/env bash
# The built program stays close to a bare process: the C library is shared
# (so that date-faking tools can reach its clock), the C++ runtime is linked
# in, and nothing on its path brings in iostreams, locales, the mathematical
# library, the runtime's floating-point text routines or its demangler.
set -u
program=${1:?usage: lean_binary_test.sh PATH_TO_julian-demo}
for tool in ldd nm; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool missing (Debian package binutils / libc-bin)"; exit 77; }
done

failed=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1"; failed=1; fi
}
# lacks FILE PATTERN: no line of FILE matches the extended regular expression.
# shellcheck disable=SC2317  # called through check
lacks() { ! grep -q -E -- "$2" "$1"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ldd "$program" >"$work/libraries"
nm -C "$program" >"$work/symbols"
[ -s "$work/symbols" ] || { echo "FAIL: nm found no symbols in $program"; exit 1; }

check "the C library is linked dynamically" grep -q 'libc\.so' "$work/libraries"
check "libstdc++ is linked statically" lacks "$work/libraries" 'libstdc\+\+'
check "libgcc is linked statically" lacks "$work/libraries" 'libgcc_s'
check "no iostreams" lacks "$work/symbols" 'std::ios_base|std::basic_ostream|std::basic_istream'
check "no locales" lacks "$work/symbols" 'std::locale::'
check "no mathematical library" lacks "$work/libraries" 'libm\.so'
check "no floating-point to_chars" lacks "$work/symbols" '__floating_to_chars|ryu::'
check "no demangler (the verbose terminate handler)" \
  lacks "$work/symbols" '__cxa_demangle|__verbose_terminate_handler\(\)$'
exit "$failed"
