// Times Calculate on the road example beside the naive way of doing the same
// sums (strtod on a copy, plain doubles, snprintf) and prints their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "calc/sizing.h"

namespace {

const std::string kRoad[6] = {"100", "5", "5", "12", "3", "50"};

struct NaiveOutcome {
  std::string panel, battery;
};

double NaiveRead(const std::string& text) {
  const std::string copy = text;
  return std::strtod(copy.c_str(), nullptr);
}

std::string NaiveFormat(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  return buf;
}

NaiveOutcome NaiveCalculate(const std::string (&t)[6]) {
  const double power = NaiveRead(t[0]), hours = NaiveRead(t[1]), sun = NaiveRead(t[2]),
               volts = NaiveRead(t[3]), days = NaiveRead(t[4]), dod = NaiveRead(t[5]);
  const double panel = power * hours / volts / sun * volts * 1.45 * 1.3;
  const double battery = power * hours / volts * (days + 1) / (dod / 100);
  return {NaiveFormat(panel), NaiveFormat(battery)};
}

void BM_Calculate(benchmark::State& state) {
  for (auto _ : state) {
    auto out = calc::Calculate(kRoad[0], kRoad[1], kRoad[2], kRoad[3], kRoad[4], kRoad[5]);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_Calculate);

void BM_Naive(benchmark::State& state) {
  for (auto _ : state) {
    auto out = NaiveCalculate(kRoad);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_Naive);

// Keeps each benchmark's time per iteration for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
        times_[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
  }
  const std::map<std::string, double>& times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Both must agree before their times mean anything.
  const auto ours = calc::Calculate(kRoad[0], kRoad[1], kRoad[2], kRoad[3], kRoad[4], kRoad[5]);
  const auto naive = NaiveCalculate(kRoad);
  if (ours.VovovPanelText != naive.panel || ours.BatteryCapacityText != naive.battery) {
    std::fprintf(stderr, "Calculate and the naive version disagree on the road example\n");
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times();
  const auto a = t.find("BM_Calculate"), b = t.find("BM_Naive");
  if (a == t.end() || b == t.end() || b->second <= 0) return 0;  // filtered out
  std::printf("Calculate %.1f ns, naive %.1f ns, ratio Calculate/naive %.3f (target <= 1.0)\n",
              a->second, b->second, a->second / b->second);
  benchmark::Shutdown();
  return 0;
}
