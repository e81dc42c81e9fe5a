#pragma once
// TTimer: a low-priority, coalesced timer delivered by the message loop (also
// inside modal loops and ProcessMessages). It runs only while it is enabled, has
// an interval above 0 and a handler; a change of any of the three restarts it.
#include <cstdint>

#include "platform/sys/Clock.h"
#include "platform/ui/Component.h"
#include "platform/ui/UiTypes.h"

namespace plat {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned v);
  const TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent v);
  // True while the loop counts time for it.
  bool Running() const { return running_; }

 protected:
  virtual void Timer();

 private:
  friend class TTimerList;
  void UpdateTimer();
  bool enabled_ = true;
  unsigned interval_ = 1000;
  TNotifyEvent onTimer_;
  bool running_ = false;
  uint32_t due_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace plat
