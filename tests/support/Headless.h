#pragma once
// The application of a test program, started once and without a display
// unless the environment asks for one.
#include <cstdlib>

#include "platform/ui/Application.h"

namespace plat {

inline void StartHeadlessApplication() {
  setenv("KELVARO_HEADLESS", "1", 0);
  static bool started = false;
  if (!started) Application->Initialize();
  started = true;
}

}  // namespace plat
