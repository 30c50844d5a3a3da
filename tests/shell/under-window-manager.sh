#!/usr/bin/env bash
# Runs a test program (the arguments) on an X server of its own with a
# screen of 800 x 600 and a window manager that frames its windows (openbox),
# as an operator's desktop does. The server picks a free display, so that
# runs side by side do not meet.
set -euo pipefail
work="$(mktemp -d)"
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
# The server writes its display number once it takes connections.
for _ in $(seq 1 1200); do
  [ -s "$work/display" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
openbox --sm-disable 2>"$work/openbox.log" &
pids+=($!)
# The test waits for the window manager itself.
QT_QPA_PLATFORM=xcb "$@"
