/*
 * TPen holds the colour, width, style and raster mode of lines. Setters ignore unchanged values.
 * Handle builds the pen handle on first use from the current fields, and FreeHandle deletes it.
 */
#include "platform/gfx/Pen.h"

#include "platform/gfx/DcInternal.h"

namespace plat {

TPen::TPen() = default;
TPen::~TPen() { FreeHandle(); }

void TPen::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Changed();
}
void TPen::SetWidth(int w) {
  if (w == width_) return;
  width_ = w;
  Changed();
}
void TPen::SetStyle(TPenStyle s) {
  if (s == style_) return;
  style_ = s;
  Changed();
}
void TPen::SetMode(TPenMode m) {
  if (m == mode_) return;
  mode_ = m;
  if (OnChange) OnChange(this);  // the mode lives in the context, not in the handle
}

// The table follows TPenMode order, so mode_ indexes it directly: pmXor, the fifteenth value,
// yields R2_XORPEN.
int TPen::Rop2() const {
  static const int codes[] = {R2_BLACK,        R2_WHITE,       R2_NOP,         R2_NOT,
                              R2_COPYPEN,      R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                              R2_MERGENOTPEN,  R2_MASKNOTPEN,  R2_MERGEPEN,    R2_NOTMERGEPEN,
                              R2_MASKPEN,      R2_NOTMASKPEN,  R2_XORPEN,      R2_NOTXORPEN};
  return codes[mode_];
}

HPEN TPen::Handle() {
  if (!handle_) {
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    // Styles are indexed the same way by TPenStyle. A negative width is passed as 0, so width -3
    // creates a 0-width pen.
    handle_ = CreatePen(styles[style_], width_ < 0 ? 0 : width_, ColorrefOf(color_));
  }
  return handle_;
}

void TPen::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
}

void TPen::Assign(const TPersistent* Source) {
  if (auto* p = dynamic_cast<const TPen*>(Source)) {
    color_ = p->color_;
    width_ = p->width_;
    style_ = p->style_;
    mode_ = p->mode_;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace plat
