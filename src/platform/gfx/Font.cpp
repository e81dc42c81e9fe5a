/*
 * TFont keeps font attributes and creates an HFONT from them in Handle only while handle_ is null,
 * so later calls reuse it. Setters that affect the handle call Changed. SetColor notifies OnChange
 * directly instead, since colour is applied separately.
 */
#include "platform/gfx/Font.h"

#include <cstring>

#include "platform/gfx/Text.h"
#include "platform/gfx/Types.h"

namespace plat {

TFont::TFont() = default;
TFont::~TFont() { FreeHandle(); }

void TFont::SetName(const std::string& n) {
  // Empty names are ignored, so the face name never becomes blank through SetName.
  if (n == name_ || n.empty()) return;
  name_ = n;
  Changed();
}
// Height and size are inverse MulDiv scalings at kScreenPixelsPerInch. If that is 96, SetSize(12)
// stores height -16, and Size gives back 12.
int TFont::Size() const { return -MulDiv(height_, 72, kScreenPixelsPerInch); }
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, kScreenPixelsPerInch, 72)); }
void TFont::SetHeight(int h) {
  if (h == height_) return;
  height_ = h;
  Changed();
}
void TFont::SetStyle(TFontStyles s) {
  if (s == style_) return;
  style_ = s;
  Changed();
}
void TFont::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  if (OnChange) OnChange(this);  // the colour is the context's text colour, not part of the handle
}
void TFont::SetPitch(TFontPitch p) {
  if (p == pitch_) return;
  pitch_ = p;
  Changed();
}
void TFont::SetCharset(TFontCharset c) {
  if (c == charset_) return;
  charset_ = c;
  Changed();
}

HFONT TFont::Handle() {
  if (!handle_) {
    LOGFONT lf;
    lf.lfHeight = height_;
    lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style_ & fsItalic) ? 1 : 0;
    lf.lfUnderline = (style_ & fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = (style_ & fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = charset_;
    lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    // At most LF_FACESIZE-1 characters are copied, so longer names are cut.
    std::strncpy(lf.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
    handle_ = CreateFontIndirect(&lf);
  }
  return handle_;
}

// Null is ignored. The attributes are copied out of f's LOGFONT, but f itself is not stored in
// handle_.
void TFont::SetHandle(HFONT f) {
  if (!f) return;
  const LOGFONT& lf = f->logFont;
  name_ = std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  height_ = lf.lfHeight;
  // Any weight of 600 or more reads as bold. Handle writes back only FW_BOLD or FW_NORMAL.
  style_ = TFontStyles((lf.lfWeight >= 600 ? fsBold : 0) | (lf.lfItalic ? fsItalic : 0) |
                       (lf.lfUnderline ? fsUnderline : 0) | (lf.lfStrikeOut ? fsStrikeOut : 0));
  // Only the low two bits of lfPitchAndFamily hold the pitch. Any value other than fixed or
  // variable maps to fpDefault.
  pitch_ = (lf.lfPitchAndFamily & 3) == FIXED_PITCH ? fpFixed : (lf.lfPitchAndFamily & 3) == VARIABLE_PITCH ? fpVariable : fpDefault;
  charset_ = lf.lfCharSet;
  Changed();
}

void TFont::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  // Clearing handle_ makes the next Handle call build a new font.
  handle_ = nullptr;
}

void TFont::Assign(const TPersistent* Source) {
  // Other TPersistent sources fall through to the base Assign.
  if (auto* f = dynamic_cast<const TFont*>(Source)) {
    AssignFont(*f);
    return;
  }
  TPersistent::Assign(Source);
}

// The colour is copied along with the attributes, but the handle is not shared.
void TFont::AssignFont(const TFont& Source) {
  name_ = Source.name_;
  height_ = Source.height_;
  style_ = Source.style_;
  color_ = Source.color_;
  pitch_ = Source.pitch_;
  charset_ = Source.charset_;
  Changed();
}

}  // namespace plat
