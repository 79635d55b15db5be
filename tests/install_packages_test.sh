#!/usr/bin/env bash
# install_packages.sh against stand-ins for dpkg, dpkg-query, id and
# apt-get: what it finds missing, when it installs, what it says.
set -uo pipefail
. "$(dirname -- "${BASH_SOURCE[0]}")/checks.sh" || exit 1
script=$(dirname "${BASH_SOURCE[0]}")/install_packages.sh
list=$(dirname "${BASH_SOURCE[0]}")/packages.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
sed 's/$/ installed/' "$FAKE/installed"
EOF
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/sh
case $1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) cat "$FAKE/foreign" ;;
  --add-architecture) echo "dpkg $*" >>"$FAKE/log" ;;
esac
EOF
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$FAKE/log"
case " $* " in *" install "*) [ "$FAKE_APT" = fails ] && { echo "E: Unable to locate package"; exit 100; } ;; esac
exit 0
EOF
chmod +x "$work/bin/"*

# Every package of the list as dpkg names it once installed: a package of
# the machine's own architecture qualified (Multi-Arch: same) or not, one
# for all architectures as such; those of the cross builds apart.
packages=$(grep -E '^[a-z0-9]' "$list")
native=$(grep -v ' \[' <<<"$packages")
everything=$(sed -e '1s/$/:all/' -e '2,$s/$/:amd64/' <<<"$native")
arm64=$(sed -n 's/^\([^ ]*:arm64\) \[.*/\1/p' <<<"$packages")
cross_tools=$(sed -n 's/^\([^ :]*\) \[.*/\1:amd64/p' <<<"$packages")

# runs_as INSTALLED FOREIGN UID APT SETTING OPTIONS STATUS SAID RAN: with
# what is installed, arm64 foreign or not, the uid, apt-get working or
# failing, the environment variable ("-" for unset) and the options, the
# script ends with STATUS, prints a line holding SAID (or nothing, for "")
# and has run RAN (or nothing, for "").
runs_as() {
  local installed=$1 foreign=$2 uid=$3 apt=$4 setting=$5 options=$6
  local status=$7 said=$8 ran=$9
  printf '%s\n' "$installed" >"$work/installed"
  printf '%s' "$foreign" >"$work/foreign"
  : >"$work/log"
  local output actual
  local variable=(JULIAN_INSTALL_TEST_PACKAGES="$setting")
  [[ $setting == - ]] && variable=(-u JULIAN_INSTALL_TEST_PACKAGES)
  output=$(env "${variable[@]}" PATH="$work/bin:$PATH" FAKE="$work" FAKE_UID="$uid" \
    FAKE_APT="$apt" bash "$script" $options 2>&1)
  actual=$?
  local log
  log=$(grep -E 'install|add-architecture' "$work/log" | tr '\n' ';')
  if [[ $actual == "$status" ]] &&
    { [[ -z $said && -z $output ]] || { [[ -n $said ]] && grep -qF -- "$said" <<<"$output"; }; } &&
    { [[ -z $ran && -z $log ]] || { [[ -n $ran ]] && grep -qF -- "$ran" <<<"$log"; }; }; then
    return 0
  fi
  echo "status $actual, said: $output; ran: $log"
  return 1
}

# log_lacks WORDS: the last run ran nothing that names WORDS.
log_lacks() {
  ! grep -F -- "$1" "$work/log"
}

without_mpfr=$(grep -vx 'libmpfr-dev:amd64' <<<"$everything")
all_cross=$(printf '%s\n%s\n%s' "$everything" "$cross_tools" "$arm64")
without_s390x=$(grep -vx 'g++-s390x-linux-gnu:amd64' <<<"$all_cross")

check "all installed (M-A same ones qualified), the cross builds' lines left out: nothing said or run" \
  runs_as "$everything" "" 0 works - "" 0 "" ""
check "with --arch arm64 its lines too, once arm64 is added to dpkg" runs_as \
  "$everything" "" 0 works - "--arch arm64" 0 \
  "Installing the missing packages: qemu-user g++-aarch64-linux-gnu libmpfr-dev:arm64" \
  "dpkg --add-architecture arm64"
check "with --arch s390x its toolchain alone, and dpkg left as it is" runs_as \
  "$everything" "" 0 works - "--arch s390x" 0 \
  "Installing the missing packages: qemu-user g++-s390x-linux-gnu" \
  "install -y --no-install-recommends qemu-user g++-s390x-linux-gnu;"
check "... and no architecture added to dpkg for them" log_lacks "add-architecture"
check "--arch any: every cross build's lines" runs_as \
  "$without_s390x" "arm64" 1000 works - "--arch any" 1 \
  "sudo apt-get install --no-install-recommends g++-s390x-linux-gnu" ""
check "all installed with arm64: nothing said or run" runs_as \
  "$all_cross" "arm64" 0 works - "--arch arm64 --arch armhf" 0 "" ""
check "a missing one installed as root" runs_as \
  "$without_mpfr" "" 0 works - "" 0 "Installing the missing packages: libmpfr-dev" \
  "install -y --no-install-recommends libmpfr-dev"
check "not root: the command, nothing run" runs_as \
  "$without_mpfr" "" 1000 works - "" 1 \
  "to install them: sudo apt-get install --no-install-recommends libmpfr-dev" ""
check "the environment variable turns installing off" runs_as \
  "$without_mpfr" "" 0 works "OFF" "" 1 "sudo apt-get install" ""
check "so does an empty one, as CMake reads it" runs_as \
  "$without_mpfr" "" 0 works "" "" 1 "sudo apt-get install" ""
check "ON leaves it on" runs_as \
  "$without_mpfr" "" 0 works ON "" 0 "Installing" "install"
check "and the option" runs_as \
  "$without_mpfr" "" 0 works - "--no-install" 1 "sudo apt-get install" ""
check "an extra package named on the command line" runs_as \
  "$everything" "" 1000 works - "strace" 1 "--no-install-recommends strace" ""
check "without arm64 in dpkg: the command adds it first" runs_as \
  "$everything" "" 1000 works - "--arch arm64" 1 \
  "sudo dpkg --add-architecture arm64 && sudo apt-get update" ""
check "apt-get failing: status 3 and its words" runs_as \
  "$without_mpfr" "" 0 fails - "" 3 "E: Unable to locate package" "install"
# A usage error stops before dpkg is asked anything: status 2, the usage.
for options in "--arch" "--no-such-option"; do
  check "usage error ($options): status 2 and the usage" runs_as \
    "$everything" "" 0 works - "$options" 2 "usage: " ""
done

finish_checks
