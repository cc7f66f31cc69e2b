#!/usr/bin/env bash
# Runs tapscope headless: a private X server, the window found and focused, a short demo typed
# with real key presses, the window closed with Alt+F4, then the program's log printed.
#   tapscope-demo.sh TAPSCOPE_EXE [LOG_FILE]
set -uo pipefail
exe=$1
log=${2:-$(mktemp)}
here=$(cd "$(dirname "$0")/../.." && pwd)

display=""
for n in $(seq 90 130); do
  if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "tapscope-demo: no free X display number" >&2; exit 1; }
Xvfb :$display -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
trap cleanup EXIT
export DISPLAY=:$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"$here/scripts/wine-run" "$exe" >"$log" 2>&1 &
app=$!

window=""
for _ in $(seq 150); do
  window=$(xdotool search --name "TapScope Test" 2>/dev/null | head -1)
  [ -n "$window" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "tapscope-demo: the window did not appear" >&2
  wait "$app"; cat "$log"; exit 1
fi

xdotool windowfocus --sync "$window"
xdotool type --delay 40 "hi"
xdotool keydown Shift_L key a keyup Shift_L
xdotool key Return
xdotool key --window "$window" alt+F4

status=0
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then
  echo "tapscope-demo: tapscope did not end after the window was closed" >&2
  kill "$app"; status=1
fi
wait "$app" || status=$?
cat "$log"
exit "$status"
