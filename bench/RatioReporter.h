#pragma once
// Console output of a benchmark program, followed by ratios of the wall times
// of pairs of its benchmarks (the first named over the second), each beside
// the figure it must not exceed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Ratio {
    std::string numerator, denominator, label;
    double limit;
  };
  // label is printed before the ratio; limit is the figure it must not exceed.
  RatioReporter(std::string numerator, std::string denominator, std::string label, double limit)
      : ratios_{{std::move(numerator), std::move(denominator), std::move(label), limit}} {}
  explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for a benchmark; other aggregates are left out.
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      const std::string name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate || !medians_.count(name)) times_[name] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate) medians_.insert(name);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Ratio& q : ratios_) {
      auto top = times_.find(q.numerator), bottom = times_.find(q.denominator);
      if (top != times_.end() && bottom != times_.end() && top->second > 0 && bottom->second > 0)
        std::printf("%s: %.3f (target <= %.2f)\n", q.label.c_str(), top->second / bottom->second, q.limit);
    }
    std::fflush(stdout);
  }

 private:
  std::vector<Ratio> ratios_;
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};
