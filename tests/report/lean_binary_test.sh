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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ldd "$program" >"$work/libraries"
nm -C "$program" >"$work/symbols"
[ -s "$work/symbols" ] || { echo "FAIL: nm found no symbols in $program"; exit 1; }

check "the C library is linked dynamically" grep -q 'libc\.so' "$work/libraries"
check "libstdc++ is linked statically" bash -c '! grep -q "libstdc++" "$0"' "$work/libraries"
check "libgcc is linked statically" bash -c '! grep -q "libgcc_s" "$0"' "$work/libraries"
check "no iostreams" bash -c '! grep -q -E "std::ios_base|std::basic_ostream|std::basic_istream" "$0"' "$work/symbols"
check "no locales" bash -c '! grep -q -E "std::locale::" "$0"' "$work/symbols"
check "no mathematical library" bash -c '! grep -q "libm\.so" "$0"' "$work/libraries"
check "no floating-point to_chars" bash -c '! grep -q -E "__floating_to_chars|ryu::" "$0"' "$work/symbols"
check "no demangler (the verbose terminate handler)" \
  bash -c '! grep -q -E "__cxa_demangle|__verbose_terminate_handler\(\)$" "$0"' "$work/symbols"
exit "$failed"
