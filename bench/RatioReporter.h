#pragma once
// Console output of a benchmark program, followed by the ratio of the wall
// times of two of its benchmarks (the first named over the second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // label is printed before the ratio; limit is the figure it must not exceed.
  RatioReporter(std::string numerator, std::string denominator, std::string label, double limit)
      : numerator_(std::move(numerator)), denominator_(std::move(denominator)), label_(std::move(label)),
        limit_(limit) {}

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
    double top = 0, bottom = 0;
    for (const auto& [name, t] : times_) {
      if (name.find(numerator_) != std::string::npos) top = t;
      if (name.find(denominator_) != std::string::npos) bottom = t;
    }
    if (top > 0 && bottom > 0) std::printf("%s: %.3f (target <= %.2f)\n", label_.c_str(), top / bottom, limit_);
  }

 private:
  std::string numerator_, denominator_, label_;
  double limit_;
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};
