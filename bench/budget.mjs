// The time a page benchmark may take, as bench/budget.sh gives the shell
// ones: QUILORA_BENCH_SECONDS (no limit when unset or 0), shared out between
// its parts. A part does not start a round that its rounds so far say would
// end past its share; it stops there and says so. Its figures are then those
// of the rounds it made, never fewer than its minimum (one unless given).
const text = process.env.QUILORA_BENCH_SECONDS ?? '0';
if (!/^[0-9]+$/.test(text)) {
  console.error(`QUILORA_BENCH_SECONDS must be a whole number of seconds, not '${text}'`);
  process.exit(2);
}
export const kBudgetSeconds = Number(text);

// A part that may spend `percent` of the budget, counted from now:
// allows(done, wanted) tells whether it may start another round.
export function budgetPart(name, percent, minRounds = 1) {
  const start = performance.now();
  const end = start + kBudgetSeconds * 10 * percent;
  return {
    allows(done, wanted) {
      if (done >= wanted) return false;
      if (kBudgetSeconds === 0 || done < minRounds) return true;
      // The next round, as long as the mean round so far.
      const now = performance.now();
      if (now + (now - start) / done <= end) return true;
      console.log(`${name}: stopped early, after ${done} of ${wanted} rounds: another would overrun ` +
        `its share of the ${kBudgetSeconds} s budget`);
      return false;
    },
  };
}
