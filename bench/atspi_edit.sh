#!/usr/bin/env bash
# A screen reader's edits through AT-SPI in a box holding a long text, beside
# a paste of it: runs bench/atspi_edit.py on a private Xvfb and D-Bus session
# against the program in build/, for each size in MB (1 unless given).
# Usage: bench/atspi_edit.sh [MB...]; the build must exist in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILORA_BUILD:-$root/build}
for program in "$build/app/quilora" "$build/bench/paste_bench"; do
  [ -x "$program" ] || { echo "missing $program: build the project first" >&2; exit 2; }
done
export QUILORA_FACTS_JSON=$build/facts.json
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
"$root/tests/a11y/run_under_xvfb" /usr/bin/python3 "$root/bench/atspi_edit.py" \
  "$build/app/quilora" "$build/bench/paste_bench" "$@" 2> >(grep -v 'dbus-daemon' >&2)
