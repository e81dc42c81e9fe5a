#pragma once
// The hourglass of the view's long operations: the screen cursor is the
// hourglass for the scope and gets its previous shape back at its end, also
// when the operation throws.
#include "platform/ui/Screen.h"

namespace hv {

class TScreenHourglass {
 public:
  TScreenHourglass() : previous_(plat::Screen ? plat::Screen->Cursor() : plat::crDefault) {
    if (plat::Screen) plat::Screen->SetCursor(plat::crHourGlass);
  }
  ~TScreenHourglass() {
    if (plat::Screen) plat::Screen->SetCursor(previous_);
  }
  TScreenHourglass(const TScreenHourglass&) = delete;
  TScreenHourglass& operator=(const TScreenHourglass&) = delete;

 private:
  plat::TCursor previous_;
};

}  // namespace hv
