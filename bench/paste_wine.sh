#!/usr/bin/env bash
# A huge paste into the Windows program under Wine: runs paste_bench_win32.exe
# against quilora.exe for each size in MB (1 and 10 by default), each in a
# fresh process, on a private X display with the Windows build's Wine prefix,
# and prints its figures.
# Usage: bench/paste_wine.sh [MB...]; needs build-windows/ (scripts/check-windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
windows=${QUILORA_WINDOWS_BUILD:-$root/build-windows}
bench=$windows/bench/paste_bench_win32.exe
quilora=$windows/win32/quilora.exe
for f in "$bench" "$quilora"; do
  [ -e "$f" ] || { echo "missing $f: run scripts/check-windows first" >&2; exit 2; }
done

source "$root/scripts/lib/xvfb.sh"
source "$root/scripts/lib/wine.sh"
start_xvfb
use_wine_prefix "$windows/wine"
trap stop_wine_and_xvfb EXIT

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10)
for mb in "${sizes[@]}"; do
  "$wine" "$bench" "Z:${quilora//\//\\}" "$mb" | tr -d '\r'
done
