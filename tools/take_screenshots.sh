#!/bin/bash
# Takes the README's screenshots of the main views: runs the program under Xvfb
# with two sample persons in a data folder of its own and works it with xdotool,
# as a user would, saving docs/screenshots/*.png. Run by hand after `make build`:
#
#   xvfb-run -a -s '-screen 0 1280x1024x24' tools/take_screenshots.sh
#
# Needs xdotool and imagemagick (import). The positions are those of Debian's Qt
# with its default font and no window manager, with the tool strip along the left
# from the top of the window.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
program=${PROGRAM:-$here/build/src/app/velmaroon}
out=${OUT:-$here/docs/screenshots}
mkdir -p "$out"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
data=$home/.local/share/Velmaroon
mkdir -p "$data"
printf 'Anna de Vries*12,5,1950*870*Utrecht*3125,-307*-60*V\r\nJan Jansen*3,11,1948*425*Amsterdam*3142,-294*-60*M\r\n' >"$data/velto.bse"
printf 'Utrecht*3125,-307*-60\r\nAmsterdam*3142,-294*-60\r\n' >"$data/velto.loc"

HOME=$home "$program" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$home"' EXIT
sleep 2
main=$(xdotool search --name Velmaroon | tail -1)
xdotool windowmove "$main" 0 0 windowsize "$main" 960 760
sleep 1

click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.8}"; }
shot() { import -window "$main" "$out/$1.png"; }
button() {   # the tool strip, from the top
  local i
  case $1 in person) i=0;; report) i=1;; wheel) i=2;; aspects) i=3;; relationship) i=4;;
             timing) i=5;; print) i=6;; options) i=7;; legend) i=8;; exit) i=9;; esac
  click 24 $((40 + 35 * i)) "${2:-0.8}"
}
person() {   # the person dialog opens with the focus in the name: the name, then Enter (OK)
  xdotool type --delay 20 "$1"
  sleep 0.3
  xdotool key Return
  sleep 1
}

shot start
button person 1; person "Anna de Vries"; shot report
button wheel; shot wheel
button aspects; shot aspects
click 115 8 0.5; click 140 51; shot midpoints
click 115 8 0.5; click 155 73 1
xdotool key BackSpace; xdotool type 5; xdotool key Return; sleep 1; shot harmonics
button timing 1; xdotool key Return; sleep 1.5; shot timing
button legend; shot legend
button relationship 1; person "Jan Jansen"; shot relationship
button exit
wait "$pid" || true
