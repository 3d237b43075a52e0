#!/usr/bin/env bash
# A huge paste into the Windows program under Wine: runs paste_bench_win32.exe
# against quilora.exe for each size in MB (1 and 10 by default), each in a
# fresh process, on a private X display with the Windows build's Wine prefix,
# and prints its figures.
# Usage: bench/paste_wine.sh [MB...]; needs build-windows/ (scripts/check-windows).
# Between two sizes it stops once QUILORA_BENCH_SECONDS are spent
# (bench/budget.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
windows=${QUILORA_WINDOWS_BUILD:-$root/build-windows}
bench=$windows/bench/paste_bench_win32.exe
quilora=$windows/win32/quilora.exe
# Without the Windows build there is nothing to measure: 77 tells CTest so.
for f in "$bench" "$quilora"; do
  [ -e "$f" ] || { echo "missing $f: run scripts/check-windows first" >&2; exit 77; }
done

source "$root/bench/budget.sh"
source "$root/scripts/lib/xvfb.sh"
source "$root/scripts/lib/wine.sh"
start_xvfb
use_wine_prefix "$windows/wine"
# One Wine server for every size, as on a desktop where Wine already runs.
"$wineserver" -p
trap stop_wine_and_xvfb EXIT

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10)
done_sizes=0
while budget_allows "$done_sizes" "${#sizes[@]}" "paste under Wine"; do
  mb=${sizes[$done_sizes]}
  done_sizes=$((done_sizes + 1))
  "$wine" "$bench" "Z:${quilora//\//\\}" "$mb" | tr -d '\r'
done
