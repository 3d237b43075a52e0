#!/usr/bin/env bash
# Start-up of the Windows program under Wine: launches quilora.exe, the
# themed form of its kind (startup_themed_win32.exe: common controls 6,
# per-monitor awareness, 8 boxes, 2 buttons, 10 labels and the banner drawn
# in WM_PAINT, with quilora.exe's resources) and a bare Win32 window of the
# same styles and size (startup_baseline_win32.exe) in turn, N times each, on
# a private X display with the Windows build's Wine prefix, and prints the
# medians of the time from launch until the window is mapped and of the
# resident memory once shown, with the ratios quilora/themed. Then where the
# time goes: the medians of each start-up stage of quilora.exe's code and the
# themed form's (startup_stages_win32.exe).
# Usage: bench/startup_wine.sh [N] (20 by default); needs the Windows build in
# build-windows/ (scripts/check-windows) and the Linux build's probe in build/.
# QUILORA_BENCH_SECONDS caps its time (bench/budget.sh): 70 % of it for the
# start-ups, the rest for the stages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILORA_BUILD:-$root/build}
windows=${QUILORA_WINDOWS_BUILD:-$root/build-windows}
runs=${1:-20}
probe=$build/bench/startup_probe
# What users get (scripts/package-windows strips it) where it has been packed.
quilora=$windows/stage/quilora.exe
[ -e "$quilora" ] || quilora=$windows/win32/quilora.exe
themed=$windows/bench/startup_themed_win32.exe
bare=$windows/bench/startup_baseline_win32.exe
stages=$windows/bench/startup_stages_win32.exe
[ -e "$probe" ] || { echo "missing $probe: build the project first" >&2; exit 2; }
# shellcheck source=bench/session.sh
source "$root/bench/session.sh"
need_windows_build "$quilora" "$themed" "$bare" "$stages"
bench_under_wine "$windows/wine"

q_times=() q_rss=() t_times=() t_rss=() b_times=() b_rss=()
# One unmeasured launch of each warms the file cache and Wine's own start.
for exe in "$quilora" "$themed" "$bare"; do "$probe" "$wine" "$exe" >/dev/null; done
# Interleaved, so that the machine's load falls on all three alike.
budget_part 70
while budget_allows "${#q_times[@]}" "$runs" "start-up under Wine"; do
  read -r t r < <("$probe" "$wine" "$quilora"); q_times+=("$t"); q_rss+=("$r")
  read -r t r < <("$probe" "$wine" "$themed"); t_times+=("$t"); t_rss+=("$r")
  read -r t r < <("$probe" "$wine" "$bare"); b_times+=("$t"); b_rss+=("$r")
done
qt=$(printf '%s\n' "${q_times[@]}" | median); tt=$(printf '%s\n' "${t_times[@]}" | median)
bt=$(printf '%s\n' "${b_times[@]}" | median)
qm=$(printf '%s\n' "${q_rss[@]}" | median); tm=$(printf '%s\n' "${t_rss[@]}" | median)
bm=$(printf '%s\n' "${b_rss[@]}" | median)
awk -v qt="$qt" -v tt="$tt" -v bt="$bt" -v qm="$qm" -v tm="$tm" -v bm="$bm" -v n="${#q_times[@]}" \
  -v exe="${quilora#"$root"/}" 'BEGIN {
  printf "runs each under Wine:  %d (%s)\n", n, exe
  printf "start-up until mapped: quilora.exe %.1f ms, themed form %.1f ms, ratio %.3f (target <= 1.1); bare window %.1f ms\n", qt, tt, qt / tt, bt
  printf "resident memory shown: quilora.exe %d KiB, themed form %d KiB, ratio %.3f (target <= 1.05); bare window %d KiB\n", qm, tm, qm / tm, bm
}'

# Stage by stage, in fresh processes, interleaved; at most ten of each,
# which the medians settle within.
q_stages=() t_stages=()
budget_part 30
while budget_allows "${#q_stages[@]}" "$((runs < 10 ? runs : 10))" "start-up stages"; do
  q_stages+=("$("$wine" "$stages" quilora | tr -d '\r')")
  t_stages+=("$("$wine" "$stages" themed | tr -d '\r')")
done
stage_medians() {  # LINES...: the median of each column
  local column
  for column in 1 2 3 4 5; do
    printf '%s\n' "$@" | awk -v c="$column" '{print $c}' | median
  done | tr '\n' ' '
}
read -r -a q <<<"$(stage_medians "${q_stages[@]}")"
read -r -a t <<<"$(stage_medians "${t_stages[@]}")"
names=("process start to main" "common controls" "window and controls made" "shown, first paint"
  "messages until idle")
echo "start-up stages (median ms of ${#q_stages[@]} runs each): quilora.exe's code / the themed form's"
for i in 0 1 2 3 4; do
  printf '  %-26s %8.2f / %8.2f\n' "${names[$i]}" "${q[$i]}" "${t[$i]}"
done
