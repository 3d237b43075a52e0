#!/usr/bin/env bash
# One fuzz target's timed run from the seeds, in a corpus folder of its own:
#   fuzz_run.sh TARGET SECONDS SEEDS
# On success its last status lines (the coverage reached: cov: edges, ft:
# features); on failure its whole output, the stack included, and each input
# it saved (crash-, leak-, timeout-) in hex, so that the log alone reproduces
# it (xxd -r -p turns the hex back).
set -uo pipefail
target=$1 seconds=$2 seeds=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/corpus" "$dir/found"
log=$dir/log
status=0
"$target" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$dir/found/" "$dir/corpus" "$seeds" >"$log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  grep -E '^(Done|stat::|#[0-9]+[[:space:]]+DONE )' "$log" || tail -n 5 "$log"
  exit 0
fi
echo "${target##*/} failed with status $status; its output:" >&2
cat "$log" >&2
for artifact in "$dir"/found/*; do
  [ -e "$artifact" ] || continue
  echo "--- $(basename "$artifact") ($(stat -c %s "$artifact") bytes), hex:" >&2
  od -An -v -tx1 "$artifact" >&2
done
exit "$status"
