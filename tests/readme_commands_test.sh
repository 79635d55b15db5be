#!/usr/bin/env bash
# The README's commands, run in order as a newcomer runs them on a fresh copy
# of the sources (the release archive, unpacked in a home of its own): the
# quick start's build, the pipe examples, the install to ~/.local, the manual
# page, and the uninstall, which leaves the home as it found it, with no
# empty folder behind. The commands are the README's own: each block that
# follows the line <!-- run by tests/readme_commands_test.sh --> is run, line
# by line, in the unpacked tree, with no terminal, so that none is cleared.
#
# Usage: readme_commands_test.sh ARCHIVE
# Prints one line per check; exits 0 when all pass, 1 when any fails, and 77
# (skipped) when a tool it needs is missing.
set -u
archive=${1:?usage: readme_commands_test.sh ARCHIVE}
# shellcheck source=checks.sh
. "$(dirname -- "${BASH_SOURCE[0]}")/checks.sh" || exit 1
need cmake cmake ninja ninja-build tar tar setsid util-linux

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
mkdir -- "$HOME"
tar -xzf "$archive" -C "$HOME"
tree=$(echo "$HOME"/julian-demo-*)
# man finds the installed page through the folder beside ~/.local/bin.
export PATH=$HOME/.local/bin:$PATH

mapfile -t commands < <(awk '
  /^ *<!-- run by tests\/readme_commands_test\.sh -->$/ { marked = 1; next }
  marked && /^ *```sh$/ { block = 1; marked = 0; indent = index($0, "`") - 1; next }
  block && /^ *```$/ { block = 0; next }
  block && NF { print substr($0, indent + 1) }
  { marked = 0 }' "$tree/README.md")
listed=$(printf '%s\n' "${commands[@]}")
for wanted in '^cmake --workflow --preset run$' '^cmake --install build/run ' 'install_manifest\.txt'; do
  check "the README's marked blocks hold a command matching $wanted" grep -q -- "$wanted" <<<"$listed"
done

# What the home holds beside the sources, before and after.
left_in_home() { find "$HOME" -mindepth 1 -path "$tree" -prune -o -print | sort; }
before=$(left_in_home)

for command in "${commands[@]}"; do
  case $command in
    # The test suite, of which this test is one.
    "cmake --workflow --preset test") continue ;;
    man\ *)
      if ! command -v man >/dev/null; then
        skip "$command" "no man command (Debian package man-db)"
        continue
      fi
      ;;
  esac
  check "$command" setsid -w bash -c "cd \"\$1\" && $command" bash "$tree" </dev/null
  case $command in
    "cmake --install "*)
      check "installed: ~/.local/bin/julian-demo and ~/.local/share/man/man1/julian-demo.1.gz" \
        test -x "$HOME/.local/bin/julian-demo" -a -f "$HOME/.local/share/man/man1/julian-demo.1.gz"
      ;;
  esac
done
check "with no terminal, the same bytes as to a file" same_file "$tree/report.txt" "$tree/out.txt"
check "uninstalled, nothing is left behind, not even an empty folder" same_text "$before" "$(left_in_home)"
finish_checks
