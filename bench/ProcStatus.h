#pragma once
// Memory figures of this process as the kernel counts them.
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); -1 when absent.
inline long long StatusBytes(const char* Field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(Field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + key.size()) * 1024;
  return -1;
}

// Starts a new high-water mark (VmHWM) where the system allows it.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// What a piece of work added to the memory in use: at its highest and what
// stays after it, in bytes over what was in use before; unknown where the
// system does not tell.
struct TMemoryGrowth {
  long long Peak = -1, Kept = -1;
  bool Known() const { return Peak >= 0 && Kept >= 0; }
};

template <typename Work>
TMemoryGrowth MemoryGrowthOf(Work&& DoWork) {
  ResetPeak();
  const long long before = StatusBytes("VmRSS");
  DoWork();
  const long long peak = StatusBytes("VmHWM"), after = StatusBytes("VmRSS");
  if (before < 0 || peak < 0 || after < 0) return {};
  return {peak - before, after - before};
}

}  // namespace bench
