/*
 * Change notification: graphics objects drop their cached handle before raising OnChange, while
 * pictures only raise it.
 */
#include "platform/gfx/GraphicsObject.h"

#include "platform/gfx/Graphic.h"

namespace plat {

void TGraphicsObject::Changed() {
  FreeHandle();
  if (OnChange) OnChange(this);
}

void TGraphic::SetTransparent(bool t) {
  if (t == transparent_) return;
  transparent_ = t;
  Changed();
}

void TGraphic::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace plat
