/*
 * Millisecond tick counts from a source that can be replaced. A shared ClockState holds an
 * optional callback under a mutex. GetTickCount64 calls that callback when one is set and
 * otherwise reads the host's steady clock. The 32-bit functions truncate that value, so they wrap.
 */
#include "platform/sys/Clock.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace plat {
namespace {

struct ClockState {
  std::mutex mutex;
  std::function<uint64_t()> source;
};

ClockState& C() {
  static ClockState c;
  return c;
}

uint64_t HostMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

uint64_t GetTickCount64() {
  ClockState& c = C();
  std::function<uint64_t()> source;
  {
    std::lock_guard lock(c.mutex);
    // The source is copied under the lock and called after the lock is released, so a slow source,
    // or one that calls SetClockSource, does not hold the mutex.
    source = c.source;
  }
  return source ? source() : HostMilliseconds();
}

uint32_t GetTickCount() { return static_cast<uint32_t>(GetTickCount64()); }

uint32_t timeGetTime() { return static_cast<uint32_t>(GetTickCount64()); }

std::function<uint64_t()> SetClockSource(std::function<uint64_t()> millisecondsSource) {
  ClockState& c = C();
  std::lock_guard lock(c.mutex);
  std::swap(c.source, millisecondsSource);
  return millisecondsSource;
}

}  // namespace plat
