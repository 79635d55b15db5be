#!/usr/bin/env bash
# Makes the README's picture: the built program's real screen, run at a fixed
# date in a detached 80 x 25 tmux pane, captured with its escapes and drawn by
# ImageMagick in a monospace font, one character cell of the font a cell, in
# the PC's standard text colours, the cursor as an underline.
#
#   doc/screenshot.sh [PROGRAM [PICTURE]]
#
# PROGRAM defaults to build/run/julian-demo, or build/dev/julian-demo when
# only that one is built; PICTURE to doc/screen.png. Both defaults are taken
# from the repository that holds this script, wherever it is run from.
#
# Debian packages it needs: tmux, faketime, imagemagick, fonts-dejavu-core,
# and perl-base and coreutils, which every Debian system has.
#
# Everything is made in a temporary directory, with a tmux server of its own;
# both go when the script ends, however it ends. The PNG holds no time stamp,
# so the same program, font and ImageMagick give the same file.

set -euo pipefail

# A Tuesday, in a leap year, on its last day: the report's longest numbers.
readonly kDate='2024-12-31 12:00:00'
readonly kColumns=80 kRows=25
readonly kFont=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
# 16 points at ImageMagick's 72 dots per inch: a 10 x 19 cell, an
# 800 x 475 picture.
readonly kPointSize=16
readonly kRunSeconds=10

doc=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname -- "$doc")
me=${0##*/}

die() {
  echo "$me: $*" >&2
  exit 1
}

(($# <= 2)) || die "usage: $me [PROGRAM [PICTURE]]"

if (($# >= 1)); then
  program=$1
elif [[ -x $root/build/run/julian-demo ]]; then
  program=$root/build/run/julian-demo
else
  program=$root/build/dev/julian-demo
fi
[[ -f $program && -x $program ]] ||
  die "$program is not an executable file (build it with 'cmake --workflow --preset run')"
program=$(realpath -- "$program")
picture=$(realpath -m -- "${2:-$doc/screen.png}")
[[ -d $(dirname -- "$picture") ]] || die "no directory for $picture"

need() {
  command -v "$1" >/dev/null 2>&1 || die "needs the Debian package $2 (no $1 command)"
}
need tmux tmux
need faketime faketime
need perl perl-base
need realpath coreutils
need convert imagemagick
# Some systems have a convert that is not ImageMagick's.
convert -version 2>/dev/null | head -n 1 | grep -q '^Version: ImageMagick' ||
  die "needs the Debian package imagemagick ($(command -v convert) is not ImageMagick's convert)"
[[ -r $kFont ]] || die "needs the Debian package fonts-dejavu-core (no $kFont)"

# Nothing here reads standard input, and nothing must reach the caller's
# terminal through it.
exec </dev/null
unset TMUX TMUX_PANE

work=$(mktemp -d "${TMPDIR:-/tmp}/julian-screenshot.XXXXXX")
socket=$work/tmux.sock
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
cleanup() {
  # Ending the server hangs up the pane, which ends what runs in it.
  [[ -S $socket ]] && tmux_ kill-server >/dev/null 2>&1
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The pane runs the program, then sets its title to the exit status. tmux
# takes a pane's output in order, so once the title is there, so is all that
# the program wrote. The pane then stays as the program left it.
cat >"$work/pane.sh" <<EOF
env TZ=UTC faketime $(printf %q "$kDate") env TZ=UTC $(printf %q "$program")
printf '\\033]2;ran %s\\033\\\\' "\$?"
exec sleep 600
EOF
tmux_ start-server \; set -g status off \; set -g default-terminal screen \; \
  new-session -d -s picture -x "$kColumns" -y "$kRows" "exec bash $(printf %q "$work/pane.sh")"

now() { echo "${EPOCHREALTIME/[.,]/}"; }
deadline=$(($(now) + kRunSeconds * 1000000))
until title=$(tmux_ display-message -p -t picture '#{pane_title}') && [[ $title == 'ran '* ]]; do
  (($(now) < deadline)) || die "the program did not end within $kRunSeconds s"
  sleep 0.05
done
tmux_ capture-pane -p -e -N -t picture >"$work/capture"
read -r width height cursor_column cursor_row cursor_shown < <(tmux_ display-message -p -t picture \
  '#{pane_width} #{pane_height} #{cursor_x} #{cursor_y} #{cursor_flag}')
if [[ $title != 'ran 0' ]]; then
  sed 's/\x1b\[[0-9;:]*m//g; /^ *$/d' "$work/capture" >&2
  die "the program ended with status ${title#ran } (its screen is above)"
fi
[[ $width == "$kColumns" && $height == "$kRows" ]] ||
  die "the pane is $width x $height, not $kColumns x $kRows"

# The font's cell: ImageMagick's own metrics of a row of 80 characters, whose
# width is 80 advances, and the font's ascent and descent.
metrics=$(convert -debug annotate xc: -font "$kFont" -pointsize "$kPointSize" \
  -annotate 0 "$(printf 'M%.0s' $(seq "$kColumns"))" null: 2>&1 | grep -m 1 -o 'Metrics: .*') ||
  die "ImageMagick gave no metrics for $kFont"
[[ $metrics =~ \;\ width:\ ([0-9]+)\;.*\;\ ascent:\ ([0-9]+)\;\ descent:\ -?([0-9]+)\; ]] ||
  die "cannot read ImageMagick's metrics: $metrics"
row_width=${BASH_REMATCH[1]} ascent=${BASH_REMATCH[2]} descent=${BASH_REMATCH[3]}
((row_width % kColumns == 0)) || die "the font's advance is not a whole pixel ($row_width / $kColumns)"
cell_width=$((row_width / kColumns)) cell_height=$((ascent + descent))

perl "$doc/capture-to-mvg.pl" "$work/capture" "$kColumns" "$kRows" "$cell_width" "$cell_height" \
  "$ascent" "$kFont" "$kPointSize" "$cursor_column" "$cursor_row" "$cursor_shown" >"$work/screen.mvg" ||
  die "the capture is not a whole $kColumns x $kRows screen"

# -strip and the left-out chunks keep time stamps and ImageMagick's notes out
# of the file.
convert "mvg:$work/screen.mvg" -depth 8 -strip -define png:exclude-chunks=date,time "png:$work/screen.png"
mv -f -- "$work/screen.png" "$picture"

echo "$picture: $((kColumns * cell_width)) x $((kRows * cell_height)) pixels," \
  "$(wc -c <"$picture") bytes; $program at $kDate UTC," \
  "cursor at row $((cursor_row + 1)), column $((cursor_column + 1))"
