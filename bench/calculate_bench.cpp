// Times Calculate beside the naive way of doing the same sums (strtod on a
// copy, plain doubles, snprintf) on the road example and on a mix of ordinary
// requests, prints their ratios, and times Calculate on 10 MB pasted texts,
// and the look at a 10 MB text that OK makes for what to tell of it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "calc/sizing.h"
#include "form/misreading_message.h"

namespace {

using Texts = std::array<std::string, calc::kSizingFieldCount>;

const Texts kRoad = {"100", "5", "5", "12", "3", "50"};

// Ordinary requests: figures with and without decimals, and results from one
// to sixteen characters long.
const std::vector<Texts> kMix = {
    {"100", "5", "5", "12", "3", "50"},           {"200", "8", "4.5", "24", "2", "80"},
    {"60.5", "7.25", "4.8", "12", "2", "50"},     {"1250", "6.5", "5.35", "48", "3", "80"},
    {"35.7", "12", "3.9", "12.6", "1.5", "60"},   {"450", "24", "6.2", "24", "4", "70"},
    {"18.25", "10.5", "4.1", "12", "2", "45"},    {"2400", "3.75", "5.5", "48", "1", "90"},
    {"75", "8", "4.25", "24", "0.5", "50"},       {"9.6", "16.5", "3.65", "6", "3", "40"},
    {"3200.5", "4.2", "6.05", "96", "2.5", "85"}, {"1", "1", "1", "1", "0", "100"},
    {"150", "0.5", "7", "12.8", "5", "30"},       {"0.75", "2", "2.5", "3.7", "1", "20"},
    {"5000", "12", "4.75", "120", "6", "95"},     {"42", "9.5", "5.15", "24", "2", "65"},
    {"12000", "24", "5.8", "48", "3", "80"},      {"0.05", "1.5", "4", "3.2", "0", "50"},
};

// 10 MB pasted into the first box: digits and blanks, one digit repeated, and
// a number followed by blanks.
constexpr std::size_t kPasteSize = 10'000'000;
std::string PastedText(int shape) {
  switch (shape) {
    case 0: {
      std::string text;
      text.reserve(kPasteSize);
      while (text.size() < kPasteSize) text += "1 2 3 4 5 6 7 8 9 0 ";
      return text;
    }
    case 1:
      return std::string(kPasteSize, '7');
    default:
      return "100" + std::string(kPasteSize - 3, ' ');
  }
}
const char* const kPasteNames[] = {"digits and blanks", "10 million 7s", "100 then blanks"};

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

NaiveOutcome NaiveCalculate(const Texts& t) {
  const double power = NaiveRead(t[0]), hours = NaiveRead(t[1]), sun = NaiveRead(t[2]),
               volts = NaiveRead(t[3]), days = NaiveRead(t[4]), dod = NaiveRead(t[5]);
  const double panel = power * hours / volts / sun * volts * 1.45 * 1.3;
  const double battery = power * hours / volts * (days + 1) / (dod / 100);
  return {NaiveFormat(panel), NaiveFormat(battery)};
}

calc::CalculationOutcome Calculate(const Texts& t) {
  std::array<std::string_view, calc::kSizingFieldCount> views;
  for (std::size_t i = 0; i < views.size(); ++i) views[i] = t[i];
  return calc::Calculate(views);
}

void BM_Calculate(benchmark::State& state) {
  for (auto _ : state) {
    auto out = Calculate(kRoad);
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

// One iteration calculates every request of the mix.
void BM_CalculateMix(benchmark::State& state) {
  for (auto _ : state) {
    for (const Texts& t : kMix) {
      auto out = Calculate(t);
      benchmark::DoNotOptimize(out);
    }
  }
}
BENCHMARK(BM_CalculateMix);

void BM_NaiveMix(benchmark::State& state) {
  for (auto _ : state) {
    for (const Texts& t : kMix) {
      auto out = NaiveCalculate(t);
      benchmark::DoNotOptimize(out);
    }
  }
}
BENCHMARK(BM_NaiveMix);

void BM_CalculatePaste(benchmark::State& state) {
  Texts t = kRoad;
  t[0] = PastedText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto out = Calculate(t);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_CalculatePaste)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// "1,5" and ten million digits more: read as 1, and named after OK. Only the
// look at where the reading stopped is timed, not the reading itself.
void BM_MisreadingCheck(benchmark::State& state) {
  Texts t = kRoad;
  t[1] = "1,5" + std::string(kPasteSize, '5');
  std::array<std::string_view, calc::kSizingFieldCount> views;
  for (std::size_t i = 0; i < views.size(); ++i) views[i] = t[i];
  const calc::CalculationOutcome outcome = calc::Calculate(views);
  for (auto _ : state) {
    auto said = form::MisreadingMessage(views, outcome);
    benchmark::DoNotOptimize(said);
  }
}
BENCHMARK(BM_MisreadingCheck)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (the median when repeated), by
// name and argument, for the summary at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
        const std::string& args = run.run_name.args;
        times_[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
            run.GetAdjustedCPUTime();
      }
    }
  }
  const double* Find(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, double> times_;
};

void PrintRatio(const SummaryReporter& r, const char* label, const std::string& ours,
                const std::string& naive, double target) {
  const double *a = r.Find(ours), *b = r.Find(naive);
  if (!a || !b || *b <= 0) return;  // filtered out
  std::printf("%s: Calculate %.1f ns, naive %.1f ns, ratio Calculate/naive %.3f (target <= %.2f)\n",
              label, *a, *b, *a / *b, target);
}

}  // namespace

int main(int argc, char** argv) {
  // Both must agree before their times mean anything.
  for (const Texts& t : kMix) {
    const auto ours = Calculate(t);
    const auto naive = NaiveCalculate(t);
    if (ours.VovovPanelText != naive.panel || ours.BatteryCapacityText != naive.battery) {
      std::fprintf(stderr, "Calculate and the naive version disagree on");
      for (const std::string& text : t) std::fprintf(stderr, " %s", text.c_str());
      std::fprintf(stderr, "\n");
      return 1;
    }
  }

  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Both round through a library; Calculate must stay the faster.
  PrintRatio(reporter, "mix", "BM_CalculateMix", "BM_NaiveMix", 1.0);
  PrintRatio(reporter, "road", "BM_Calculate", "BM_Naive", 1.0);
  for (int shape = 0; shape < 3; ++shape) {
    if (const double* ms = reporter.Find("BM_CalculatePaste/" + std::to_string(shape))) {
      std::printf("10 MB (%s): Calculate %.2f ms (target < 10 ms)\n", kPasteNames[shape], *ms);
    }
  }
  if (const double* us = reporter.Find("BM_MisreadingCheck")) {
    std::printf("10 MB (1,5 then digits): what OK tells of it %.2f us\n", *us);
  }
  benchmark::Shutdown();
  return 0;
}
