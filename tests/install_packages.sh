#!/usr/bin/env bash
# Installs the Debian packages that the tests need, those of
# tests/packages.txt and any named on the command line, when dpkg does not
# list them as installed. The developer presets' configure step and .ci/run
# both call it.
#
#   tests/install_packages.sh [--arch ARCH]... [--no-install] [PACKAGE...]
#
#   --arch ARCH   also the list's lines for the cross build for the Debian
#                 architecture ARCH, or for every one of them with `any`
#   --no-install  only say what is missing, and the command that installs it
#
# A package of another architecture (PACKAGE:ARCH, as the AArch64 build's
# arm64 libraries) is installed once dpkg takes that architecture.
#
# It installs only as root, where apt-get exists, and not when the
# environment variable JULIAN_INSTALL_TEST_PACKAGES is false as CMake reads
# it (OFF, 0, NO, FALSE, N, or empty), which a packager can set for a
# workflow that takes no -D. On a machine without dpkg it checks nothing.
#
# Exit status: 0 when everything is installed (or nothing can be checked),
# 1 when something is missing and was not installed (the command is
# printed), 2 for a usage error (the usage is printed), 3 when apt-get
# failed (its words are printed).
set -uo pipefail

list=$(dirname "${BASH_SOURCE[0]}")/packages.txt
arches=()
install=true
names=()
usage="usage: $0 [--arch ARCH]... [--no-install] [PACKAGE...]"
while (($#)); do
  case $1 in
    --arch) (($# >= 2)) || { echo "$usage" >&2; exit 2; }; arches+=("$2"); shift ;;
    --no-install) install=false ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) names+=("$1") ;;
  esac
  shift
done
case ${JULIAN_INSTALL_TEST_PACKAGES-ON} in
  [Oo][Ff][Ff] | 0 | [Nn][Oo] | [Ff][Aa][Ll][Ss][Ee] | [Nn] | '') install=false ;;
esac

command -v dpkg-query >/dev/null || exit 0

# The list: a package a line; a line ending in [ARCH ...] is for the cross
# builds for those Debian architectures only.
wanted=" ${arches[*]} "
while read -r name builds; do
  take=true
  if [[ -n $builds ]]; then
    take=false
    builds=${builds#[}
    for build in ${builds%]}; do
      [[ $wanted == *" $build "* || $wanted == *" any "* ]] && take=true
    done
  fi
  $take && names+=("$name")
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

# A package of another architecture needs dpkg to take that architecture,
# and apt-get the archive's lists of it.
foreign=" $(dpkg --print-foreign-architectures | tr '\n' ' ') "
new_arches=()
for name in "${missing[@]}"; do
  [[ $name == *:* ]] || continue
  arch=${name#*:}
  [[ $arch == "$native" || $foreign == *" $arch "* || " ${new_arches[*]} " == *" $arch "* ]] ||
    new_arches+=("$arch")
done

if ! $install || [[ $(id -u) != 0 ]] || ! command -v apt-get >/dev/null; then
  how="sudo apt-get install --no-install-recommends ${missing[*]}"
  if ((${#new_arches[@]})); then
    how="sudo apt-get update && $how"
    for arch in "${new_arches[@]}"; do how="sudo dpkg --add-architecture $arch && $how"; done
  fi
  echo "Packages missing; to install them: $how"
  exit 1
fi

echo "Installing the missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt-get on the machine holds dpkg's lock for a while: wait for it.
apt=(apt-get -qq -o DPkg::Lock::Timeout=600)
if ((${#new_arches[@]})); then
  for arch in "${new_arches[@]}"; do dpkg --add-architecture "$arch"; done
  "${apt[@]}" update >/dev/null 2>&1
fi
# apt-get's own words are shown only when it fails.
if ! said=$("${apt[@]}" install -y --no-install-recommends "${missing[@]}" 2>&1); then
  # The package lists may be out of date, or never fetched on this machine.
  "${apt[@]}" update >/dev/null 2>&1
  if ! said=$("${apt[@]}" install -y --no-install-recommends "${missing[@]}" 2>&1); then
    echo "apt-get could not install the packages (${missing[*]}); apt-get said:"
    echo "$said"
    exit 3
  fi
fi
