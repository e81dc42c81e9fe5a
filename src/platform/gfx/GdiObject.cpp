/*
 * Implements the lifetime of GDI objects and the functions that create, describe and delete them.
 * DeleteObject calls Release, which refuses stock objects and defers the delete of an object still
 * selected into a context; RemoveSelection finishes that delete once the last selection ends.
 * GetStockObject creates its shared objects on first call and marks them stock. GetObject copies
 * an object's logical record out, or reports its size when no buffer is given.
 */
#include "platform/gfx/GdiObject.h"

#include <cstring>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DcInternal.h"
#include "platform/gfx/Palette.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/Text.h"

namespace plat {

// The count never drops below zero. When it reaches zero and a delete was asked for while the
// object was selected, the object frees itself, so the caller must not touch it afterwards.
void GdiObject::RemoveSelection() {
  if (selections_ > 0) --selections_;
  if (selections_ == 0 && deletePending_) delete this;
}

// Stock objects return false and stay alive. A selected object only notes the request and still
// returns true; otherwise it is freed at once.
bool GdiObject::Release() {
  if (stock_) return false;
  if (selections_ > 0) {
    deletePending_ = true;
    return true;
  }
  delete this;
  return true;
}

// A null handle gives false.
BOOL DeleteObject(HGDIOBJ Object) { return Object && Object->Release(); }

HPEN CreatePenIndirect(const LOGPEN& lp) {
  // Styles above PS_INSIDEFRAME are rejected with a null handle.
  if (lp.lopnStyle > PS_INSIDEFRAME) return nullptr;
  return new GdiPen(lp);
}
HPEN CreatePen(int Style, int Width, COLORREF Color) {
  LOGPEN lp;
  lp.lopnStyle = UINT(Style);
  // A negative width becomes 0.
  lp.lopnWidth = TPoint{Width < 0 ? 0 : Width, 0};
  lp.lopnColor = Color;
  return CreatePenIndirect(lp);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& lb) {
  // For a pattern brush, lbHatch carries the bitmap handle, so creation goes through
  // CreatePatternBrush.
  if (lb.lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb.lbHatch));
  if (lb.lbStyle > BS_PATTERN) return nullptr;
  // Hatch indices beyond HS_DIAGCROSS are rejected.
  if (lb.lbStyle == BS_HATCHED && lb.lbHatch > uintptr_t(HS_DIAGCROSS)) return nullptr;
  return new GdiBrush(lb);
}
HBRUSH CreateSolidBrush(COLORREF Color) {
  LOGBRUSH lb;
  lb.lbStyle = BS_SOLID;
  lb.lbColor = Color;
  return new GdiBrush(lb);
}
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color) {
  LOGBRUSH lb;
  lb.lbStyle = BS_HATCHED;
  lb.lbColor = Color;
  lb.lbHatch = uintptr_t(Hatch);
  return CreateBrushIndirect(lb);
}
HBRUSH CreatePatternBrush(HBITMAP Bitmap) {
  // A missing bitmap, or one with no pixels, yields no brush.
  if (!Bitmap || !Bitmap->surface || Bitmap->surface->Width() == 0 || Bitmap->surface->Height() == 0)
    return nullptr;
  LOGBRUSH lb;
  lb.lbStyle = BS_PATTERN;
  auto* b = new GdiBrush(lb);
  // The brush keeps its own copy of the pixels, so the bitmap can later change or be deleted
  // without affecting it.
  b->pattern = Bitmap->surface->Clone();
  return b;
}

namespace {
template <class T>
T* Stock(T* obj) {
  obj->MarkStock();
  return obj;
}
HFONT MakeStockFont(int height, const char* face, int weight) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}
}  // namespace

// Brushes and pens are all made on the first call. Each font is made only when first asked for.
// All are marked stock, so DeleteObject leaves them alive.
HGDIOBJ GetStockObject(int Index) {
  static HBRUSH white = Stock(CreateSolidBrush(RGB(255, 255, 255)));
  static HBRUSH ltgray = Stock(CreateSolidBrush(RGB(192, 192, 192)));
  static HBRUSH gray = Stock(CreateSolidBrush(RGB(128, 128, 128)));
  static HBRUSH dkgray = Stock(CreateSolidBrush(RGB(64, 64, 64)));
  static HBRUSH black = Stock(CreateSolidBrush(RGB(0, 0, 0)));
  static HBRUSH null = [] {
    LOGBRUSH lb;
    lb.lbStyle = BS_NULL;
    return Stock(CreateBrushIndirect(lb));
  }();
  static HPEN whitePen = Stock(CreatePen(PS_SOLID, 0, RGB(255, 255, 255)));
  static HPEN blackPen = Stock(CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
  static HPEN nullPen = Stock(CreatePen(PS_NULL, 0, 0));
  switch (Index) {
    case WHITE_BRUSH: return white;
    case LTGRAY_BRUSH: return ltgray;
    case GRAY_BRUSH: return gray;
    case DKGRAY_BRUSH: return dkgray;
    case BLACK_BRUSH: return black;
    case NULL_BRUSH: return null;
    case WHITE_PEN: return whitePen;
    case BLACK_PEN: return blackPen;
    case NULL_PEN: return nullPen;
    case SYSTEM_FONT: {
      // A positive height of 16 is a cell height; the default GUI font below uses -11, an em
      // height.
      static HFONT f = Stock(MakeStockFont(16, "MS Sans Serif", FW_BOLD));
      return f;
    }
    case DEFAULT_GUI_FONT: {
      static HFONT f = Stock(MakeStockFont(-11, "MS Sans Serif", FW_NORMAL));
      return f;
    }
    case DEFAULT_PALETTE: return DefaultPalette();
    default: return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ Object) {
  if (!Object) return 0;
  switch (Object->Kind()) {
    case GdiKind::Pen: return OBJ_PEN;
    case GdiKind::Brush: return OBJ_BRUSH;
    case GdiKind::Font: return OBJ_FONT;
    case GdiKind::Bitmap: return OBJ_BITMAP;
    case GdiKind::Palette: return OBJ_PAL;
    case GdiKind::Region: return OBJ_REGION;
  }
  return 0;
}

int GetObject(HGDIOBJ Object, int Size, void* Out) {
  if (!Object) return 0;
  // With no buffer, returns the size the record needs; with a buffer that is too small, returns 0
  // and writes nothing.
  auto put = [&](const void* src, int n) {
    if (!Out) return n;
    if (Size < n) return 0;
    std::memcpy(Out, src, size_t(n));
    return n;
  };
  switch (Object->Kind()) {
    case GdiKind::Pen: return put(&static_cast<GdiPen*>(Object)->lp, int(sizeof(LOGPEN)));
    case GdiKind::Brush: return put(&static_cast<GdiBrush*>(Object)->lb, int(sizeof(LOGBRUSH)));
    case GdiKind::Font: return put(&static_cast<GdiFont*>(Object)->logFont, int(sizeof(LOGFONT)));
    case GdiKind::Palette: {
      // A palette reports only its entry count, as a WORD.
      WORD n = WORD(static_cast<GdiPalette*>(Object)->entries.size());
      return put(&n, int(sizeof n));
    }
    case GdiKind::Bitmap: {
      const Surface* s = static_cast<GdiBitmap*>(Object)->surface.get();
      // A bitmap without a surface reports the record's default values.
      BITMAP bm;
      if (s) {
        bm.bmWidth = s->Width();
        bm.bmHeight = s->Height();
        bm.bmBitsPixel = WORD(s->BitsPerPixel());
        // Rows round up to whole 16-bit words: width 10 at 24 bits is 240 bits, (240 + 15) / 16 =
        // 15 words, so 30 bytes.
        bm.bmWidthBytes = ((s->Width() * s->BitsPerPixel() + 15) / 16) * 2;
      }
      return put(&bm, int(sizeof bm));
    }
    // Regions have no record and always give 0.
    case GdiKind::Region: return 0;
  }
  return 0;
}

}  // namespace plat
