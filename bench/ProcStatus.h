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

}  // namespace bench
