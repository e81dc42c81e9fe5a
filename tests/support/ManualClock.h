#pragma once
// The millisecond clock, moved by hand for as long as the object lives;
// the clock it stood in for (the headless backend's, say) comes back after.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/sys/Clock.h"

namespace plat {

class ManualClock {
 public:
  explicit ManualClock(uint64_t Start = 100000) : now_(Start), previous_(SetClockSource([this] { return now_; })) {}
  ~ManualClock() { SetClockSource(std::move(previous_)); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;
  void Advance(uint64_t ms) { now_ += ms; }

 private:
  uint64_t now_;
  std::function<uint64_t()> previous_;
};

}  // namespace plat
