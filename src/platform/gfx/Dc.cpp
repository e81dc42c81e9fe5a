/*
 * Emulates GDI device contexts in memory. Each DeviceContext holds a current state (selected pen,
 * brush, font, palette and bitmap, colours, modes, origins, clip) and a stack of saved states.
 * Objects count their selections through AddSelection and RemoveSelection, and each slot holding
 * an object, current or saved, accounts for one count. Contexts are registered in a live set, and
 * public entry points check ValidDC so stale handles fail quietly. Below that, colours are
 * resolved to raw surface values, clips are reduced to a box plus an optional shape, and brushes
 * become patterns that the span and pixel routines draw with raster codes.
 */
#include "platform/gfx/Dc.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "platform/gfx/DcInternal.h"
#include "platform/gfx/Palette.h"
#include "platform/gfx/RegionShape.h"
#include "platform/gfx/Screen.h"

namespace plat {

const std::vector<PALETTEENTRY>& CurrentSystemPalette();          // Palette.cpp
UINT LoadIntoSystemPalette(const std::vector<PALETTEENTRY>& entries);  // Palette.cpp

namespace {

// NewContext inserts each context here and DeleteDC erases it; membership is what ValidDC tests.
std::unordered_set<const DeviceContext*>& LiveContexts() {
  static std::unordered_set<const DeviceContext*> s;
  return s;
}

void Retain(HGDIOBJ o) {
  if (o) o->AddSelection();
}
void Drop(HGDIOBJ o) {
  if (o) o->RemoveSelection();
}
// Counts each object in a state once. It pairs with DropState whenever a state is created, copied
// onto the saved stack or discarded.
void RetainState(const DcState& s) {
  Retain(s.pen), Retain(s.brush), Retain(s.font), Retain(s.palette), Retain(s.bitmap);
}
void DropState(const DcState& s) {
  Drop(s.pen), Drop(s.brush), Drop(s.font), Drop(s.palette), Drop(s.bitmap);
}

std::vector<RGBQUAD> ToQuads(const std::vector<PALETTEENTRY>& p) {
  std::vector<RGBQUAD> q;
  // PALETTEENTRY stores red first and RGBQUAD stores blue first, so the channels are reordered;
  // reserved is always 0.
  for (auto& e : p) q.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
  return q;
}

// A surface of the screen's depth; 8-bit screens show the current system palette.
std::unique_ptr<Surface> ScreenSurface(int w, int h, bool cleared = true) {
  int bits = ScreenBits();
  auto s = cleared ? std::make_unique<Surface>(w, h, bits) : std::make_unique<Surface>(w, h, bits, Surface::Uncleared::Pixels);
  // Only 8-bit surfaces get a colour table, copied from the system palette at creation.
  if (bits == 8) s->SetColors(ToQuads(CurrentSystemPalette()));
  return s;
}

HBITMAP ScreenTarget() {
  static auto* targets = new std::map<int, HBITMAP>;  // one per screen depth, kept for the process
  // operator[] inserts a null entry for a depth seen for the first time, which the check below
  // fills.
  HBITMAP& b = (*targets)[ScreenBits()];
  if (!b) {
    b = new GdiBitmap(ScreenSurface(1, 1));
    b->MarkStock();
  }
  return b;
}

HDC NewContext(bool display, HBITMAP target) {
  static uint64_t serials = 0;
  auto* dc = new DeviceContext();
  // Serials start at 1, so the 0 that DcSerial returns for dead handles never matches a live
  // context.
  dc->serial = ++serials;
  dc->display = display;
  if (!display) {
    // A memory context starts on its own 1x1 one-bit bitmap, in place of the target argument.
    dc->defaultBitmap = new GdiBitmap(std::make_unique<Surface>(1, 1, 1));
    dc->defaultBitmap->MarkStock();
    target = dc->defaultBitmap;
  }
  dc->st.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->st.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->st.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  dc->st.palette = DefaultPalette();
  dc->st.bitmap = target;
  // Counts the initial objects so the DropState in DeleteDC stays balanced.
  RetainState(dc->st);
  LiveContexts().insert(dc);
  return dc;
}

ShapePtr EmptyClip() {
  // Built once and shared. SetClip stores it in place of a null shape, so an empty clip (nothing
  // visible) stays distinct from a null clip, which means no clipping.
  static ShapePtr e = [] {
    auto s = std::make_shared<RegionShape>();
    s->kind = RegionShape::Rect;
    return ShapePtr(s);
  }();
  return e;
}

ShapePtr SurfaceShape(const DeviceContext* dc) {
  const Surface* s = dc->surface();
  // Used as the starting clip when none is set, so combining operations act on the whole surface.
  return s ? MakeRectShape(0, 0, s->Width(), s->Height()) : nullptr;
}

int ClipComplexity(const DeviceContext* dc) {
  ClipArea a = GetClipArea(dc);
  // NULLREGION for an empty area, COMPLEXREGION when a non-rectangular shape remains, SIMPLEREGION
  // otherwise.
  if (a.Empty()) return NULLREGION;
  return a.shape ? COMPLEXREGION : SIMPLEREGION;
}

void SetClip(DeviceContext* dc, ShapePtr s) { dc->st.clip = s ? s : EmptyClip(); }

}  // namespace

std::unique_ptr<Surface> MakeScreenSurface(int w, int h) { return ScreenSurface(w, h); }

bool ValidDC(HDC dc) { return dc && LiveContexts().count(dc); }
uint64_t DcSerial(HDC dc) { return ValidDC(dc) ? dc->serial : 0; }

// The argument is not consulted: each call makes a memory context on a one-bit bitmap.
HDC CreateCompatibleDC(HDC Dc) { return NewContext(false, nullptr); }

HDC GetScreenDC() { return NewContext(true, ScreenTarget()); }
void ReleaseScreenDC(HDC Dc) { DeleteDC(Dc); }

HDC CreateDisplayDC(HBITMAP Target) {
  if (!Target) return nullptr;
  return NewContext(true, Target);
}

BOOL DeleteDC(HDC Dc) {
  if (!ValidDC(Dc)) return false;
  // Removed from the live set first, so the handle fails ValidDC from here on.
  LiveContexts().erase(Dc);
  DropState(Dc->st);
  for (auto& s : Dc->saved) DropState(s);
  // The default bitmap is freed only if no context still has it selected.
  if (Dc->defaultBitmap && !Dc->defaultBitmap->Selected()) delete Dc->defaultBitmap;
  delete Dc;
  return true;
}

Surface* GetDCSurface(HDC Dc) { return ValidDC(Dc) ? Dc->surface() : nullptr; }

HBITMAP CreateCompatibleBitmap(HDC Dc, int Width, int Height) {
  try {
    // Zero or negative sizes give a 1x1 one-bit bitmap rather than failing.
    if (Width <= 0 || Height <= 0) return new GdiBitmap(std::make_unique<Surface>(1, 1, 1));
    // Display contexts and invalid ones get the screen's depth; a memory context gets the depth of
    // its selected surface, so one still on its default bitmap yields one-bit bitmaps.
    if (!ValidDC(Dc) || Dc->display) return new GdiBitmap(ScreenSurface(Width, Height));
    const Surface* cur = Dc->surface();
    auto s = std::make_unique<Surface>(Width, Height, cur ? cur->BitsPerPixel() : 1);
    // The colour table is passed on, so raw indices mean the same colours in the new bitmap.
    if (cur && cur->Indexed()) s->SetColors(cur->Colors());
    return new GdiBitmap(std::move(s));
  } catch (const EOutOfResources&) {
    // Allocation failure is reported as null.
    return nullptr;
  }
}

HBITMAP CreateUnclearedBitmap(int Width, int Height, bool Monochrome) {
  // Degenerate sizes take the same 1x1 path as CreateCompatibleBitmap.
  if (Width <= 0 || Height <= 0) return CreateCompatibleBitmap(nullptr, Width, Height);
  try {
    // Monochrome requests get a one-bit surface and the rest take the screen depth; neither has
    // its pixels cleared.
    if (Monochrome) return new GdiBitmap(std::make_unique<Surface>(Width, Height, 1, Surface::Uncleared::Pixels));
    return new GdiBitmap(ScreenSurface(Width, Height, false));
  } catch (const EOutOfResources&) {
    return nullptr;
  }
}

HBITMAP CreateUnclearedDib(int Width, int Height, int BitsPerPixel) {
  if (Width <= 0 || Height <= 0) return CreateCompatibleBitmap(nullptr, Width, Height);
  if (BitsPerPixel <= 0 || BitsPerPixel > 32) return nullptr;
  try {
    auto* b = new GdiBitmap(std::make_unique<Surface>(Width, Height, BitsPerPixel, Surface::Uncleared::Pixels));
    // Marked as a DIB, unlike the bitmaps made by the functions above.
    b->dib = true;
    return b;
  } catch (const EOutOfResources&) {
    return nullptr;
  }
}

HBITMAP CreateBitmap(int Width, int Height, UINT Planes, UINT BitsPerPixel, const void* Bits) {
  int bpp = int(Planes * BitsPerPixel);
  // The depth is planes times bits; negative sizes or a depth outside 1..32 fail, and a zero width
  // or height gives the 1x1 one-bit bitmap.
  if (Width < 0 || Height < 0 || bpp <= 0 || bpp > 32) return nullptr;
  if (Width == 0 || Height == 0) return new GdiBitmap(std::make_unique<Surface>(1, 1, 1));
  std::unique_ptr<Surface> s;
  try {
    s = std::make_unique<Surface>(Width, Height, bpp);
  } catch (const EOutOfResources&) {
    return nullptr;
  }
  if (Bits) {
    int b = s->BitsPerPixel() == 16 ? 16 : s->BitsPerPixel();
    // Source rows are padded to a multiple of 16 bits: width 3 at 24 bits is 72 bits, (72 + 15) /
    // 16 = 5 words, so the stride is 10 bytes.
    size_t stride = size_t((Width * b + 15) / 16) * 2;
    const uint8_t* p = static_cast<const uint8_t*>(Bits);
    for (int y = 0; y < Height; ++y) {
      const uint8_t* row = p + stride * size_t(y);
      for (int x = 0; x < Width; ++x) {
        uint32_t v = 0;
        switch (b) {
          // One-bit rows hold the leftmost pixel in the top bit of each byte; four-bit rows put
          // the left pixel in the high nibble.
          case 1: v = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
          case 4: v = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15; break;
          case 8: v = row[x]; break;
          case 16: {
            unsigned w = row[2 * x] | (row[2 * x + 1] << 8);
            // 16-bit pixels are read little-endian as 5-5-5 with red in bits 10 to 14; each
            // channel is scaled to 0..255, so 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
            v = (((w >> 10) & 31) * 255 / 31) << 16 | (((w >> 5) & 31) * 255 / 31) << 8 | ((w & 31) * 255 / 31);
            break;
          }
          // 24-bit pixels are stored blue, green, red and packed as 0xRRGGBB; the default case
          // reads four bytes the same way and ignores the fourth.
          case 24: v = uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16; break;
          default: v = uint32_t(row[4 * x]) | uint32_t(row[4 * x + 1]) << 8 | uint32_t(row[4 * x + 2]) << 16; break;
        }
        s->SetRawPixel(x, y, v);
      }
    }
  }
  return new GdiBitmap(std::move(s));
}

HGDIOBJ SelectObject(HDC Dc, HGDIOBJ Object) {
  if (!ValidDC(Dc) || !Object) return nullptr;
  auto swap = [&](auto*& slot) -> HGDIOBJ {
    using T = std::remove_reference_t<decltype(slot)>;
    HGDIOBJ old = slot;
    // The new object is counted before the old one is dropped, so reselecting the object already
    // in the slot never takes its count to zero in between.
    Object->AddSelection();
    slot = static_cast<T>(Object);
    Drop(old);
    return old;
  };
  switch (Object->Kind()) {
    case GdiKind::Pen: return swap(Dc->st.pen);
    case GdiKind::Brush: return swap(Dc->st.brush);
    case GdiKind::Font: return swap(Dc->st.font);
    case GdiKind::Bitmap:
      // A bitmap without a surface is refused, and the current bitmap stays selected.
      if (!static_cast<HBITMAP>(Object)->surface) return nullptr;
      return swap(Dc->st.bitmap);
    case GdiKind::Palette: return SelectPalette(Dc, static_cast<HPALETTE>(Object), false);
    // A region replaces the clip, and since this returns null, no old object is handed back.
    case GdiKind::Region: SelectClipRgn(Dc, static_cast<HRGN>(Object)); return nullptr;
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC Dc, UINT Kind) {
  if (!ValidDC(Dc)) return nullptr;
  switch (Kind) {
    case OBJ_CURRENT_PEN: return Dc->st.pen;
    case OBJ_CURRENT_BRUSH: return Dc->st.brush;
    case OBJ_CURRENT_FONT: return Dc->st.font;
    case OBJ_CURRENT_BITMAP: return Dc->st.bitmap;
    case OBJ_CURRENT_PAL: return Dc->st.palette;
    default: return nullptr;
  }
}

int SaveDC(HDC Dc) {
  if (!ValidDC(Dc)) return 0;
  RetainState(Dc->st);
  // The state is retained before it is copied, so the saved copy and the current state each hold
  // their own counts. The returned level is the stack depth, 1 after the first save.
  Dc->saved.push_back(Dc->st);
  return int(Dc->saved.size());
}

BOOL RestoreDC(HDC Dc, int Saved) {
  if (!ValidDC(Dc)) return false;
  int n = int(Dc->saved.size());
  // Negative values count back from the top: with 3 saved states, -1 picks level 3 and -2 level 2;
  // 0, or anything beyond the depth, fails.
  int level = Saved < 0 ? n + 1 + Saved : Saved;
  if (level < 1 || level > n) return false;
  // Levels above the target are discarded with their counts dropped. With 3 saved and Saved = 2,
  // level 3 goes, level 2 becomes current and 1 stays saved.
  while (int(Dc->saved.size()) > level) {
    DropState(Dc->saved.back());
    Dc->saved.pop_back();
  }
  // The current state's counts are dropped, and the saved copy's counts pass to st without a new
  // Retain.
  DropState(Dc->st);
  Dc->st = Dc->saved.back();
  Dc->saved.pop_back();
  return true;
}

int GetDeviceCaps(HDC Dc, int Index) {
  // The context is not consulted: each answer describes the screen, and the palette values depend
  // on whether it is 8-bit.
  int bits = ScreenBits();
  switch (Index) {
    case HORZRES: return ScreenWidth();
    case VERTRES: return ScreenHeight();
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMCOLORS: return bits == 8 ? 20 : bits == 4 ? 16 : -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return bits == 8 ? 256 : 0;
    case NUMRESERVED: return bits == 8 ? 20 : 0;
    case COLORRES: return bits == 8 ? 18 : bits == 4 ? 0 : 24;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB | (bits == 8 ? RC_PALETTE : 0);
    case TECHNOLOGY: return DT_RASDISPLAY;
    default: return 0;
  }
}

// Each generated setter stores the new value and returns the previous one, or Bad for an invalid
// context.
#define DC_SETTER(Name, Field, Type, Bad)  \
  Type Name(HDC Dc, Type v) {              \
    if (!ValidDC(Dc)) return Bad;          \
    Type old = Type(Dc->st.Field);         \
    Dc->st.Field = v;                      \
    return old;                            \
  }
DC_SETTER(SetTextColor, textColor, COLORREF, CLR_INVALID)
DC_SETTER(SetBkColor, bkColor, COLORREF, CLR_INVALID)
#undef DC_SETTER

COLORREF GetTextColor(HDC Dc) { return ValidDC(Dc) ? Dc->st.textColor : CLR_INVALID; }
COLORREF GetBkColor(HDC Dc) { return ValidDC(Dc) ? Dc->st.bkColor : CLR_INVALID; }

int SetBkMode(HDC Dc, int Mode) {
  if (!ValidDC(Dc) || (Mode != TRANSPARENT && Mode != OPAQUE)) return 0;
  // The swap stores the new mode and leaves the old one in Mode for the return; an invalid mode or
  // context returns 0 and changes nothing.
  std::swap(Dc->st.bkMode, Mode);
  return Mode;
}
int GetBkMode(HDC Dc) { return ValidDC(Dc) ? Dc->st.bkMode : 0; }
int SetROP2(HDC Dc, int Rop2) {
  if (!ValidDC(Dc) || Rop2 < R2_BLACK || Rop2 > R2_WHITE) return 0;
  std::swap(Dc->st.rop2, Rop2);
  return Rop2;
}
int GetROP2(HDC Dc) { return ValidDC(Dc) ? Dc->st.rop2 : 0; }
int SetStretchBltMode(HDC Dc, int Mode) {
  if (!ValidDC(Dc) || Mode < BLACKONWHITE || Mode > HALFTONE) return 0;
  std::swap(Dc->st.stretchMode, Mode);
  return Mode;
}
int GetStretchBltMode(HDC Dc) { return ValidDC(Dc) ? Dc->st.stretchMode : 0; }
int SetPolyFillMode(HDC Dc, int Mode) {
  if (!ValidDC(Dc) || (Mode != ALTERNATE && Mode != WINDING)) return 0;
  std::swap(Dc->st.polyFillMode, Mode);
  return Mode;
}
int GetPolyFillMode(HDC Dc) { return ValidDC(Dc) ? Dc->st.polyFillMode : 0; }

namespace {
// Shared by the origin and position functions through a pointer to a DcState member; Old may be
// null.
BOOL SetPoint(HDC Dc, TPoint DcState::*field, int X, int Y, TPoint* Old) {
  if (!ValidDC(Dc)) return false;
  if (Old) *Old = Dc->st.*field;
  Dc->st.*field = TPoint{X, Y};
  return true;
}
BOOL GetPoint(HDC Dc, TPoint DcState::*field, TPoint* Out) {
  if (!ValidDC(Dc) || !Out) return false;
  *Out = Dc->st.*field;
  return true;
}
}  // namespace

BOOL SetWindowOrgEx(HDC Dc, int X, int Y, TPoint* Old) { return SetPoint(Dc, &DcState::windowOrg, X, Y, Old); }
BOOL GetWindowOrgEx(HDC Dc, TPoint* Org) { return GetPoint(Dc, &DcState::windowOrg, Org); }
BOOL OffsetWindowOrgEx(HDC Dc, int Dx, int Dy, TPoint* Old) {
  if (!ValidDC(Dc)) return false;
  TPoint o = Dc->st.windowOrg;
  // The offset is added to the current window origin and stored through SetWindowOrgEx, which also
  // reports the old one.
  return SetWindowOrgEx(Dc, o.x + Dx, o.y + Dy, Old);
}
BOOL SetViewportOrgEx(HDC Dc, int X, int Y, TPoint* Old) { return SetPoint(Dc, &DcState::viewportOrg, X, Y, Old); }
BOOL GetViewportOrgEx(HDC Dc, TPoint* Org) { return GetPoint(Dc, &DcState::viewportOrg, Org); }
BOOL SetBrushOrgEx(HDC Dc, int X, int Y, TPoint* Old) { return SetPoint(Dc, &DcState::brushOrg, X, Y, Old); }
BOOL MoveToEx(HDC Dc, int X, int Y, TPoint* Old) { return SetPoint(Dc, &DcState::pos, X, Y, Old); }
BOOL GetCurrentPositionEx(HDC Dc, TPoint* Pos) { return GetPoint(Dc, &DcState::pos, Pos); }

BOOL LPtoDP(HDC Dc, TPoint* Points, int Count) {
  if (!ValidDC(Dc) || !Points || Count < 0) return false;
  // Conversion is only a shift by the context's dx() and dy(); DPtoLP below subtracts the same
  // amounts.
  for (int i = 0; i < Count; ++i) Points[i].x += Dc->dx(), Points[i].y += Dc->dy();
  return true;
}
BOOL DPtoLP(HDC Dc, TPoint* Points, int Count) {
  if (!ValidDC(Dc) || !Points || Count < 0) return false;
  for (int i = 0; i < Count; ++i) Points[i].x -= Dc->dx(), Points[i].y -= Dc->dy();
  return true;
}

HPALETTE SelectPalette(HDC Dc, HPALETTE Palette, BOOL ForceBackground) {
  if (!ValidDC(Dc) || !Palette) return nullptr;
  HPALETTE old = Dc->st.palette;
  // Same order as SelectObject: the new palette is counted before the old one is dropped.
  Palette->AddSelection();
  Dc->st.palette = Palette;
  Drop(old);
  return old;
}

UINT RealizePalette(HDC Dc) {
  // Only an 8-bit screen with a non-default palette selected loads anything; the count comes from
  // LoadIntoSystemPalette.
  if (!ValidDC(Dc) || ScreenBits() != 8 || !Dc->st.palette) return 0;
  if (Dc->st.palette == DefaultPalette()) return 0;
  return LoadIntoSystemPalette(Dc->st.palette->entries);
}

// --- colours ---

uint32_t ResolveXrgb(const DeviceContext* dc, COLORREF c) {
  // A set top bit marks a system colour, looked up by its low byte.
  if (c & 0x80000000u) return ColorrefToXrgb(GetSysColor(int(c & 0xFF)));
  HPALETTE pal = dc ? dc->st.palette : nullptr;
  // High byte 0x01 is a palette index in the low 16 bits, as PALETTEINDEX builds it.
  // PALETTEINDEX(3) reads entry 3 of the selected palette, and an index past its end gives black.
  if ((c >> 24) == 0x01) {
    size_t i = c & 0xFFFF;
    if (pal && i < pal->entries.size()) {
      const PALETTEENTRY& e = pal->entries[i];
      return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
    }
    return 0;
  }
  const Surface* s = dc ? dc->surface() : nullptr;
  // The 0x02 flag picks the nearest palette entry only for a non-default palette on an indexed,
  // non-monochrome surface; otherwise the flags are dropped and the low 24 bits are used as they
  // are.
  if ((c & 0x02000000u) && pal && pal != DefaultPalette() && s && s->Indexed() && !s->Monochrome()) {
    UINT i = GetNearestPaletteIndex(pal, c & 0xFFFFFF);
    const PALETTEENTRY& e = pal->entries[i];
    return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
  }
  return ColorrefToXrgb(c & 0xFFFFFF);
}

uint32_t ColorRaw(const DeviceContext* dc, COLORREF c) {
  // dc must be non-null; with no surface selected the raw value is 0.
  const Surface* s = dc->surface();
  return s ? s->ToRaw(ResolveXrgb(dc, c)) : 0;
}

// --- clipping ---

ClipArea GetClipArea(const DeviceContext* dc) {
  ClipArea a;
  const Surface* s = dc->surface();
  if (!s) return a;
  // Starts from the whole surface; with no clip set, this box is the answer and shape stays null.
  a.box = TRect{0, 0, s->Width(), s->Height()};
  if (const RegionShape* c = dc->st.clip.get()) {
    // The clip's bands live as long as the clip itself.
    if (const RegionShape* banded = Banded(c)) c = banded;
    TRect b;
    // A non-rectangular shape that still covers a plain rectangle is reduced to its box, so span
    // tests are skipped for it.
    if (c->kind != RegionShape::Rect && ShapeIsRect(c)) {
      IntersectRect(b, a.box, ShapeBox(c));
      a.box = b;
    } else {
      IntersectRect(b, a.box, c->box);
      a.box = b;
      // Only truly non-rectangular shapes are kept, so callers test a.shape to choose the per-span
      // path.
      if (c->kind != RegionShape::Rect) a.shape = c;
    }
  }
  return a;
}

int SelectClipRgn(HDC Dc, HRGN Rgn) {
  if (!ValidDC(Dc)) return ERROR;
  // A null region removes clipping; a region whose shape is null becomes the empty clip through
  // SetClip.
  if (!Rgn)
    Dc->st.clip = nullptr;
  else
    SetClip(Dc, Rgn->shape);
  return ClipComplexity(Dc);
}

int ExtSelectClipRgn(HDC Dc, HRGN Rgn, int Mode) {
  if (!ValidDC(Dc)) return ERROR;
  if (Mode == RGN_COPY) return SelectClipRgn(Dc, Rgn);
  if (!Rgn) return ERROR;
  // With no clip set, the whole surface is the left operand, so RGN_AND with a region limits
  // drawing to that region within the surface.
  ShapePtr cur = Dc->st.clip ? Dc->st.clip : SurfaceShape(Dc);
  SetClip(Dc, CombineShapes(cur, Rgn->shape, Mode));
  return ClipComplexity(Dc);
}

int IntersectClipRect(HDC Dc, int Left, int Top, int Right, int Bottom) {
  if (!ValidDC(Dc)) return ERROR;
  // Logical coordinates are shifted into device ones in 64 bits so adding the offsets cannot
  // overflow int.
  ShapePtr r = MakeRectShape(int64_t(Left) + Dc->dx(), int64_t(Top) + Dc->dy(), int64_t(Right) + Dc->dx(),
                             int64_t(Bottom) + Dc->dy());
  // An inverted rectangle becomes a null shape before combining.
  if (Left > Right || Top > Bottom) r = nullptr;
  ShapePtr cur = Dc->st.clip ? Dc->st.clip : SurfaceShape(Dc);
  SetClip(Dc, CombineShapes(cur, r, RGN_AND));
  return ClipComplexity(Dc);
}

int ExcludeClipRect(HDC Dc, int Left, int Top, int Right, int Bottom) {
  if (!ValidDC(Dc)) return ERROR;
  ShapePtr cur = Dc->st.clip ? Dc->st.clip : SurfaceShape(Dc);
  // Empty or inverted rectangles exclude nothing, but the clip is still set, so a context with no
  // clip ends up with an explicit whole-surface clip.
  if (Left < Right && Top < Bottom) {
    ShapePtr r = MakeRectShape(int64_t(Left) + Dc->dx(), int64_t(Top) + Dc->dy(), int64_t(Right) + Dc->dx(),
                               int64_t(Bottom) + Dc->dy());
    cur = CombineShapes(cur, r, RGN_DIFF);
  }
  SetClip(Dc, cur);
  return ClipComplexity(Dc);
}

int GetClipBox(HDC Dc, TRect* R) {
  if (!ValidDC(Dc) || !R) return ERROR;
  ClipArea a = GetClipArea(Dc);
  TRect box = a.box;
  // A shape's own bounds can be tighter than a.box, so both are intersected.
  if (a.shape) IntersectRect(box, box, ShapeBox(a.shape));
  if (box.IsEmpty()) box = TRect{};
  // The box goes back to logical coordinates, after an empty box has been zeroed.
  OffsetRect(box, -Dc->dx(), -Dc->dy());
  *R = box;
  if (box.IsEmpty()) return NULLREGION;
  return a.shape ? COMPLEXREGION : SIMPLEREGION;
}

int GetClipRgn(HDC Dc, HRGN Rgn) {
  if (!ValidDC(Dc) || !Rgn) return -1;
  if (!Dc->st.clip) return 0;
  // The region shares the clip's shape, and an empty clip is given as a null shape. Returns 0 when
  // no clip is set and 1 otherwise.
  Rgn->shape = Dc->st.clip->box.IsEmpty() ? nullptr : Dc->st.clip;
  return 1;
}

BOOL PtVisible(HDC Dc, int X, int Y) {
  if (!ValidDC(Dc)) return false;
  ClipArea a = GetClipArea(Dc);
  bool hit = false;
  // A one-pixel span at the device position; the callback runs only if that pixel is visible.
  ForVisibleSpans(a, Y + Dc->dy(), X + Dc->dx(), X + Dc->dx() + 1, [&](int, int) { hit = true; });
  return hit;
}

BOOL RectVisible(HDC Dc, const TRect* R) {
  if (!ValidDC(Dc) || !R) return false;
  ClipArea a = GetClipArea(Dc);
  TRect r = *R, box;
  OffsetRect(r, Dc->dx(), Dc->dy());
  if (!IntersectRect(box, r, a.box)) return false;
  if (!a.shape) return true;
  // Each row of the clipped box is tested until one visible span turns up.
  for (int y = box.top; y < box.bottom; ++y) {
    bool hit = false;
    ForVisibleSpans(a, y, box.left, box.right, [&](int, int) { hit = true; });
    if (hit) return true;
  }
  return false;
}

// --- pixels ---

COLORREF SetPixel(HDC Dc, int X, int Y, COLORREF Color) {
  if (!ValidDC(Dc) || !Dc->surface()) return CLR_INVALID;
  Surface& s = *Dc->surface();
  // The colour is resolved once, and the pixel is written only if the clip allows it.
  uint32_t raw = ColorRaw(Dc, Color);
  int x = X + Dc->dx(), y = Y + Dc->dy();
  bool set = false;
  ForVisibleSpans(GetClipArea(Dc), y, x, x + 1, [&](int, int) {
    s.SetRawPixel(x, y, raw);
    set = true;
  });
  // Returns the colour the surface actually stores, which can differ from the request on indexed
  // or low-depth surfaces, or CLR_INVALID when clipped out.
  return set ? XrgbToColorref(s.RawToRGB(raw)) : CLR_INVALID;
}

COLORREF GetPixel(HDC Dc, int X, int Y) {
  if (!ValidDC(Dc) || !Dc->surface()) return CLR_INVALID;
  const Surface& s = *Dc->surface();
  int x = X + Dc->dx(), y = Y + Dc->dy();
  COLORREF c = CLR_INVALID;
  ForVisibleSpans(GetClipArea(Dc), y, x, x + 1, [&](int, int) { c = XrgbToColorref(s.PixelRGB(x, y)); });
  return c;
}

// --- brushes and mixing ---

uint8_t Rop2ToRop3(int rop2) {
  // rop2 runs from 1 to 16, and rop2 - 1 is a four-entry truth table over pattern bit p and
  // destination bit d. Each of the eight rop3 bits copies the entry for its p and d, ignoring the
  // source bit. Trace rop2 = 13: t = 12, binary 1100, set where p is 1, so bits 4 to 7 give 0xF0,
  // the value FillSpanPattern treats as a plain fill.
  int t = (rop2 - 1) & 15;
  uint8_t code = 0;
  for (int i = 0; i < 8; ++i) {
    int p = (i >> 2) & 1, d = i & 1;
    if ((t >> (p * 2 + d)) & 1) code |= uint8_t(1 << i);
  }
  return code;
}

Pattern RealizeBrush(const DeviceContext* dc, HBRUSH brush) {
  Pattern p;
  const Surface* s = dc->surface();
  // A null brush, a context without a surface or a BS_NULL brush leaves the pattern marked none.
  if (!brush || !s || brush->lb.lbStyle == BS_NULL) return p;
  p.none = false;
  p.ox = dc->st.brushOrg.x;
  p.oy = dc->st.brushOrg.y;
  if (brush->lb.lbStyle == BS_SOLID) {
    p.raw = ColorRaw(dc, brush->lb.lbColor);
    return p;
  }
  p.solid = false;
  if (brush->lb.lbStyle == BS_HATCHED) {
    p.w = p.h = 8;
    p.tile.assign(64, ColorRaw(dc, brush->lb.lbColor));
    p.opaque.assign(64, 0);
    uint32_t bk = ColorRaw(dc, dc->st.bkColor);
    int hs = int(brush->lb.lbHatch);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool on = false;
        // Line cells of the 8x8 tile: row 7, column 7, the main diagonal, the anti-diagonal, both
        // row and column 7 for HS_CROSS, and both diagonals for any other hatch value.
        switch (hs) {
          case HS_HORIZONTAL: on = y == 7; break;
          case HS_VERTICAL: on = x == 7; break;
          case HS_FDIAGONAL: on = x == y; break;
          case HS_BDIAGONAL: on = x + y == 7; break;
          case HS_CROSS: on = x == 7 || y == 7; break;
          default: on = x == y || x + y == 7; break;
        }
        size_t i = size_t(y) * 8 + size_t(x);
        // Gaps take the background colour only in OPAQUE mode; otherwise they stay marked 0 in
        // opaque.
        if (on) {
          p.opaque[i] = 1;
        } else if (dc->st.bkMode == OPAQUE) {
          p.tile[i] = bk;
          p.opaque[i] = 1;
        }
      }
    return p;
  }
  const Surface& pat = *brush->pattern;
  p.w = pat.Width();
  p.h = pat.Height();
  p.tile.resize(size_t(p.w) * size_t(p.h));
  uint32_t fg = s->ToRaw(ResolveXrgb(dc, dc->st.textColor)), bg = s->ToRaw(ResolveXrgb(dc, dc->st.bkColor));
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      uint32_t v = pat.RawPixel(x, y);
      uint32_t out;
      // In a one-bit pattern, set bits take the background colour and clear bits the text colour;
      // on a one-bit surface the raw bits are kept, and other patterns are converted through RGB.
      if (pat.Monochrome() && !s->Monochrome())
        out = v ? bg : fg;
      else if (pat.Monochrome() && s->Monochrome())
        out = v;
      else
        out = s->ToRaw(pat.RawToRGB(v));
      p.tile[size_t(y) * size_t(p.w) + size_t(x)] = out;
    }
  return p;
}

void FillSpanPattern(Surface& s, const ClipArea& clip, int y, int x0, int x1, const Pattern& p, uint8_t rop3) {
  // A none brush with a raster code that reads the pattern draws nothing.
  if (p.none && RopUsesPattern(rop3)) return;
  uint32_t mask = RawMask(s);
  ForVisibleSpans(clip, y, x0, x1, [&](int a, int b) {
    if (s.Indexed()) {
      uint8_t* row = s.Row8(y);
      // A solid brush with code 0xF0 fills the span directly.
      if (p.solid && rop3 == 0xF0) {
        std::fill(row + a, row + b, uint8_t(p.raw));
        return;
      }
      for (int x = a; x < b; ++x) {
        // Pixels outside the pattern's drawn cells keep their value, and each result is masked to
        // the surface's raw width.
        if (!p.Drawn(x, y)) continue;
        row[x] = uint8_t(ApplyRop3(rop3, p.none ? 0 : p.At(x, y), 0, row[x]) & mask);
      }
    } else {
      uint32_t* row = s.Row32(y);
      if (p.solid && rop3 == 0xF0) {
        std::fill(row + a, row + b, p.raw);
        return;
      }
      for (int x = a; x < b; ++x) {
        if (!p.Drawn(x, y)) continue;
        row[x] = ApplyRop3(rop3, p.none ? 0 : p.At(x, y), 0, row[x]) & mask;
      }
    }
  });
}

void PlotRop2(Surface& s, const ClipArea& clip, int x, int y, uint32_t raw, uint8_t rop3) {
  // The clip box is checked first, then the shape when one is kept; the source operand is always
  // 0.
  if (y < clip.box.top || y >= clip.box.bottom || x < clip.box.left || x >= clip.box.right) return;
  if (clip.shape && !ShapeContains(clip.shape, x, y)) return;
  uint32_t d = s.RawPixel(x, y);
  s.SetRawPixel(x, y, ApplyRop3(rop3, raw, 0, d) & RawMask(s));
}

HFONT CurrentFont(const DeviceContext* dc) {
  // A context without a font falls back to the stock system font.
  return dc->st.font ? dc->st.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

}  // namespace plat
