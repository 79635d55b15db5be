#!/usr/bin/env bash
# The README's commands, run in order as a newcomer runs them on a fresh copy
# of the sources (the release archive, unpacked in a home of its own): the
# quick start's build, the pipe examples, the install to ~/.local, the manual
# page, and the uninstall. The commands are the README's own: each block
# that follows the line <!-- run by tests/readme_commands_test.sh -->, wherever
# it stands, is run line by line in the unpacked tree, with no terminal, so
# that none is cleared; the test workflows, of which this test is one, are
# left out.
#
# The home starts with an empty ~/.local/bin and ~/.local/share/doc, as a
# user who has made ready for installed tools has them: the uninstall keeps
# both and removes the folders that the install made. Then, with no ~/.local
# at all, the install twice and the uninstall leave none behind.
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
check "the quick start is the README's first block: the run and test workflows" same_text \
  $'cmake --workflow --preset run\ncmake --workflow --preset test' "$(head -n 2 <<<"$listed")"
install=$(grep -m 1 '^cmake --install build/run ' <<<"$listed")
uninstall=$(grep -m 1 '^cmake --build build/run --target uninstall$' <<<"$listed")
check "the README's blocks install and uninstall" test -n "$install" -a -n "$uninstall"

# What the home holds beside the sources.
left_in_home() { find "$HOME" -mindepth 1 -path "$tree" -prune -o -print | sort; }
mkdir -p -- "$HOME/.local/bin" "$HOME/.local/share/doc"
before=$(left_in_home)

# run COMMAND: the command as the README's reader runs it, in the tree.
run() { setsid -w bash -c "cd \"\$1\" && $1" bash "$tree" </dev/null; }

for command in "${commands[@]}"; do
  needs=()
  case $command in
    "cmake --workflow --preset test"*) continue ;;
    man\ *) needs=(--needs man:man-db) ;;
  esac
  check "${needs[@]}" "$command" run "$command"
  case $command in
    "cmake --install "*)
      check "installed: ~/.local/bin/julian-demo and ~/.local/share/man/man1/julian-demo.1.gz" \
        test -x "$HOME/.local/bin/julian-demo" -a -f "$HOME/.local/share/man/man1/julian-demo.1.gz"
      ;;
  esac
done
check "with no terminal, the same bytes as to a file" same_file "$tree/report.txt" "$tree/out.txt"
check "uninstalled: the folders that were there stay, empty; nothing else is left" \
  same_text "$before" "$(left_in_home)"

# shellcheck disable=SC2317  # called through check
installed_twice() { run "$install" && run "$install"; }
# shellcheck disable=SC2317
uninstalled_to() { run "$uninstall" >/dev/null && same_text "$1" "$(left_in_home)"; }
rm -rf -- "$HOME/.local"
before=$(left_in_home)
check "with no ~/.local: installed twice" installed_twice
check "... and uninstalled, not even an empty folder is left" uninstalled_to "$before"
finish_checks
