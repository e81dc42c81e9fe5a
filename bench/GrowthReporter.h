#pragma once
// Console output of a benchmark program run at a small and a large size,
// followed by the growth of a per-item cost counter from the one to the other.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  // Counter names the per-item cost; Item how the figure is printed ("section").
  GrowthReporter(std::string Counter, std::string Item, std::string Small, std::string Large, double TargetPercent)
      : counter_(std::move(Counter)), item_(std::move(Item)), small_(std::move(Small)), large_(std::move(Large)),
        target_(TargetPercent) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for a size; other aggregates are left out.
    for (const Run& r : runs) {
      auto it = r.counters.find(counter_);
      if (it == r.counters.end()) continue;
      const std::string key = r.run_name.function_name + "/" + r.run_name.args;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (median) medians_.insert(key);
      if (median || (r.run_type == Run::RT_Iteration && !medians_.count(key))) {
        costs_[key] = it->second.value;
        names_.insert(r.run_name.function_name);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const std::string& name : names_) {
      auto small = costs_.find(name + "/" + small_), large = costs_.find(name + "/" + large_);
      if (small == costs_.end() || large == costs_.end() || small->second <= 0) continue;
      std::printf("%s: microseconds per %s: %.4f at %s, %.4f at %s; growth %.1f%% (target < %.0f%%)\n",
                  name.c_str(), item_.c_str(), small->second, small_.c_str(), large->second, large_.c_str(),
                  (large->second / small->second - 1) * 100, target_);
    }
    std::fflush(stdout);
  }

 private:
  std::string counter_, item_, small_, large_;
  double target_;
  std::map<std::string, double> costs_;
  std::set<std::string> names_;
  std::set<std::string> medians_;
};
