// Collecting benchmark results so that every figure can be printed as a ratio to a baseline
// measured in the same run. Google Benchmark's own table goes to a detail file (or nowhere);
// the figures go to standard output.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// Seconds per iteration of every repetition, by benchmark name.
class collector : public benchmark::BenchmarkReporter {
 public:
  explicit collector(const char* detailpath) {
    if (detailpath != nullptr && *detailpath != '\0') {
      detail = std::make_unique<std::ofstream>(detailpath, std::ios::app);
      console.SetOutputStream(detail.get());
      console.SetErrorStream(detail.get());
    }
  }

  bool ReportContext(const Context& context) override {
    return detail ? console.ReportContext(context) : true;
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      const std::string& name = run.run_name.function_name;
      const double t = run.real_accumulated_time / static_cast<double>(run.iterations);
      times[name].push_back(t);
      // A paired benchmark times its baseline in the same iterations, as counter "baseline".
      auto base = run.counters.find("baseline");
      if (base != run.counters.end() && base->second.value > 0) ratios[name].push_back(t / base->second.value);
      if (base != run.counters.end()) baselines[name].push_back(base->second.value);
    }
    if (detail) console.ReportRuns(runs);
  }
  void Finalize() override {
    if (detail) console.Finalize();
  }

  // Median seconds per iteration; 0 when the benchmark did not run.
  double median(const std::string& name) const { return middle(times, name); }
  // For a paired benchmark: the median of its baseline's seconds per iteration, and the
  // median over the repetitions of the ratio of the two in the same iterations.
  double baselinemedian(const std::string& name) const { return middle(baselines, name); }
  double ratiomedian(const std::string& name) const { return middle(ratios, name); }

 private:
  std::unique_ptr<std::ofstream> detail;
  benchmark::ConsoleReporter console{benchmark::ConsoleReporter::OO_Tabular};
  using samples = std::map<std::string, std::vector<double>>;
  static double middle(const samples& m, const std::string& name) {
    auto it = m.find(name);
    if (it == m.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  samples times, baselines, ratios;
};

// "12.3 us" style.
inline std::string duration(double seconds) {
  char text[32];
  if (seconds >= 1)
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  else if (seconds >= 1e-3)
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  else if (seconds >= 1e-6)
    std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
  else
    std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
  return text;
}

inline double ratio(double subject, double baseline) { return baseline > 0 ? subject / baseline : 0; }

inline const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Times a program and its baseline in the same iterations, in turn and in alternating order,
// so that a change in the machine's load shows in both. Each returns the seconds it took.
template <class Program, class Baseline>
void paired(benchmark::State& state, Program program, Baseline baseline) {
  double base = 0;
  bool programfirst = false;
  for (auto _ : state) {
    double tp, tb;
    if (programfirst) {
      tp = program();
      tb = baseline();
    } else {
      tb = baseline();
      tp = program();
    }
    programfirst = !programfirst;
    state.SetIterationTime(tp);
    base += tb;
  }
  state.counters["baseline"] = benchmark::Counter(base, benchmark::Counter::kAvgIterations);
}

}  // namespace bench
