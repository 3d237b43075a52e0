#!/usr/bin/env bash
# A huge paste: runs build/bench/paste_bench under Xvfb for each size in MB
# (1 and 10 by default), each in a fresh process, and prints its figures.
# Usage: bench/paste.sh [MB...]; the build must exist in build/. Between two
# sizes it stops once QUILORA_BENCH_SECONDS are spent (bench/budget.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILORA_BUILD:-$root/build}
bench=$build/bench/paste_bench
[ -x "$bench" ] || { echo "missing $bench: build the project first" >&2; exit 2; }

source "$root/bench/budget.sh"
source "$root/scripts/lib/xvfb.sh"
start_xvfb
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
# A real X display, so that the cursor blinks and the paste crosses processes.
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
unset QT_SCALE_FACTOR

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10)
done_sizes=0
while budget_allows "$done_sizes" "${#sizes[@]}" "paste"; do
  mb=${sizes[$done_sizes]}
  done_sizes=$((done_sizes + 1))
  "$bench" "$mb"
done
