#!/usr/bin/env bash
# Shows a known picture on the window monitor under Xvfb and on the terminal
# monitor under tmux, captures each and compares it with the expected pixels.
# Usage: check-monitors.sh [BUILD_DIR]   (default build/debug, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
check=${1:-build/debug}/app/monitor_check
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  tmux -L monitor-check kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== window monitor under Xvfb"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
display=":$(cat "$work/display")"
DISPLAY=$display timeout 20 "$check" --display=window --hold-ms=3000 >"$work/window.log" 2>&1 &
shown=$!
sleep 2
xwd -root -silent -display "$display" >"$work/window.xwd"
wait "$shown"
cat "$work/window.log"
python3 scripts/compare_capture.py xwd "$work/window.xwd"

echo "== terminal monitor under tmux"
tmux -L monitor-check -f /dev/null new-session -d -x 160 -y 50 \
  "timeout --foreground 20 $check --display=terminal --hold-ms=3000 2>$work/terminal.log; echo \$? >$work/terminal.rc; sleep 30"
sleep 2
tmux -L monitor-check capture-pane -e -p >"$work/terminal.txt"
for _ in $(seq 100); do [[ -s "$work/terminal.rc" ]] && break; sleep 0.1; done
cat "$work/terminal.log"
[[ "$(cat "$work/terminal.rc")" == 0 ]] || { echo "monitor_check failed"; exit 1; }
python3 scripts/compare_capture.py tmux "$work/terminal.txt"
# Text mode again: the pane is back on the normal screen with no picture left.
tmux -L monitor-check capture-pane -e -p >"$work/after.txt"
if grep -q $'\u2584' "$work/after.txt"; then
  echo "the terminal still shows the picture after text mode"
  exit 1
fi
echo "monitor checks: 2 passed, 0 failed"
