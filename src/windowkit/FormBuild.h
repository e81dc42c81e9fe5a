#pragma once
// Small helpers that build the forms' stored controls: each control is owned
// by its form, named as the form stores it (so that it can be found by name)
// and placed on its parent.
#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/WinControl.h"
#include "windowkit/WindowColors.h"

namespace windowkit {

template <class T>
T* NewControl(plat::TComponent* owner, plat::TWinControl* parent, const char* name, int left,
              int top, int width, int height) {
  T* c = new T(owner);
  c->SetName(name);
  c->SetBounds(left, top, width, height);
  c->SetParent(parent);
  return c;
}

// A label that keeps the given size instead of sizing itself to its text.
inline plat::TLabel* NewFixedLabel(plat::TComponent* owner, plat::TWinControl* parent,
                                   const char* name, int left, int top, int width, int height) {
  plat::TLabel* l = NewControl<plat::TLabel>(owner, parent, name, left, top, width, height);
  l->SetAutoSize(false);
  l->SetBounds(left, top, width, height);
  return l;
}

// Font of a control: face, pixel height (character height), styles, colour.
inline void StoreFont(plat::TControl* c, const char* face, int pixels, plat::TFontStyles styles,
                    plat::TColor colour = TextColor) {
  plat::TFont f;
  f.SetName(face);
  f.SetHeight(-pixels);
  f.SetStyle(styles);
  f.SetColor(colour);
  c->SetFont(&f);
}

}  // namespace windowkit
