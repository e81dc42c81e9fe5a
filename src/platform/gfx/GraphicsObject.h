#pragma once
// The common base of TPen, TBrush and TFont: an OnChange event raised after every
// effective change, and a GDI handle made on demand from the current values.
#include "platform/gfx/Object.h"

namespace plat {

class TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChange;

 protected:
  void Changed();  // drops the cached handle, then raises OnChange
  virtual void FreeHandle() = 0;
};

}  // namespace plat
