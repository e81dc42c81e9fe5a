#pragma once
// The millisecond clock, moved by hand for as long as the object lives.
#include <cstdint>

#include "platform/sys/Clock.h"

namespace plat {

class ManualClock {
 public:
  explicit ManualClock(uint64_t Start = 100000) : now_(Start) {
    SetClockSource([this] { return now_; });
  }
  ~ManualClock() { SetClockSource(nullptr); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;
  void Advance(uint64_t ms) { now_ += ms; }

 private:
  uint64_t now_;
};

}  // namespace plat
