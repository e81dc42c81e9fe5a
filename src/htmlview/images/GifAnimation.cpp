// Composing, disposing, drawing and stepping the frames of a loaded GIF.
#include <algorithm>
#include <optional>

#include "htmlview/images/GifImage.h"
#include "htmlview/images/ScreenPalette.h"
#include "htmlview/util/Clamp.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DcScope.h"
#include "platform/gfx/GdiObject.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Application.h"

namespace hv {

using namespace plat;

namespace {

// Disposal None and Keep leave the frame in the composite, so later frames lay over it. Draw
// relies on this to let its work image accumulate.
bool KeepsFrame(TDisposal d) { return d == TDisposal::None || d == TDisposal::Keep; }

// Floor division, so that a tile grid starting left of or above the target
// still covers its first column and row.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

// The copy gets its own composite and copies each frame with itself as the owner. It then restarts
// at frame 1 and loop 1 and composes that frame, so the source's position is not carried over.
std::unique_ptr<TGIFImage> TGIFImage::CreateCopy(const TGIFImage& s) {
  auto g = std::make_unique<TGIFImage>();
  g->Animated = s.Animated;
  g->CurrentFrame = s.CurrentFrame;
  g->Empty = s.Empty;
  g->ScreenWidth = s.ScreenWidth;
  g->ScreenHeight = s.ScreenHeight;
  g->FrameCount = s.FrameCount;
  g->LoopCount = s.LoopCount;
  g->HasTransparency = s.HasTransparency;
  g->Shown = s.Shown;
  g->TableBits = s.TableBits;
  g->GlobalColorTable = s.GlobalColorTable;
  g->IsCopy = true;
  // The composite covers the logical screen. Its image starts black and its mask white, the mask
  // colour under which Draw keeps the target's own pixels.
  if (!s.Empty && s.FrameCount > 0) {
    g->CompositeImage.Make(s.ScreenWidth, s.ScreenHeight, false, BLACKNESS);
    if (s.HasTransparency) g->CompositeMask.Make(s.ScreenWidth, s.ScreenHeight, false, WHITENESS);
  }
  for (const auto& f : s.FrameList) g->FrameList.push_back(std::make_unique<TFrame>(*f, g.get()));
  g->FrameCount = int(g->FrameList.size());
  g->CurrentFrame = 1;
  g->LoopIteration = 1;
  // Only a fresh load holds its first frame for an extra delay.
  g->SkipFirstAdvance = false;
  g->ComposeFrame();
  return g;
}

void TGIFImage::ComposeFrame() {
  if (Scanning || FrameCount == 0 || CurrentFrame < 1 || CurrentFrame > FrameCount || !CompositeImage.Exists())
    return;
  TFrame* f = Frames(CurrentFrame);
  // Back at frame 1 with a keeping first frame, Draw refills its work image from the background,
  // because that image still holds what the previous cycle laid on.
  NeedBackground = KeepsFrame(Frames(1)->Disposal) && CurrentFrame == 1;
  const int x = f->FrameLeft, y = f->FrameTop, w = f->FrameWidth, h = f->FrameHeight;
  if (w <= 0 || h <= 0 || f->FrameImage->Empty()) return;
  if (!CompositeImage.Owned && HasTransparency && CompositeMask.Exists()) {
    // The composite is the frame's bitmap already; only the mask is composed.
    if (f->FrameMask && !f->FrameMask->Empty())
      BitBlt(CompositeMask.Dc, x, y, w, h, f->FrameMask->Canvas().Handle(), 0, 0, SRCAND);
    return;
  }
  if (!CompositeImage.Owned) return;
  const bool withMask = HasTransparency && CompositeMask.Exists();
  // The area the frame covers is saved before the frame goes on, so DisposeFrame can put it back.
  if (f->Disposal == TDisposal::Previous) {
    if (withMask && f->SavedMask) BitBlt(f->SavedMask->Canvas().Handle(), 0, 0, w, h, CompositeMask.Dc, x, y, SRCCOPY);
    if (f->SavedImage) BitBlt(f->SavedImage->Canvas().Handle(), 0, 0, w, h, CompositeImage.Dc, x, y, SRCCOPY);
  }
  HDC image = f->FrameImage->Canvas().Handle();
  // ANDing with the mask zeroes the composite wherever the mask is black. XOR then adds the frame
  // image there and leaves pixels unchanged wherever the image is black. The composite's own mask
  // is ANDed too, so the frame's opaque areas stay black in it.
  if (f->Transparent && f->FrameMask && !f->FrameMask->Empty()) {
    HDC mask = f->FrameMask->Canvas().Handle();
    if (withMask) BitBlt(CompositeMask.Dc, x, y, w, h, mask, 0, 0, SRCAND);
    BitBlt(CompositeImage.Dc, x, y, w, h, mask, 0, 0, SRCAND);
    BitBlt(CompositeImage.Dc, x, y, w, h, image, 0, 0, SRCINVERT);
  } else {
    // An opaque frame turns its whole rectangle opaque in the mask.
    if (withMask) PatBlt(CompositeMask.Dc, x, y, w, h, BLACKNESS);
    BitBlt(CompositeImage.Dc, x, y, w, h, image, 0, 0, SRCCOPY);
  }
}

void TGIFImage::DisposeFrame(int index) {
  if (Scanning || index < 1 || index > FrameCount || !CompositeImage.Exists()) return;
  TFrame* f = Frames(index);
  const int x = f->FrameLeft, y = f->FrameTop, w = f->FrameWidth, h = f->FrameHeight;
  if (w <= 0 || h <= 0) return;
  const bool withMask = HasTransparency && CompositeMask.Exists();
  // A composite that is the one frame's own bitmap is never painted over:
  // laying that frame on again gives the same picture.
  const bool ownImage = CompositeImage.Owned;
  // Background disposal makes the rectangle transparent in the mask and black in an owned image.
  // Whenever the mask changes, WorkStale makes Draw refill its work image, so areas that show the
  // background again lose the frame's old pixels.
  if (f->Disposal == TDisposal::Background) {
    if (withMask) PatBlt(CompositeMask.Dc, x, y, w, h, WHITENESS);
    if (ownImage) PatBlt(CompositeImage.Dc, x, y, w, h, BLACKNESS);
    WorkStale = WorkStale || withMask;
  } else if (f->Disposal == TDisposal::Previous) {
    if (withMask && f->SavedMask) BitBlt(CompositeMask.Dc, x, y, w, h, f->SavedMask->Canvas().Handle(), 0, 0, SRCCOPY);
    if (ownImage && f->SavedImage)
      BitBlt(CompositeImage.Dc, x, y, w, h, f->SavedImage->Canvas().Handle(), 0, 0, SRCCOPY);
    WorkStale = WorkStale || withMask;
  }
}

void TGIFImage::FillWorkBackground(const TGifBackdrop& backdrop, int x, int y, int w, int h) {
  HDC work = WorkImage.Dc;
  std::optional<ScopedSelectPalette> palette;
  if (ViewerPalette) {
    palette.emplace(work, ViewerPalette, true);
    RealizePalette(work);
  }
  const int tw = backdrop.Tile ? backdrop.Tile->Width() : 0, th = backdrop.Tile ? backdrop.Tile->Height() : 0;
  if (tw <= 0 || th <= 0) {
    HBRUSH brush = CreateSolidBrush(COLORREF(uint32_t(backdrop.Color) | 0x02000000u));
    TRect all{0, 0, w, h};
    FillRect(work, &all, brush);
    DeleteObject(brush);
    return;
  }
  // The page background is tiled from the document's origin; the tiles here
  // continue that grid under the picture.
  const int64_t pageY = int64_t(y) + backdrop.ScrollTop;
  // For x 50 and tile width 32, FloorDiv gives 1 and x0 is 32 - 50 = -18, which puts a tile edge
  // at page x 32. For x -10, FloorDiv gives -1 and x0 is -22.
  const int64_t x0 = FloorDiv(x, tw) * tw - x, y0 = FloorDiv(pageY, th) * th - pageY;
  HBRUSH brush = CreatePatternBrush(backdrop.Tile->Handle());
  // If no brush can be made, the work image keeps its previous pixels.
  if (!brush) return;
  SetBrushOrgEx(work, int(x0), int(y0), nullptr);
  {
    ScopedSelectObject selected(work, brush);
    PatBlt(work, 0, 0, w, h, PATCOPY);
  }
  DeleteObject(brush);
}

void TGIFImage::Draw(TCanvas& canvas, const TGifBackdrop& backdrop, int x, int y, int w, int h) {
  // The rectangle is recorded before any early return, so AdvanceIfDue invalidates the last place
  // requested even when nothing was painted.
  LastDrawX = x;
  LastDrawY = y;
  LastDrawWidth = w;
  LastDrawHeight = h;
  HDC dc = canvas.Handle();
  SetStretchBltMode(dc, COLORONCOLOR);
  if (!Shown || Empty || Scanning || FrameCount <= 0 || !CompositeImage.Exists() || w <= 0 || h <= 0) return;
  const int sw = ScreenWidth, sh = ScreenHeight;
  if (!Frames(1)->Transparent || !CompositeMask.Exists()) {
    StretchBlt(dc, x, y, w, h, CompositeImage.Dc, 0, 0, sw, sh, SRCCOPY);
    return;
  }
  // The target keeps its pixels where the mask is white and takes the
  // composite's where it is black.
  auto layOver = [&](HDC target, int tx, int ty) {
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, tx, ty, w, h, CompositeImage.Dc, 0, 0, sw, sh, SRCINVERT);
    StretchBlt(target, tx, ty, w, h, CompositeMask.Dc, 0, 0, sw, sh, SRCAND);
    StretchBlt(target, tx, ty, w, h, CompositeImage.Dc, 0, 0, sw, sh, SRCPAINT);
  };
  // The work image is used only while the current frame stays in the composite and w*h, taken in
  // 64 bits, is at most kMaxGifWorkPixels. Otherwise the composite goes straight over whatever the
  // target shows.
  const bool useWork = KeepsFrame(Frames(CurrentFrame)->Disposal) && int64_t(w) * int64_t(h) <= kMaxGifWorkPixels;
  if (!useWork) {
    layOver(dc, x, y);
    return;
  }
  const int64_t pageY = int64_t(y) + backdrop.ScrollTop;
  bool fresh = false;
  if (!WorkImage.Exists() || WorkImage.Width != w || WorkImage.Height != h) {
    WorkImage.Make(w, h, false, BLACKNESS);
    fresh = true;
  }
  // The work image carries what earlier draws laid over the background; it
  // starts again from the background when that moved or shows through anew.
  if (fresh || NeedBackground || WorkStale || WorkX != x || WorkPageY != pageY) {
    FillWorkBackground(backdrop, x, y, w, h);
    NeedBackground = false;
    WorkStale = false;
    WorkX = x;
    WorkPageY = pageY;
  }
  // The frame is laid over the work image off screen, and the result reaches the target in one
  // copy.
  layOver(WorkImage.Dc, 0, 0);
  BitBlt(dc, x, y, w, h, WorkImage.Dc, 0, 0, SRCCOPY);
}

void TGIFImage::AdvanceIfDue(HWND window) {
  if (!Animating || Empty || Scanning || FrameCount <= 0) return;
  const uint32_t now = timeGetTime();
  // The elapsed time is an unsigned difference, so a wrapped timer still counts correctly: a last
  // time of 0xFFFFFFF0 and a now of 0x10 give 32 ms.
  if (int64_t(uint32_t(now - uint32_t(LastAdvanceTime))) < int64_t(CurrentDelay)) return;
  LastAdvanceTime = int(now);
  // With a finite LoopCount, reaching the last frame ends a cycle. For example, LoopCount 2 counts
  // iteration 2 at the end of the first cycle and stops at the end of the second, leaving the last
  // frame shown.
  if (LoopCount > 0 && CurrentFrame == FrameCount) {
    if (LoopIteration >= LoopCount) {
      SetAnimating(false);
      return;
    }
    ++LoopIteration;
  }
  // After a fresh load, the first due tick only spends the first frame's delay; the frames change
  // from the next tick on.
  if (SkipFirstAdvance) {
    SkipFirstAdvance = false;
  } else {
    // Disposal acts on the frame that is leaving before the index moves, and composing acts on the
    // frame that arrives.
    DisposeFrame(CurrentFrame);
    ++CurrentFrame;
    if (CurrentFrame > FrameCount || CurrentFrame < 1) CurrentFrame = 1;
    ComposeFrame();
    if (window) {
      TRect r{LastDrawX, LastDrawY, Clamp32(int64_t(LastDrawX) + LastDrawWidth),
              Clamp32(int64_t(LastDrawY) + LastDrawHeight)};
      InvalidateRect(window, &r, true);
    }
  }
  // The next wait is the new current frame's delay, with a minimum of 1 ms.
  CurrentDelay = std::max(Frames(CurrentFrame)->DelayMs, 1);
}

// Any change resets the loop count. Starting with more than one frame also restarts the clock, so
// the current frame gets its full delay.
void TGIFImage::SetAnimating(bool value) {
  if (value == Animating) return;
  Animating = value;
  LoopIteration = 1;
  if (value && FrameCount > 1 && CurrentFrame >= 1 && CurrentFrame <= FrameCount) {
    CurrentDelay = std::max(Frames(CurrentFrame)->DelayMs, 1);
    LastAdvanceTime = int(timeGetTime());
  }
}

// Indexes wrap: anything above FrameCount gives frame 1, and anything below 1 gives the last
// frame. With 5 frames, 0 selects frame 5.
void TGIFImage::SetFrameIndex(int index) {
  if (index == CurrentFrame) return;
  DisposeFrame(CurrentFrame);
  if (index > FrameCount)
    CurrentFrame = 1;
  else if (index < 1)
    CurrentFrame = FrameCount;
  else
    CurrentFrame = index;
  ComposeFrame();
}

TBitmap* TGIFImage::FirstFrameBitmap() {
  if (Empty || Scanning || FrameCount <= 0) return nullptr;
  // The copy is made on the first request and kept, and later calls return that same bitmap, which
  // this image still owns.
  if (!FirstFrameCopy) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(Frames(1)->FrameImage.get());
    FirstFrameCopy = std::move(copy);
  }
  return FirstFrameCopy.get();
}

TBitmap* TGIFImage::FirstFrameMask() {
  if (Empty || Scanning || FrameCount <= 0 || !HasTransparency || !Frames(1)->FrameMask) return nullptr;
  if (!FirstMaskCopy) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(Frames(1)->FrameMask.get());
    FirstMaskCopy = std::move(copy);
  }
  return FirstMaskCopy.get();
}

}  // namespace hv
