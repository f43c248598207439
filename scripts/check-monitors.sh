#!/usr/bin/env bash
# Shows known pictures on the window monitor under Xvfb and on the terminal
# monitor under tmux, captures each and compares it with the expected pixels.
# Usage: check-monitors.sh [BUILD_DIR]   (default build/debug, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
check=${1:-build/debug}/app/monitor_check
work=$(mktemp -d)
xvfb_pid=""
small_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  [[ -n "$small_pid" ]] && kill "$small_pid" 2>/dev/null || true
  tmux -L monitor-check kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
passed=0

# Starts Xvfb with a screen of SIZE (WxH) on descriptor FD, waits for its
# display number and sets server_pid and server_display.
# Usage: start_xvfb NAME FD SIZE
start_xvfb() {
  eval "exec $2>\"\$work/$1\""
  Xvfb -displayfd "$2" -screen 0 "$3x24" -br -nolisten tcp >"$work/$1.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 50); do [[ -s "$work/$1" ]] && break; sleep 0.1; done
  server_display=":$(cat "$work/$1")"
}

echo "== window monitor under Xvfb with a window manager, --scale=2, then full screen and back"
start_xvfb display 3 1280x1024
xvfb_pid=$server_pid
display=$server_display
# A small window manager, so that the full screen can be had; it ends with
# the server.
DISPLAY=$display evilwm -fn fixed >"$work/wm.log" 2>&1 &
sleep 0.5
DISPLAY=$display timeout 20 "$check" --display=window --scale=2 --hold-ms=5000 >"$work/window.log" 2>&1 &
shown=$!
sleep 2
capture() {  # NAME: the screen as xwd and the windows as xwininfo lists them
  xwd -root -silent -display "$display" >"$work/$1.xwd"
  # The window's title holds a ×, which xwininfo cannot write without a
  # UTF-8 locale.
  LC_ALL=C.UTF-8 xwininfo -root -tree -display "$display" >"$work/$1.txt"
}
capture window
window=$(DISPLAY=$display xdotool search --name '^lifebench: mode 13h' | head -1)
[[ -n "$window" ]] || { echo "no lifebench window"; exit 1; }
DISPLAY=$display xdotool windowfocus "$window" key F11
sleep 1
capture full
DISPLAY=$display xdotool key alt+Return
sleep 1
capture back
wait "$shown"
cat "$work/window.log"
python3 scripts/compare_capture.py xwd "$work/window.xwd"
python3 scripts/compare_capture.py window-size 640 480 "$work/window.txt"
python3 scripts/compare_capture.py xwd "$work/full.xwd"
python3 scripts/compare_capture.py window-size 1280 1024 "$work/full.txt"
python3 scripts/compare_capture.py window-size 640 480 "$work/back.txt"
passed=$((passed + 5))

echo "== window controls: F11 and Alt+Enter stay with the window, other keys reach the machine"
lifebench=$(dirname "$check")/lifebench
DISPLAY=$display timeout 20 "$lifebench" --display=window --scale=2 >"$work/keys.out" 2>&1 &
run=$!
sleep 2
window=$(DISPLAY=$display xdotool search --name '^lifebench: mode 13h' | head -1)
[[ -n "$window" ]] || { echo "no lifebench window"; exit 1; }
# The switch to the full screen maps the window anew; Alt+Enter waits for it
# and for the focus, or its Alt may go to no window and its Enter to the run.
DISPLAY=$display xdotool windowfocus --sync "$window" key F11 sleep 0.5 \
  windowfocus --sync "$window" key alt+Return
sleep 1
kill -0 "$run" 2>/dev/null || { echo "F11 or Alt+Enter ended the run: $(cat "$work/keys.out")"; exit 1; }
DISPLAY=$display xdotool key x
wait "$run" || { echo "the run ended with status $?: $(cat "$work/keys.out")"; exit 1; }
grep -qE '^[0-9]+'$'\r''?$' "$work/keys.out" || { echo "no count: $(cat "$work/keys.out")"; exit 1; }
echo "a key ended the run after the window's own keys: $(tr -d '\r\n' <"$work/keys.out") generations"
passed=$((passed + 1))

echo "== a picture larger than the desktop: 1280 x 1024 on 1024 x 768 is shown at 1:2"
start_xvfb small 4 1024x768
small_pid=$server_pid
small=$server_display
DISPLAY=$small timeout 20 "$lifebench" --display=window --mode=5 >"$work/half.out" 2>&1 &
run=$!
sleep 2
xwininfo -root -tree -display "$small" >"$work/half.txt"
python3 scripts/compare_capture.py window-size 640 480 "$work/half.txt" \
  "lifebench: mode 107h, 1280"$'\xc3\x97'"1024 at 1:2"
kill "$run"
wait "$run" || true
passed=$((passed + 1))

# Runs monitor_check on the terminal monitor in a tmux pane of COLUMNS x ROWS
# with the environment ENV, captures the pane while the picture shows and
# then once more after text mode. Usage: on_terminal NAME COLUMNS ROWS ENV ARGS...
on_terminal() {
  local name=$1 columns=$2 rows=$3 env=$4
  shift 4
  echo "== terminal monitor under tmux, $columns x $rows, $name"
  tmux -L monitor-check -f /dev/null new-session -d -x "$columns" -y "$rows" \
    "env $env timeout --foreground 20 $check --display=terminal --hold-ms=3000 $* 2>$work/$name.log; echo \$? >$work/$name.rc; sleep 30"
  sleep 2
  tmux -L monitor-check capture-pane -e -p >"$work/$name.txt"
  for _ in $(seq 100); do [[ -s "$work/$name.rc" ]] && break; sleep 0.1; done
  cat "$work/$name.log"
  [[ "$(cat "$work/$name.rc")" == 0 ]] || { echo "monitor_check failed"; exit 1; }
  tmux -L monitor-check capture-pane -e -p >"$work/$name.after.txt"
  tmux -L monitor-check kill-server
  # Text mode again: the pane is back on the normal screen with no picture left.
  if LC_ALL=C grep -qE $'\xe2(\x96\x84|[\xa0-\xa3])' "$work/$name.after.txt"; then
    echo "the terminal still shows the picture after text mode"
    exit 1
  fi
}

on_terminal bars 160 50 COLORTERM=truecolor --picture=bars
python3 scripts/compare_capture.py tmux "$work/bars.txt"
on_terminal dots 160 50 "-u COLORTERM" --picture=dots
python3 scripts/compare_capture.py dots "$work/dots.txt"
python3 scripts/compare_capture.py palette256 "$work/dots.txt"
on_terminal sparse 80 24 COLORTERM=truecolor --picture=sparse
python3 scripts/compare_capture.py sparse "$work/sparse.txt"
passed=$((passed + 4))
echo "monitor checks: $passed passed, 0 failed"
