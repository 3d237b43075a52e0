# Sourced by the shell benchmarks: the time a benchmark may take, from
# QUILORA_BENCH_SECONDS (no limit when unset or 0), shared out between its
# parts. A part does not start a round that its rounds so far say would end
# past its share; it stops there and says so. Its figures are then those of
# the rounds it made, never fewer than BENCH_MIN_ROUNDS, so that a median
# still means something.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

BENCH_BUDGET=${QUILORA_BENCH_SECONDS:-0}
BENCH_MIN_ROUNDS=3
case $BENCH_BUDGET in
  '' | *[!0-9]*)
    echo "QUILORA_BENCH_SECONDS must be a whole number of seconds, not '$BENCH_BUDGET'" >&2
    exit 2
    ;;
esac

budget_now_ms() { local now=${EPOCHREALTIME/[.,]/}; echo $((now / 1000)); }

# Starts a part that may spend PERCENT of the budget, counted from now.
budget_part() {  # PERCENT
  BENCH_PART_START=$(budget_now_ms)
  BENCH_PART_END=$((BENCH_PART_START + BENCH_BUDGET * 10 * $1))
}
budget_part 100

# Whether the part may start another round, having made DONE of WANTED;
# when it may not, says where the part NAME stopped.
budget_allows() {  # DONE WANTED NAME
  [ "$1" -lt "$2" ] || return 1
  [ "$BENCH_BUDGET" -ne 0 ] && [ "$1" -ge "$BENCH_MIN_ROUNDS" ] || return 0
  local now
  now=$(budget_now_ms)
  # The next round, as long as the mean round so far.
  [ $((now + (now - BENCH_PART_START) / $1)) -gt "$BENCH_PART_END" ] || return 0
  echo "$3: stopped early, after $1 of $2 rounds: another would overrun its share of the" \
    "${BENCH_BUDGET} s budget"
  return 1
}
