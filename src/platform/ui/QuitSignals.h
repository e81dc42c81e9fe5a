#pragma once
// SIGTERM and SIGINT for a program without a display: while its loop runs they are
// noted instead of killing it, and the headless backend turns each into a quit
// request. (On a display, SDL notes them and wakes the loop itself.)
#include <csignal>

namespace plat {

// Catches the two signals for its lifetime and restores what was there before.
class TQuitSignalScope {
 public:
  TQuitSignalScope();
  ~TQuitSignalScope();
  TQuitSignalScope(const TQuitSignalScope&) = delete;
  TQuitSignalScope& operator=(const TQuitSignalScope&) = delete;

 private:
  struct sigaction savedTerm_ {}, savedInterrupt_{};
};

// True once for each time a signal arrived since the last call.
bool TakeQuitSignal();

}  // namespace plat
