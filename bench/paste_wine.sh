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
# shellcheck source=bench/session.sh
source "$root/bench/session.sh"
need_windows_build "$bench" "$quilora"
bench_under_wine "$windows/wine"
paste_under_wine() { "$wine" "$bench" "Z:${quilora//\//\\}" "$1" | tr -d '\r'; }
each_size "paste under Wine" paste_under_wine "$@"
