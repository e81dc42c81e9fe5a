/*
 * Tracks the running TTimer objects and fires their handlers when their due ticks are reached.
 * UpdateTimer removes a timer from the shared list and puts it back only while it is enabled, has
 * an interval above 0 and a handler, so each timer appears at most once. NextDueIn tells the loop
 * how long it may wait. FireOneDue or FireAllDue then re-arm due timers from the current tick
 * before calling their handlers. A serial number from a global counter orders timers started at
 * the same time.
 */
#include "platform/ui/Timer.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/TimerList.h"

namespace plat {

namespace {
std::vector<TTimer*>& Running() {
  static std::vector<TTimer*> list;
  return list;
}
uint64_t g_serial = 0;
// Clock values wrap; compare by signed difference.
bool DueBy(uint32_t due, uint32_t now) { return static_cast<int32_t>(now - due) >= 0; }
}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  // Leaving the list here keeps the loop from ever reaching a freed timer.
  BeginDestroy();
  TTimerList::Remove(this);
}

void TTimer::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned v) {
  if (interval_ == v) return;
  interval_ = v;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent v) {
  onTimer_ = std::move(v);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Any change starts the count anew.
  TTimerList::Remove(this);
  running_ = false;
  if (enabled_ && interval_ > 0 && onTimer_ && !Destroying()) {
    running_ = true;
    // A fresh serial each time places a restarted timer after every timer already running when
    // ties are broken.
    due_ = GetTickCount() + interval_;
    serial_ = ++g_serial;
    TTimerList::Add(this);
  }
}

void TTimer::Timer() {
  if (onTimer_) {
    TNotifyEvent handler = onTimer_;  // the handler may replace itself
    handler(this);
  }
}

void TTimerList::Add(TTimer* t) { Running().push_back(t); }
void TTimerList::Remove(TTimer* t) { std::erase(Running(), t); }
bool TTimerList::Any() { return !Running().empty(); }

uint32_t TTimerList::NextDueIn(uint32_t now) {
  uint32_t best = UINT32_MAX;
  for (TTimer* t : Running()) {
    if (DueBy(t->due_, now)) return 0;
    // Unsigned subtraction is valid because due_ is ahead of now at this point.
    best = std::min(best, t->due_ - now);
  }
  return best;
}

bool TTimerList::FireOneDue(uint32_t now) {
  TTimer* pick = nullptr;
  for (TTimer* t : Running()) {
    if (!DueBy(t->due_, now)) continue;
    if (!pick || static_cast<int32_t>(t->due_ - pick->due_) < 0 ||
        (t->due_ == pick->due_ && t->serial_ < pick->serial_))
      pick = t;
  }
  if (!pick) return false;
  // However late, a timer fires once and counts its next interval from now.
  pick->due_ = now + pick->interval_;
  // The weak reference is read again at call time, so a timer freed in the meantime is not
  // touched.
  TWeakRef<TTimer> alive(pick);
  Application->Guard(pick, [&] {
    if (TTimer* t = alive.get()) t->Timer();
  });
  return true;
}

bool TTimerList::FireAllDue(uint32_t now) {
  // Collected first because handlers may start or stop timers and change the running list during
  // the loop.
  std::vector<TWeakRef<TTimer>> due;
  for (TTimer* t : Running())
    if (DueBy(t->due_, now)) due.emplace_back(t);
  std::sort(due.begin(), due.end(), [](const TWeakRef<TTimer>& a, const TWeakRef<TTimer>& b) {
    // No handler has run yet, so every reference is still live while sorting.
    return a.get()->serial_ < b.get()->serial_;
  });
  bool any = false;
  for (auto& w : due) {
    TTimer* t = w.get();
    // Skips timers that an earlier handler freed, stopped or restarted into the future.
    if (!t || !t->running_ || !DueBy(t->due_, now)) continue;
    t->due_ = now + t->interval_;
    any = true;
    Application->Guard(t, [&] {
      if (TTimer* live = w.get()) live->Timer();
    });
  }
  return any;
}

}  // namespace plat
