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

# shellcheck source=bench/session.sh
source "$root/bench/session.sh"
bench_on_x11
each_size paste "$bench" "$@"
