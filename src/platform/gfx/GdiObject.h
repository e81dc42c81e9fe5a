#pragma once
// GDI object handles: pens, brushes, fonts, bitmaps, palettes and regions are C++
// objects reached through handle pointers. An object deleted while it is selected
// into a device context lives on until the context lets it go; stock objects are
// never freed.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Types.h"

namespace plat {

enum class GdiKind { Pen, Brush, Font, Bitmap, Palette, Region };

class GdiObject {
 public:
  explicit GdiObject(GdiKind kind) : kind_(kind) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiKind Kind() const { return kind_; }

  // Selection bookkeeping, used by the device context.
  void AddSelection() { ++selections_; }
  void RemoveSelection();  // frees the object when it was deleted while selected
  bool Selected() const { return selections_ > 0; }
  void MarkStock() { stock_ = true; }
  bool Stock() const { return stock_; }
  bool Release();  // DeleteObject's work

 private:
  GdiKind kind_;
  int selections_ = 0;
  bool stock_ = false;
  bool deletePending_ = false;
};

class GdiPen;
class GdiBrush;
class GdiFont;
class GdiBitmap;
class GdiPalette;
class GdiRegion;
using HGDIOBJ = GdiObject*;
using HPEN = GdiPen*;
using HBRUSH = GdiBrush*;
using HFONT = GdiFont*;
using HBITMAP = GdiBitmap*;
using HPALETTE = GdiPalette*;
using HRGN = GdiRegion*;

using BOOL = bool;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned;
using LONG = int32_t;

// Pen styles.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
              PS_INSIDEFRAME = 6;
// Brush styles and hatches.
constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  TPoint lopnWidth{1, 0};
  COLORREF lopnColor = 0;
};
struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  uintptr_t lbHatch = 0;  // hatch style, or the HBITMAP of a pattern brush
};

// What GetObject tells of a bitmap.
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;  // of the packed, word-aligned device row
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// The objects behind the handles.
class GdiPen : public GdiObject {
 public:
  explicit GdiPen(const LOGPEN& l) : GdiObject(GdiKind::Pen), lp(l) {}
  LOGPEN lp;
};

class GdiBrush : public GdiObject {
 public:
  explicit GdiBrush(const LOGBRUSH& l) : GdiObject(GdiKind::Brush), lb(l) {}
  LOGBRUSH lb;
  std::unique_ptr<Surface> pattern;  // BS_PATTERN: a copy of the bitmap
};

class GdiBitmap : public GdiObject {
 public:
  explicit GdiBitmap(std::unique_ptr<Surface> s) : GdiObject(GdiKind::Bitmap), surface(std::move(s)) {}
  std::unique_ptr<Surface> surface;
  bool dib = false;  // made as a DIB section
};

class GdiPalette : public GdiObject {
 public:
  explicit GdiPalette(std::vector<PALETTEENTRY> entries)
      : GdiObject(GdiKind::Palette), entries(std::move(entries)) {}
  std::vector<PALETTEENTRY> entries;
};

struct RegionShape;  // implementation detail

class GdiRegion : public GdiObject {
 public:
  GdiRegion();
  ~GdiRegion() override;
  std::shared_ptr<const RegionShape> shape;  // null means empty
};

constexpr int LF_FACESIZE = 32;
constexpr int FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
              FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, OEM_CHARSET = 255;
constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30;
constexpr BYTE TMPF_FIXED_PITCH = 1, TMPF_VECTOR = 2, TMPF_TRUETYPE = 4;

struct LOGFONT {
  LONG lfHeight = 0;  // negative: character height (em) in pixels; positive: cell height
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

struct FontInstance;  // implementation detail (FontEngine.h)

class GdiFont : public GdiObject {
 public:
  explicit GdiFont(const LOGFONT& lf);
  ~GdiFont() override;
  LOGFONT logFont;
  FontInstance* instance = nullptr;  // shared, owned by the font engine
};

HPEN CreatePen(int Style, int Width, COLORREF Color);
HPEN CreatePenIndirect(const LOGPEN& lp);
HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);
// The brush copies the bitmap's pixels (8 x 8 is the classic size; any size tiles).
HBRUSH CreatePatternBrush(HBITMAP Bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH& lb);
// Returns false for null, stock objects, and objects of a foreign kind; an object still
// selected into a context is freed when it is deselected.
BOOL DeleteObject(HGDIOBJ Object);

constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
              NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17, DEFAULT_PALETTE = 15;
HGDIOBJ GetStockObject(int Index);

constexpr int OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_PAL = 5, OBJ_FONT = 6, OBJ_BITMAP = 7,
              OBJ_REGION = 8, OBJ_MEMDC = 10;
DWORD GetObjectType(HGDIOBJ Object);
// Fills the record for a bitmap (BITMAP), pen (LOGPEN), brush (LOGBRUSH), font (LOGFONT)
// or palette (a WORD entry count); returns the bytes written, 0 on failure.
int GetObject(HGDIOBJ Object, int Size, void* Out);

}  // namespace plat
