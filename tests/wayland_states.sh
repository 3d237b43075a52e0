#!/usr/bin/env bash
# Runs the window on headless compositors, each on a private runtime folder
# and socket:
#  - on Weston's desktop shell and on Mutter (GNOME), the Qt test that asks
#    for maximised and full-screen states (what the title bar's maximise
#    button does among them); Weston's debug protocol tells it where the
#    window stands;
#  - with the kiosk shell, which forces every window to full screen, the real
#    program, which must stay up at its fixed client size.
# Weston ends a client's connection, and Qt the program, on a frame that breaks
# the state the compositor granted.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/facts.sh"
load_facts
quilora=$1
states_test=$2

source "$(dirname "$0")/../scripts/lib/wayland.sh"
make_wayland_runtime
trap stop_compositors EXIT
runtime=$WAYLAND_RUNTIME
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=wayland
unset DISPLAY

start_weston desktop --debug
echo "== on Weston"
WAYLAND_DISPLAY=desktop QUILORA_WESTON_DEBUG=1 "$states_test"
start_mutter mutter
echo "== on Mutter"
WAYLAND_DISPLAY=mutter "$states_test"

start_weston kiosk --shell=kiosk-shell.so
log=$runtime/quilora.log
WAYLAND_DISPLAY=kiosk WAYLAND_DEBUG=1 "$quilora" 2>"$log" &
quilora_pid=$!
WAYLAND_PIDS+=("$quilora_pid")
# Up once its full-screen frame is committed and Weston, which would end the
# connection on a frame that breaks the state, has let it stand.
expected="set_window_geometry(0, 0, $QUILORA_CLIENT_WIDTH, $QUILORA_CLIENT_HEIGHT)"
for _ in $(seq 100); do
  grep -qF "$expected" "$log" && grep -q 'wl_surface@[0-9]*\.commit()' "$log" && break
  kill -0 "$quilora_pid" 2>/dev/null || break
  sleep 0.1
done
# Weston's verdict on that frame comes back within a moment: watch for it.
for _ in $(seq 10); do
  kill -0 "$quilora_pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$quilora_pid" 2>/dev/null; then
  wait "$quilora_pid" && status=0 || status=$?
  echo "quilora ended under the kiosk shell with status $status:" >&2
  grep -v '^\[' "$log" >&2 || true
  exit 1
fi
# Full screen drops the title bar, so the window's geometry is its client area.
geometry=$(grep -o 'set_window_geometry([^)]*)' "$log" | tail -n 1)
echo "quilora under the kiosk shell: $geometry"
if [ "$geometry" != "$expected" ]; then
  echo "expected $expected" >&2
  exit 1
fi
