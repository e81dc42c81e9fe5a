#pragma once
// Starts Google Benchmark with its repetitions in random interleaved order
// (unless the command line says otherwise: later flags win), so that a busy
// machine slows a contestant and its peer alike and the ratio of their
// medians holds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

inline void InitializeInterleaved(int argc, char** argv) {
  static std::string interleave = "--benchmark_enable_random_interleaving=true";
  static std::vector<char*> args;
  args.assign(argv, argv + argc);
  args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave.data());
  int count = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
}
