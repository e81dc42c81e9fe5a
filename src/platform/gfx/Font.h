#pragma once
// TFont: face name, size in points or height in pixels, style, colour, pitch and
// character set of the text a canvas writes. Size and Height are two views of one
// value: Height = -MulDiv(Size, 96, 72) (negative: the em height in pixels).
#include <cstdint>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/GraphicsObject.h"

namespace plat {

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // a set of TFontStyle bits
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;

constexpr int kScreenPixelsPerInch = 96;

class TFont : public TGraphicsObject {
 public:
  TFont();  // "MS Sans Serif", 8 points, black
  ~TFont() override;
  const std::string& Name() const { return name_; }
  void SetName(const std::string& n);
  int Size() const;  // points: -MulDiv(Height, 72, 96)
  void SetSize(int points);
  int Height() const { return height_; }
  void SetHeight(int h);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles s);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch p);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset c);
  int PixelsPerInch() const { return kScreenPixelsPerInch; }
  HFONT Handle();  // made on demand, owned by the font
  // Takes name, height, style, pitch and charset from a font handle (the handle is not kept).
  void SetHandle(HFONT f);
  void Assign(const TPersistent* Source) override;
  // The same for a source known to be a font, without asking its class.
  void AssignFont(const TFont& Source);

 protected:
  void FreeHandle() override;

 private:
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
  TFontPitch pitch_ = fpDefault;
  TFontCharset charset_ = 1;
  HFONT handle_ = nullptr;
};

}  // namespace plat
