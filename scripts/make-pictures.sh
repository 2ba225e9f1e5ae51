#!/usr/bin/env bash
# Makes the README pictures in docs/pictures/: keldar run on a scratch copy of sample/ in an
# 80x24 xterm (the size most terminal windows open with) on a private Xvfb display, driven
# by xdotool and captured with ImageMagick.
# Usage: scripts/make-pictures.sh
set -euo pipefail

root=$(realpath "$(dirname "$0")/..")
out="$root/docs/pictures"
cd "$root"

scripts/install-deps.sh xvfb xterm xdotool imagemagick fonts-dejavu-core x11-utils
make --no-print-directory build
keldar="$root/build/keldar"

work=$(mktemp -d "${TMPDIR:-/tmp}/keldar-pictures.XXXXXX")
# The path window shows the directory, so the pictures use a short, steady one when it is
# free; mkdir claims it atomically, and a busy name falls back to one inside $work.
sim=/tmp/FS4
if mkdir "$sim" 2>/dev/null; then
  own_sim=1
else
  sim="$work/FS4"
  own_sim=0
  mkdir "$sim"
fi
xvfb_pid=""
xterm_pid=""

cleanup() {
  # Ends only the processes started here, then drops the scratch copy of the sample.
  if [ -n "$xterm_pid" ] && kill -0 "$xterm_pid" 2>/dev/null; then
    kill "$xterm_pid" 2>/dev/null || true
    wait "$xterm_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [ "$own_sim" -eq 1 ]; then rm -rf "$sim"; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

die() {
  echo "make-pictures: $*" >&2
  exit 1
}

# Polls a command until it succeeds, at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

cp -a sample/. "$sim/"

# Xvfb picks a free display itself and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || die "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
wait_for 10 xdpyinfo >/dev/null 2>&1 || die "display $DISPLAY does not answer"

# The sixteen colours of the PC text screen, so the picture looks as it did under DOS.
palette=(000000 aa0000 00aa00 aa5500 0000aa aa00aa 00aaaa aaaaaa
         555555 ff5555 55ff55 ffff55 5555ff ff55ff 55ffff ffffff)
resources=()
for i in "${!palette[@]}"; do
  resources+=(-xrm "keldarpictures*color$i: #${palette[$i]}")
done
resources+=(
  -xrm 'keldarpictures*foreground: #aaaaaa'
  -xrm 'keldarpictures*background: #000000'
  -xrm 'keldarpictures*boldColors: false'
  -xrm 'keldarpictures*colorBDMode: false'
  -xrm 'keldarpictures*cursorBlink: false'
  -xrm 'keldarpictures*scrollBar: false'
  -xrm 'keldarpictures*internalBorder: 0'
  -xrm 'keldarpictures*borderWidth: 0'
)

# The pointer is parked off the terminal: keldar follows the mouse, which would move the
# picker's highlight.
xdotool mousemove 1000 750

(cd "$sim" && exec env LC_ALL=C.UTF-8 TERM=xterm-256color xterm -name keldarpictures \
  -u8 -fa 'DejaVu Sans Mono' -fs 12 -geometry 80x24+0+0 "${resources[@]}" \
  -e "$keldar") 2>"$work/xterm.log" &
xterm_pid=$!

window=""
find_window() {
  window=$(xdotool search --onlyvisible --classname '^keldarpictures$' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
wait_for 15 find_window || die "the xterm window did not appear: $(cat "$work/xterm.log")"
timeout 5 xdotool windowfocus --sync "$window" || die "the xterm window took no focus"

shot_hash() {
  timeout 5 import -window "$window" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Waits until the window differs from the picture whose hash is $1 and then holds still
# for a second, at most 15 seconds.
last_hash=""
settle() {
  local before=$1 previous="" same=0 hash tries=60
  sleep 0.3
  while [ "$tries" -gt 0 ]; do
    hash=$(shot_hash)
    if [ "$hash" != "$before" ] && [ "$hash" = "$previous" ]; then
      same=$((same + 1))
      if [ "$same" -ge 4 ]; then
        last_hash=$hash
        return 0
      fi
    else
      same=0
    fi
    previous=$hash
    tries=$((tries - 1))
    sleep 0.25
  done
  die "the screen did not settle"
}

shoot() {
  timeout 10 import -window "$window" -strip -define png:compression-level=9 "PNG8:$out/$1"
  echo "made docs/pictures/$1 ($(stat -c %s "$out/$1") bytes)"
}

keys() {
  xdotool key --delay 120 "$@"
}

mkdir -p "$out"

# keldar paints the whole screen, so a mostly dark window is the xterm before it draws.
painted() {
  local mean
  mean=$(timeout 5 import -window "$window" -colorspace gray -format '%[fx:mean]' info: 2>/dev/null) || return 1
  awk -v m="$mean" 'BEGIN { exit !(m > 0.2) }'
}
wait_for 15 painted || die "keldar did not paint the screen"
settle ""
shoot settings-panel.png

keys e
settle "$last_hash"
xdotool type --delay 120 '2400'
settle "$last_hash"
shoot edit-dialogue.png
keys Escape
settle "$last_hash"

keys l
settle "$last_hash"
keys Down Down
settle "$last_hash"
shoot scenery-picker.png

keys Escape
settle "$last_hash"
keys Escape
settle "$last_hash"
keys Escape
wait_for 10 sh -c "! kill -0 $xterm_pid 2>/dev/null" || echo "make-pictures: keldar did not end; stopping xterm" >&2
