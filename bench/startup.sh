#!/usr/bin/env bash
# Start-up cost: launches quilora and a bare Qt window in turn under Xvfb, N
# times each, and prints the medians of the time until the window is mapped
# and of the resident memory once shown, with the ratios quilora/baseline;
# then on headless Weston and Mutter, natively and on their XWayland side by
# side, the first frame, the memory and the GL driver mappings.
# Usage: bench/startup.sh [N] (20 by default); the build must exist in build/.
# QUILORA_BENCH_SECONDS caps its time (bench/budget.sh): half of it for X11,
# a quarter for each compositor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILORA_BUILD:-$root/build}
runs=${1:-20}
probe=$build/bench/startup_probe
for f in "$probe" "$build/app/quilora" "$build/bench/startup_baseline"; do
  [ -x "$f" ] || { echo "missing $f: build the project first" >&2; exit 2; }
done

# shellcheck source=bench/session.sh
source "$root/bench/session.sh"
bench_on_x11

q_times=() q_rss=() b_times=() b_rss=()
# One unmeasured launch of each warms the file cache.
"$probe" "$build/app/quilora" >/dev/null
"$probe" "$build/bench/startup_baseline" >/dev/null
budget_part 50
while budget_allows "${#q_times[@]}" "$runs" "start-up on X11"; do
  read -r t r < <("$probe" "$build/app/quilora"); q_times+=("$t"); q_rss+=("$r")
  read -r t r < <("$probe" "$build/bench/startup_baseline"); b_times+=("$t"); b_rss+=("$r")
done
qt=$(printf '%s\n' "${q_times[@]}" | median); bt=$(printf '%s\n' "${b_times[@]}" | median)
qr=$(printf '%s\n' "${q_rss[@]}" | median); br=$(printf '%s\n' "${b_rss[@]}" | median)
awk -v qt="$qt" -v bt="$bt" -v qr="$qr" -v br="$br" -v n="${#q_times[@]}" 'BEGIN {
  printf "runs each:            %d\n", n
  printf "start-up until mapped: quilora %.1f ms, baseline %.1f ms, ratio %.3f (target <= 1.08)\n", qt, bt, qt / bt
  printf "resident memory shown: quilora %d KiB, baseline %d KiB, ratio %.3f (target <= 1.08)\n", qr, br, qr / br
}'

# GNOME (Mutter) and Weston leave title bars to clients. Side by side on
# each, 9 runs each: quilora natively with its shared-memory buffer
# integration (what it does there), natively with Qt's own GL integration
# (what Qt 6.4 does by itself), and on the compositor's XWayland (the other
# way to a title bar without GL). The first frame is when the program hands
# the display server its window's first frame; memory and GL driver mappings
# (Mesa's EGL and GL, DRI, gallium, LLVM) half a second later. Natively,
# memory is held against the bare window on X11 above and the first frame
# against XWayland's.
frame_probe=$build/bench/frame_probe
shim=$build/bench/libfirst_frame_shim.so
side_by_side() {  # NAME SOCKET X11_DISPLAY
  local kind line ft rss gl
  local -A times=() memory=() mapped=()
  local rounds=0
  budget_part 25
  while budget_allows "$rounds" 9 "first frame on $1"; do
    rounds=$((rounds + 1))
    for kind in shm gl x11; do
      case $kind in
        shm) line=$(env -u DISPLAY WAYLAND_DISPLAY="$2" QT_QPA_PLATFORM=wayland "$frame_probe" "$shim" "$build/app/quilora") ;;
        gl) line=$(env -u DISPLAY WAYLAND_DISPLAY="$2" QT_QPA_PLATFORM=wayland QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl \
          "$frame_probe" "$shim" "$build/app/quilora") ;;
        x11) line=$(env -u WAYLAND_DISPLAY DISPLAY="$3" QT_QPA_PLATFORM=xcb \
          "$frame_probe" "$shim" "$build/app/quilora") ;;
      esac 2>/dev/null
      read -r ft rss gl <<<"$line"
      times[$kind]+="$ft " memory[$kind]+="$rss " mapped[$kind]+="$gl "
    done
  done
  echo "$1: $rounds rounds of each kind"
  local -A t=() r=() g=()
  for kind in shm gl x11; do
    t[$kind]=$(tr ' ' '\n' <<<"${times[$kind]}" | grep . | median)
    r[$kind]=$(tr ' ' '\n' <<<"${memory[$kind]}" | grep . | median)
    g[$kind]=$(tr ' ' '\n' <<<"${mapped[$kind]}" | grep . | median)
  done
  awk -v name="$1" -v br="$br" -v st="${t[shm]}" -v sr="${r[shm]}" -v sg="${g[shm]}" \
    -v gt="${t[gl]}" -v gr="${r[gl]}" -v gg="${g[gl]}" -v xt="${t[x11]}" -v xr="${r[x11]}" -v xg="${g[x11]}" 'BEGIN {
    printf "%s, natively (shared memory): first frame %.1f ms, %d KiB, %d GL mappings; memory against the bare window on X11 %.3f (target <= 1.08), first frame against XWayland %.3f (target <= 1.1)\n", name, st, sr, sg, sr / br, st / xt
    printf "%s, natively (Qt'"'"'s GL integration): first frame %.1f ms, %d KiB, %d GL mappings\n", name, gt, gr, gg
    printf "%s, XWayland: first frame %.1f ms, %d KiB, %d GL mappings\n", name, xt, xr, xg
  }'
}
source "$root/scripts/lib/wayland.sh"
make_wayland_runtime
trap 'kill $XVFB_PID 2>/dev/null || true; stop_compositors' EXIT
export XDG_RUNTIME_DIR=$WAYLAND_RUNTIME
start_weston quilora-weston --xwayland
weston_x11=$(weston_x11_display quilora-weston)
start_mutter quilora-mutter 1 xwayland
mutter_x11_display quilora-mutter
mutter_x11=$MUTTER_X11_DISPLAY
# Weston's XWayland lets every local client in, Mutter's only with its cookie.
export XAUTHORITY=$MUTTER_XAUTHORITY
# One unmeasured launch of each starts the XWayland servers.
for x11 in "$weston_x11" "$mutter_x11"; do
  env -u WAYLAND_DISPLAY DISPLAY="$x11" QT_QPA_PLATFORM=xcb "$frame_probe" "$shim" \
    "$build/app/quilora" >/dev/null 2>&1 || true
done
side_by_side weston quilora-weston "$weston_x11"
side_by_side mutter quilora-mutter "$mutter_x11"
