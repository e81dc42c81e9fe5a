#pragma once
// Millisecond clocks: GetTickCount and the multimedia timeGetTime, both
// wrapping at 2^32. The source is the host's monotonic clock unless a
// backend installs its own (the headless backend's clock that tests advance).
#include <cstdint>
#include <functional>

namespace plat {

uint32_t GetTickCount();
uint32_t timeGetTime();
uint64_t GetTickCount64();
// nullptr restores the host clock. Gives back the source it replaces (empty
// for the host clock), so that a temporary clock can put the last one back.
std::function<uint64_t()> SetClockSource(std::function<uint64_t()> millisecondsSource);

}  // namespace plat
