#!/usr/bin/env bash
# Start-up cost: launches quilora and a bare Qt window in turn under Xvfb, N
# times each, and prints the medians of the time until the window is mapped
# and of the resident memory once shown, with the ratios quilora/baseline.
# Usage: bench/startup.sh [N] (20 by default); the build must exist in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILORA_BUILD:-$root/build}
runs=${1:-20}
probe=$build/bench/startup_probe
for f in "$probe" "$build/app/quilora" "$build/bench/startup_baseline"; do
  [ -x "$f" ] || { echo "missing $f: build the project first" >&2; exit 2; }
done

source "$root/scripts/lib/xvfb.sh"
start_xvfb
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
unset QT_SCALE_FACTOR

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

q_times=() q_rss=() b_times=() b_rss=()
# One unmeasured launch of each warms the file cache.
"$probe" "$build/app/quilora" >/dev/null
"$probe" "$build/bench/startup_baseline" >/dev/null
for _ in $(seq "$runs"); do
  read -r t r < <("$probe" "$build/app/quilora"); q_times+=("$t"); q_rss+=("$r")
  read -r t r < <("$probe" "$build/bench/startup_baseline"); b_times+=("$t"); b_rss+=("$r")
done
qt=$(printf '%s\n' "${q_times[@]}" | median); bt=$(printf '%s\n' "${b_times[@]}" | median)
qr=$(printf '%s\n' "${q_rss[@]}" | median); br=$(printf '%s\n' "${b_rss[@]}" | median)
awk -v qt="$qt" -v bt="$bt" -v qr="$qr" -v br="$br" -v n="$runs" 'BEGIN {
  printf "runs each:            %d\n", n
  printf "start-up until mapped: quilora %.1f ms, baseline %.1f ms, ratio %.3f (target <= 1.08)\n", qt, bt, qt / bt
  printf "resident memory shown: quilora %d KiB, baseline %d KiB, ratio %.3f (target <= 1.08)\n", qr, br, qr / br
}'

# Under Wayland, resident memory only, against the bare window on X11: on
# Weston, which leaves title bars to clients, so Qt 6.4 loads its GL buffer
# integration (and Mesa) for its own title bar in both windows; and on Sway,
# which draws title bars itself, so quilora leaves the title bar to it.
wayland_rss() {  # SOCKET PROGRAM
  XDG_RUNTIME_DIR=$WAYLAND_RUNTIME WAYLAND_DISPLAY=$1 QT_QPA_PLATFORM=wayland "$2" >/dev/null 2>&1 &
  local pid=$!
  sleep 1.5
  awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
report_wayland() {  # NAME SOCKET
  local q_wl=() b_wl=() qw bw
  for _ in $(seq 5); do
    q_wl+=("$(wayland_rss "$2" "$build/app/quilora")")
    b_wl+=("$(wayland_rss "$2" "$build/bench/startup_baseline")")
  done
  qw=$(printf '%s\n' "${q_wl[@]}" | median); bw=$(printf '%s\n' "${b_wl[@]}" | median)
  awk -v name="$1" -v qw="$qw" -v bw="$bw" -v br="$br" 'BEGIN {
    printf "resident memory on Wayland (%s): quilora %d KiB, bare window %d KiB; quilora against the bare window on X11: ratio %.3f (target <= 1.08)\n", name, qw, bw, qw / br
  }'
}
source "$root/scripts/lib/wayland.sh"
make_wayland_runtime
trap 'kill $XVFB_PID 2>/dev/null || true; stop_compositors' EXIT
if command -v weston >/dev/null && start_weston quilora-bench; then
  report_wayland weston quilora-bench
fi
if command -v sway >/dev/null && start_sway; then
  report_wayland sway "$SWAY_SOCKET"
fi
