#!/usr/bin/env bash
# Under a real window manager (Openbox on Xvfb), the window and its fault report
# ask for a title and a close box only: no minimise, no maximise, no resizing.
# Reads what the program asks for (_MOTIF_WM_HINTS) and what Openbox then
# allows (_NET_WM_ALLOWED_ACTIONS).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
source "$(dirname "$0")/../scripts/lib/facts.sh"
load_facts
quilora=$1
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
pids=()
# shellcheck disable=SC2154 # p is the loop variable inside the trap
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "${log:-}" "$XDG_RUNTIME_DIR"' EXIT
start_xvfb
pids+=("$XVFB_PID")
log=$(mktemp)
start_window_manager "$log" || exit 1
pids+=("$WM_PID")
"$quilora" >/dev/null 2>&1 &
pids+=($!)

failures=0
# Move and close; border, title and window menu.
wanted_motif="_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0"
check() {
  local name=$1 id=$2 motif actions action
  motif=$(xprop -id "$id" _MOTIF_WM_HINTS)
  actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
  echo "$name: $motif"
  echo "$name: $actions"
  if [ "$motif" != "$wanted_motif" ]; then
    echo "FAIL $name: expected $wanted_motif" >&2
    failures=$((failures + 1))
  fi
  for action in CLOSE MOVE; do
    if ! grep -q "_NET_WM_ACTION_$action\b" <<<"$actions"; then
      echo "FAIL $name: $action not allowed" >&2
      failures=$((failures + 1))
    fi
  done
  for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    if grep -q "_NET_WM_ACTION_$action\b" <<<"$actions"; then
      echo "FAIL $name: $action allowed" >&2
      failures=$((failures + 1))
    fi
  done
}

window=$(wait_for_window "$QUILORA_TITLE")
# Openbox sets the allowed actions once it manages the window.
for _ in $(seq 50); do
  xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q CLOSE && break
  sleep 0.1
done
check window "$window"

# Focus starts in the first box; a Tab for each box reaches OK, and OK with
# every box empty brings up the report.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
tabs=()
for _ in "${QUILORA_CAPTIONS[@]}"; do tabs+=(Tab); done
xdotool key --delay 50 "${tabs[@]}" space
report=
for _ in $(seq 100); do
  report=$(xdotool search --onlyvisible --name "^$QUILORA_FAULT_TITLE\$" 2>/dev/null | head -n 1) || true
  [ -n "$report" ] && xprop -id "$report" _NET_WM_ALLOWED_ACTIONS | grep -q CLOSE && break
  sleep 0.1
done
if [ -z "$report" ]; then
  echo "FAIL the fault report did not appear" >&2
  exit 1
fi
check report "$report"
[ "$failures" -eq 0 ]
