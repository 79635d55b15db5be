#!/usr/bin/env bash
# Installs the Debian packages that the tests need, those of
# tests/packages.txt and any named on the command line, when dpkg does not
# list them as installed. The developer presets' configure step and .ci/run
# both call it.
#
#   tests/install_packages.sh [--arm64] [--no-install] [PACKAGE...]
#
#   --arm64       also the list's PACKAGE:arm64 lines, the libraries that the
#                 AArch64 build's tests link, which need arm64 among dpkg's
#                 architectures
#   --no-install  only say what is missing, and the command that installs it
#
# It installs only as root, where apt-get exists, and not when the
# environment variable JULIAN_INSTALL_TEST_PACKAGES is false as CMake reads
# it (OFF, 0, NO, FALSE, N, or empty), which a packager can set for a
# workflow that takes no -D. On a machine without dpkg it checks nothing.
#
# Exit status: 0 when everything is installed (or nothing can be checked),
# 1 when something is missing and was not installed (the command is
# printed), 2 when apt-get failed (its words are printed).
set -uo pipefail

list=$(dirname "${BASH_SOURCE[0]}")/packages.txt
arm64=false
install=true
names=()
for argument in "$@"; do
  case $argument in
    --arm64) arm64=true ;;
    --no-install) install=false ;;
    -*) echo "usage: $0 [--arm64] [--no-install] [PACKAGE...]" >&2; exit 2 ;;
    *) names+=("$argument") ;;
  esac
done
case ${JULIAN_INSTALL_TEST_PACKAGES-ON} in
  [Oo][Ff][Ff] | 0 | [Nn][Oo] | [Ff][Aa][Ll][Ss][Ee] | [Nn] | '') install=false ;;
esac

command -v dpkg-query >/dev/null || exit 0

# The list: a package a line; a line naming PACKAGE:arm64 is for the AArch64
# build only.
while read -r name; do
  if [[ $name != *:arm64 ]] || $arm64; then names+=("$name"); fi
done < <(grep -E '^[a-z0-9]' "$list")

# "name:architecture" for each package that dpkg has installed; a name in
# the list without one means the machine's own, or a package for all.
installed=$(dpkg-query -W -f='${Package}:${Architecture} ${db:Status-Status}\n' "${names[@]}" \
  2>/dev/null | sed -n 's/ installed$//p')
native=$(dpkg --print-architecture)
missing=()
for name in "${names[@]}"; do
  [[ $name == *:* ]] && forms=("$name") || forms=("$name:$native" "$name:all")
  grep -qxF "${forms[@]/#/-e}" <<<"$installed" || missing+=("$name")
done
((${#missing[@]})) || exit 0

# The arm64 libraries need dpkg to take arm64 packages, and apt-get the
# archive's arm64 lists.
new_architecture=false
if $arm64 && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  new_architecture=true
fi

if ! $install || [[ $(id -u) != 0 ]] || ! command -v apt-get >/dev/null; then
  how="sudo apt-get install --no-install-recommends ${missing[*]}"
  if $new_architecture; then
    how="sudo dpkg --add-architecture arm64 && sudo apt-get update && $how"
  fi
  echo "Packages missing; to install them: $how"
  exit 1
fi

echo "Installing the missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt-get on the machine holds dpkg's lock for a while: wait for it.
apt=(apt-get -qq -o DPkg::Lock::Timeout=600)
if $new_architecture; then
  dpkg --add-architecture arm64
  "${apt[@]}" update >/dev/null 2>&1
fi
# apt-get's own words are shown only when it fails.
if ! said=$("${apt[@]}" install -y --no-install-recommends "${missing[@]}" 2>&1); then
  # The package lists may be out of date, or never fetched on this machine.
  "${apt[@]}" update >/dev/null 2>&1
  if ! said=$("${apt[@]}" install -y --no-install-recommends "${missing[@]}" 2>&1); then
    echo "apt-get could not install the packages (${missing[*]}); apt-get said:"
    echo "$said"
    exit 2
  fi
fi
