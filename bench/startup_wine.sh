#!/usr/bin/env bash
# Start-up of the Windows program under Wine: launches quilora.exe and a bare
# Win32 window of the same styles and size (startup_baseline_win32.exe) in
# turn, N times each, on a private X display with Wine's own prefix, and
# prints the medians of the time from launch until the window is mapped and of
# the resident memory once shown, with the ratios quilora/baseline.
# Usage: bench/startup_wine.sh [N] (20 by default); needs the Windows build in
# build-windows/ (scripts/check-windows) and the Linux build's probe in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILORA_BUILD:-$root/build}
windows=${QUILORA_WINDOWS_BUILD:-$root/build-windows}
runs=${1:-20}
probe=$build/bench/startup_probe
# What users get (scripts/package-windows strips it) where it has been packed.
quilora=$windows/stage/quilora.exe
[ -e "$quilora" ] || quilora=$windows/win32/quilora.exe
baseline=$windows/bench/startup_baseline_win32.exe
for f in "$probe" "$quilora" "$baseline"; do
  [ -e "$f" ] || { echo "missing $f: build the project first" >&2; exit 2; }
done

source "$root/scripts/lib/xvfb.sh"
source "$root/scripts/lib/wine.sh"
start_xvfb
use_wine_prefix "$windows/wine"
# One Wine server for every launch, as on a desktop where Wine already runs.
"$wineserver" -p
trap stop_wine_and_xvfb EXIT

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

q_times=() q_rss=() b_times=() b_rss=()
# One unmeasured launch of each warms the file cache and Wine's own start.
"$probe" "$wine" "$quilora" >/dev/null
"$probe" "$wine" "$baseline" >/dev/null
for _ in $(seq "$runs"); do
  read -r t r < <("$probe" "$wine" "$quilora"); q_times+=("$t"); q_rss+=("$r")
  read -r t r < <("$probe" "$wine" "$baseline"); b_times+=("$t"); b_rss+=("$r")
done
qt=$(printf '%s\n' "${q_times[@]}" | median); bt=$(printf '%s\n' "${b_times[@]}" | median)
qr=$(printf '%s\n' "${q_rss[@]}" | median); br=$(printf '%s\n' "${b_rss[@]}" | median)
awk -v qt="$qt" -v bt="$bt" -v qr="$qr" -v br="$br" -v n="$runs" -v exe="${quilora#"$root"/}" 'BEGIN {
  printf "runs each under Wine:  %d (%s)\n", n, exe
  printf "start-up until mapped: quilora.exe %.1f ms, bare Win32 window %.1f ms, ratio %.3f (target <= 1.2)\n", qt, bt, qt / bt
  printf "resident memory shown: quilora.exe %d KiB, bare Win32 window %d KiB, ratio %.3f (target <= 1.2)\n", qr, br, qr / br
}'
