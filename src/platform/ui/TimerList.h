#pragma once
// The running timers of the process, served by the message loop.
#include <cstdint>
#include <vector>

namespace plat {

class TTimer;

class TTimerList {
 public:
  static void Add(TTimer* t);
  static void Remove(TTimer* t);
  // Milliseconds until the next timer is due (0 when one is due now); UINT32_MAX when none runs.
  static uint32_t NextDueIn(uint32_t now);
  // Fires the timer that is due first, if any; true when one fired.
  static bool FireOneDue(uint32_t now);
  // Fires each timer that is due now once; true when any fired.
  static bool FireAllDue(uint32_t now);
  static bool Any();
};

}  // namespace plat
