# What the shell benchmarks share: their budget (budget.sh), a private X
# display with Qt's X11 platform or the Windows build's Wine prefix on it,
# and the median of a column of figures.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

# shellcheck source=bench/budget.sh
source "$(dirname "${BASH_SOURCE[0]}")/budget.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/wine.sh"

# Qt programs on a private Xvfb: a real X display, so that the cursor blinks
# and a paste crosses processes.
bench_on_x11() {
  start_xvfb
  trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
  unset QT_SCALE_FACTOR
}

# Windows programs on a private Xvfb with the Windows build's prefix $1 and
# one Wine server for every launch, as on a desktop where Wine already runs.
bench_under_wine() {
  start_xvfb
  use_wine_prefix "$1"
  "$wineserver" -p
  trap stop_wine_and_xvfb EXIT
}

# Without the Windows build's FILES there is nothing to measure: 77 tells
# CTest so.
need_windows_build() {
  local f
  for f; do
    [ -e "$f" ] || { echo "missing $f: run scripts/check-windows first" >&2 && exit 77; }
  done
}

# each_size PART COMMAND [MB...]: runs COMMAND MB for each size in MB (1 and
# 10 unless given), while the budget lets PART start another.
each_size() {
  local part=$1 command=$2
  shift 2
  local sizes=("$@") done_sizes=0
  [ ${#sizes[@]} -gt 0 ] || sizes=(1 10)
  while budget_allows "$done_sizes" "${#sizes[@]}" "$part"; do
    done_sizes=$((done_sizes + 1))
    "$command" "${sizes[$((done_sizes - 1))]}"
  done
}

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
