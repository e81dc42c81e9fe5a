/*
 * Keeps a TBitmap's pixels in a Surface held by a GdiBitmap handle, while width_ and height_ carry
 * the logical size, which may be 0 even though an empty bitmap's surface is 1 x 1. NewSurface,
 * LoadFromBytes and Assign swap the surface inside an existing handle rather than the handle
 * itself, then reselect it into canvasDc_ if a canvas exists, so the canvas keeps drawing on the
 * current pixels. The palette is a separate owned object whose entries are copied into indexed
 * surfaces' colour tables. Draw either blits through the bitmap's own canvas or, when transparent,
 * stretches the surface directly with a colour key.
 */
#include "platform/gfx/Bitmap.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/gfx/DcInternal.h"
#include "platform/gfx/DcScope.h"
#include "platform/gfx/Dib.h"
#include "platform/gfx/Screen.h"

namespace plat {

namespace {
// Bits per pixel of a format: pf15bit shares 16 with pf16bit, and pfDevice and pfCustom give 0,
// the value bpp_ uses for screen depth.
int BitsOf(TPixelFormat f) {
  switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit: return 32;
    default: return 0;
  }
}
// Reverse of BitsOf for surface depths, so a 16-bit surface reports pf16bit and never pf15bit; any
// other depth, 0 included, gives pfDevice.
TPixelFormat FormatOf(int bits) {
  switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfDevice;
  }
}
// Reorders each palette entry into RGBQUAD's blue, green, red layout; a null palette gives an
// empty table.
std::vector<RGBQUAD> QuadsOf(HPALETTE p) {
  std::vector<RGBQUAD> q;
  if (p)
    for (auto& e : p->entries) q.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
  return q;
}
}  // namespace

TBitmap::TBitmap() = default;

// The canvas goes before the context it draws on, and the context goes before the bitmap and
// palette selected into it.
TBitmap::~TBitmap() {
  canvas_.reset();
  if (canvasDc_) DeleteDC(canvasDc_);
  if (handle_) DeleteObject(handle_);
  if (palette_) DeleteObject(palette_);
}

// Null for an empty bitmap even when the 1 x 1 placeholder handle exists, so callers never touch
// placeholder pixels.
Surface* TBitmap::GetSurface() { return handle_ && !Empty() ? handle_->surface.get() : nullptr; }

int TBitmap::Width() const { return width_; }
int TBitmap::Height() const { return height_; }
bool TBitmap::Empty() const { return width_ == 0 || height_ == 0; }

void TBitmap::Changing() {}

// Makes the pixels for a size and depth; the handle object stays the same so that
// contexts holding it keep working.
void TBitmap::NewSurface(int w, int h, int bpp) {
  std::unique_ptr<Surface> s;
  if (w <= 0 || h <= 0) {
    // An empty bitmap keeps the side it was given, so that setting the width
    // and then the height gives a bitmap of both.
    s = std::make_unique<Surface>(1, 1, 1);
    w = std::max(0, w);
    h = std::max(0, h);
  } else if (bpp == 0) {
    // A depth of 0 means screen depth.
    s = MakeScreenSurface(w, h);
  } else {
    s = std::make_unique<Surface>(w, h, bpp);
    // A palette recolours only indexed surfaces deeper than 1 bit; a monochrome surface keeps its
    // own table.
    if (s->Indexed() && palette_ && bpp > 1) s->SetColors(QuadsOf(palette_));
  }
  // The existing handle object is kept and only its surface replaced, so a context that has it
  // selected sees the new pixels.
  if (!handle_)
    handle_ = new GdiBitmap(std::move(s));
  else
    handle_->surface = std::move(s);
  width_ = w;
  height_ = h;
  if (canvasDc_) SelectObject(canvasDc_, handle_);
}

void TBitmap::SetSize(int w, int h) {
  w = std::max(0, w);
  h = std::max(0, h);
  // An unchanged size returns early only once a handle exists, so a first call still makes one.
  if (w == width_ && h == height_ && handle_) return;
  Surface* old = GetSurface();
  // Non-empty to non-empty resizes in place.
  if (old && w > 0 && h > 0) {
    old->Resize(w, h);  // keeps what still fits
    width_ = w;
    height_ = h;
  } else {
    // Empty before or after: a fresh surface takes the old surface's depth, unless bpp_ is 0,
    // which keeps screen depth.
    int bpp = bpp_;
    if (old) bpp = bpp_ == 0 ? 0 : old->BitsPerPixel();
    // The clone is kept only for its colour table.
    std::unique_ptr<Surface> keep = old ? old->Clone() : nullptr;
    NewSurface(w, h, bpp);
    // The colour table carries over only when both the old and the new surface are indexed.
    if (keep && !keep->Indexed() == !handle_->surface->Indexed() && keep->Indexed())
      handle_->surface->SetColors(keep->Colors());
    // New pixels are white: SetSize(10, 0) makes a 1 x 1 placeholder, then SetHeight(5) finds no
    // surface, comes here and gives a white 10 x 5 bitmap.
    if (!Empty()) {
      Surface* s = handle_->surface.get();
      s->Fill(s->ToRaw(0xFFFFFF));
    }
  }
  Changed();
}
void TBitmap::SetWidth(int w) { SetSize(w, height_); }
void TBitmap::SetHeight(int h) { SetSize(width_, h); }

TPixelFormat TBitmap::PixelFormat() const {
  // A DDB at screen depth reports pfDevice; otherwise a non-empty surface's real depth wins, and
  // an empty bitmap reports the depth it was set to.
  if (bpp_ == 0 && handleType_ == bmDDB) return pfDevice;
  if (handle_ && handle_->surface && !Empty()) return FormatOf(handle_->surface->BitsPerPixel());
  return bpp_ ? FormatOf(bpp_) : pfDevice;
}

void TBitmap::SetPixelFormat(TPixelFormat f) {
  int bits = BitsOf(f);
  // A concrete depth marks a DIB, pfDevice a DDB.
  handleType_ = bits ? bmDIB : bmDDB;
  // pfDevice with a handle does not return here, so the surface is converted to the current screen
  // depth.
  if (bits == bpp_ && (bits != 0 || !handle_)) return;
  bpp_ = bits;
  if (Surface* s = GetSurface()) {
    int target = bits ? bits : ScreenBits();
    // An 8-bit format with a palette is redone even at the same depth, so the pixels end up on the
    // palette's colours.
    if (s->BitsPerPixel() != target || (bits == 8 && palette_)) {
      s->ConvertTo(target);
      // Pixels are remapped by colour, not by index: each one's colour is read from a copy made
      // before the table changed and turned into a raw value for the new table.
      if (s->Indexed() && palette_ && target > 1) {
        std::unique_ptr<Surface> copy = s->Clone();
        s->SetColors(QuadsOf(palette_));
        for (int y = 0; y < s->Height(); ++y)
          for (int x = 0; x < s->Width(); ++x) s->SetRawPixel(x, y, s->ToRaw(copy->PixelRGB(x, y)));
      }
    }
  }
  Changed();
}

bool TBitmap::Monochrome() const {
  if (handle_ && handle_->surface && !Empty()) return handle_->surface->Monochrome();
  // An empty bitmap reports the depth it was set to.
  return bpp_ == 1;
}

void TBitmap::SetMonochrome(bool m) {
  if (m == Monochrome()) return;
  // Clearing monochrome goes to screen depth, not to a fixed colour depth.
  SetPixelFormat(m ? pf1bit : pfDevice);
}

HBITMAP TBitmap::Handle() {
  // Made on first use at the logical size; 0 x 0 gives the 1 x 1 placeholder.
  if (!handle_) NewSurface(width_, height_, bpp_);
  return handle_;
}

void TBitmap::SetHandle(HBITMAP h) {
  if (h == handle_) return;
  HBITMAP old = handle_;
  handle_ = h;
  // Size, depth and DIB flag come from the new handle's surface; a null handle leaves bpp_ and the
  // handle type unchanged.
  if (h && h->surface) {
    width_ = h->surface->Width();
    height_ = h->surface->Height();
    bpp_ = h->surface->BitsPerPixel();
    handleType_ = h->dib ? bmDIB : bmDDB;
  } else {
    width_ = height_ = 0;
  }
  if (canvasDc_) {
    // With a null handle the context is deleted and the canvas detached, leaving it drawing on no
    // bitmap.
    if (h)
      SelectObject(canvasDc_, h);
    else {
      DeleteDC(canvasDc_);
      canvasDc_ = nullptr;
      if (canvas_) canvas_->SetHandle(nullptr);
    }
  }
  // The old handle is deleted only once no context still has it selected.
  if (old) DeleteObject(old);
  Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
  // Handle() makes a handle first if needed, so the caller always gets one and owns it; the canvas
  // context is deleted because it still has that handle selected.
  HBITMAP h = Handle();
  if (canvasDc_) {
    if (canvas_) canvas_->SetHandle(nullptr);
    DeleteDC(canvasDc_);
    canvasDc_ = nullptr;
  }
  handle_ = nullptr;
  width_ = height_ = 0;
  return h;
}

HPALETTE TBitmap::Palette() {
  // Built on demand from an indexed, non-monochrome surface's colour table and cached; otherwise
  // null.
  if (!palette_) {
    Surface* s = GetSurface();
    if (s && s->Indexed() && !s->Monochrome()) {
      std::vector<PALETTEENTRY> e;
      for (auto& q : s->Colors()) e.push_back(PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
      palette_ = CreatePalette(e);
    }
  }
  return palette_;
}

void TBitmap::SetPalette(HPALETTE p) {
  if (p == palette_) return;
  if (palette_) DeleteObject(palette_);
  palette_ = p;
  Surface* s = GetSurface();
  // Only the table changes, so the stored indexes now show the new palette's colours, unlike
  // SetPixelFormat, which remaps pixels.
  if (p && s && s->Indexed() && s->BitsPerPixel() > 1) s->SetColors(QuadsOf(p));
  if (canvasDc_ && p) SelectPalette(canvasDc_, p, false);
  Changed();
}

HPALETTE TBitmap::ReleasePalette() {
  // May build a palette from the colour table, so there is something to hand over; the context
  // gets the default palette back before the caller takes ownership.
  HPALETTE p = Palette();
  if (canvasDc_) SelectPalette(canvasDc_, DefaultPalette(), false);
  palette_ = nullptr;
  return p;
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>();
  // The memory context is made on first use, compatible with the screen, then given the handle
  // (made if needed) and any palette before the canvas takes it.
  if (!canvasDc_) {
    canvasDc_ = CreateCompatibleDC(nullptr);
    SelectObject(canvasDc_, Handle());
    if (palette_) SelectPalette(canvasDc_, palette_, false);
    canvas_->SetHandle(canvasDc_);
  }
  return *canvas_;
}

TColor TBitmap::TransparentColor() {
  // A fixed colour counts unless it is clDefault.
  if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return ColorToRGB(transparentColor_);
  if (Empty() || Monochrome()) return clWhite;
  // Row height_ - 1 of the top-down surface is the bottom row.
  return TColor(XrgbToColorref(GetSurface()->PixelRGB(0, height_ - 1)));
}

void TBitmap::SetTransparentColor(TColor c) {
  if (c == transparentColor_ && transparentMode_ == tmFixed) return;
  transparentColor_ = c;
  // Setting clDefault goes back to tmAuto.
  transparentMode_ = c == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode m) {
  if (m == transparentMode_) return;
  // Switching to tmFixed freezes the colour in effect, computed while the mode is still tmAuto,
  // such as the bottom-left pixel.
  if (m == tmAuto) transparentColor_ = clDefault;
  else transparentColor_ = TransparentColor();
  transparentMode_ = m;
  Changed();
}

void TBitmap::LoadFromBytes(const uint8_t* Data, size_t Size) {
  std::unique_ptr<Surface> s = DecodeBmp(Data, Size);
  // Any palette is dropped before the decoded surface takes over.
  if (palette_) {
    DeleteObject(palette_);
    palette_ = nullptr;
  }
  int w = s->Width(), h = s->Height();
  bpp_ = s->BitsPerPixel();
  handleType_ = bmDIB;
  // A decoded picture with no pixels leaves an empty bitmap of the decoded depth.
  if (w == 0 || h == 0) {
    NewSurface(0, 0, bpp_);
  } else {
    if (!handle_)
      handle_ = new GdiBitmap(std::move(s));
    else
      handle_->surface = std::move(s);
    // A loaded picture always counts as a DIB.
    handle_->dib = true;
    width_ = w;
    height_ = h;
    if (canvasDc_) SelectObject(canvasDc_, handle_);
  }
  Changed();
}

void TBitmap::LoadFromFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) throw EInvalidGraphic("Cannot open file \"" + Path + "\"");
  // The whole file is read into memory before decoding.
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LoadFromBytes(data.data(), data.size());
}

std::vector<uint8_t> TBitmap::SaveToBytes() {
  if (Surface* s = GetSurface()) return EncodeBmp(*s);
  // An empty bitmap saves as a 0 x 0, 24-bit image.
  return EncodeBmp(Surface(0, 0, 24));
}

void TBitmap::SaveToFile(const std::string& Path) {
  // Encoding happens before the file is opened, so a throw from encoding creates no file.
  std::vector<uint8_t> data = SaveToBytes();
  std::ofstream out(Path, std::ios::binary);
  if (!out) throw EInvalidGraphic("Cannot create file \"" + Path + "\"");
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  if (!out) throw EInvalidGraphic("Cannot write file \"" + Path + "\"");
}

void TBitmap::Assign(const TPersistent* Source) {
  // A null source empties the bitmap; a source that is not a TBitmap goes to the base class.
  if (!Source) {
    SetSize(0, 0);
    return;
  }
  auto* b = dynamic_cast<const TBitmap*>(Source);
  if (!b) {
    TPersistent::Assign(Source);
    return;
  }
  if (b == this) return;
  // The cast only allows calling GetSurface; the source's fields are only read.
  auto* src = const_cast<TBitmap*>(b);
  bpp_ = src->bpp_;
  handleType_ = src->handleType_;
  transparent_ = src->transparent_;
  transparentMode_ = src->transparentMode_;
  transparentColor_ = src->transparentColor_;
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
  if (src->palette_) {
    // The palette is rebuilt from its entries, so each bitmap owns and deletes its own.
    palette_ = CreatePalette(src->palette_->entries);
    if (canvasDc_) SelectPalette(canvasDc_, palette_, false);
  }
  // Pixels are cloned into this bitmap's handle; an empty source gives an empty bitmap of the
  // copied depth.
  if (Surface* s = src->GetSurface()) {
    if (!handle_)
      handle_ = new GdiBitmap(s->Clone());
    else
      handle_->surface = s->Clone();
    handle_->dib = src->handle_->dib;
    width_ = s->Width();
    height_ = s->Height();
    if (canvasDc_) SelectObject(canvasDc_, handle_);
  } else {
    NewSurface(0, 0, bpp_);
  }
  Changed();
}

void TBitmap::Mask(TColor Color) {
  Surface* s = GetSurface();
  if (!s) return;
  // Only the low 24 bits of the colour count, turned into the surface's raw form so it can be
  // compared with stored pixels.
  uint32_t key = s->ToRaw(ColorrefToXrgb(ColorrefOf(Color) & 0xFFFFFF));
  // Matching pixels become index 1 and the rest 0 in a new 1-bit surface of the same size.
  auto m = std::make_unique<Surface>(s->Width(), s->Height(), 1);
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x) m->Row8(y)[x] = s->RawPixel(x, y) == key ? 1 : 0;
  handle_->surface = std::move(m);
  bpp_ = 1;
  Changed();
}

void* TBitmap::ScanLine(int Row) {
  Surface* s = GetSurface();
  // An empty bitmap throws too, since it has no surface.
  if (!s || Row < 0 || Row >= s->Height()) throw EInvalidGraphicOperation("Scan line index out of range");
  return s->Row(Row);
}

void TBitmap::Draw(TCanvas& Canvas, const TRect& Rect) {
  Surface* src = GetSurface();
  HDC dst = Canvas.Handle();
  if (!src || !ValidDC(dst) || !dst->surface()) return;
  int64_t rw = int64_t(Rect.right) - Rect.left, rh = int64_t(Rect.bottom) - Rect.top;
  // Extents beyond plus or minus 2^30 draw nothing, which keeps later sums inside int.
  if (rw < -(int64_t(1) << 30) || rw > (int64_t(1) << 30) || rh < -(int64_t(1) << 30) || rh > (int64_t(1) << 30)) return;
  // A monochrome picture is drawn black on white, whatever the target's colours.
  std::optional<ScopedTextColor> text;
  std::optional<ScopedBkColor> background;
  bool mono = src->Monochrome();
  if (mono) {
    text.emplace(dst, 0);
    background.emplace(dst, 0xFFFFFF);
  } else {
    // COLORONCOLOR keeps StretchSurface from combining pixels, so shrinking drops source pixels.
    SetStretchBltMode(dst, COLORONCOLOR);
  }
  // Transparent drawing skips StretchBlt so it can pass a colour key: source pixels equal to the
  // key leave the target unchanged.
  if (transparent_) {
    uint32_t key = src->ToRaw(ColorrefToXrgb(ColorrefOf(TransparentColor()) & 0xFFFFFF));
    BlitColors colors;
    // The target's text and background colours feed the converter's monochrome rules.
    colors.destText = ResolveXrgb(dst, dst->st.textColor);
    colors.destBk = ResolveXrgb(dst, dst->st.bkColor);
    Pattern none;
    // The rectangle is moved by the context's origin and drawn only if the result stays within
    // plus or minus 2^30.
    int64_t x = int64_t(Rect.left) + dst->dx(), y = int64_t(Rect.top) + dst->dy();
    if (x > -(int64_t(1) << 30) && x < (int64_t(1) << 30) && y > -(int64_t(1) << 30) && y < (int64_t(1) << 30))
      StretchSurface(*dst->surface(), GetClipArea(dst), int(x), int(y), Rect.Width(), Rect.Height(), *src, 0, 0,
                     src->Width(), src->Height(), 0xCC, none, COLORONCOLOR, colors, &key);
  } else {
    // Opaque drawing stretches the whole logical size from the bitmap's own canvas context into
    // Rect, using the target canvas's copy mode.
    HDC srcDc = this->Canvas().Handle();
    StretchBlt(dst, Rect.left, Rect.top, Rect.Width(), Rect.Height(), srcDc, 0, 0, width_, height_, Canvas.CopyMode());
  }
}

}  // namespace plat
