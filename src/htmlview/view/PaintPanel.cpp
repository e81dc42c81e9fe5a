#include "htmlview/view/PaintPanel.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "htmlview/document/SectionList.h"
#include "htmlview/images/ScreenPalette.h"
#include "htmlview/view/HtmlView.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DcScope.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

namespace {
// The first multiple of Step at or after Start, counted on from From
// (From + k × Step for the smallest k ≥ 0); computed, never stepped to.
int64_t RaiseTo(int64_t From, int64_t Start, int64_t Step) {
  if (From >= Start) return From;
  return From + (Start - From + Step - 1) / Step * Step;
}

// A bitmap and a memory context compatible with Dc, both freed at the end
// of the scope.
class TOffscreen {
 public:
  TOffscreen(plat::HDC Dc, int Width, int Height) : dc_(plat::CreateCompatibleDC(Dc)) {
    if (dc_) bitmap_ = plat::CreateCompatibleBitmap(Dc, Width, Height);
    if (bitmap_) previous_ = plat::SelectObject(dc_, bitmap_);
  }
  ~TOffscreen() {
    if (previous_) plat::SelectObject(dc_, previous_);
    if (bitmap_) plat::DeleteObject(bitmap_);
    if (dc_) plat::DeleteDC(dc_);
  }
  TOffscreen(const TOffscreen&) = delete;
  TOffscreen& operator=(const TOffscreen&) = delete;
  bool Ok() const { return dc_ && bitmap_; }
  plat::HDC Dc() const { return dc_; }

 private:
  plat::HDC dc_;
  plat::HBITMAP bitmap_ = nullptr;
  plat::HGDIOBJ previous_ = nullptr;
};
}  // namespace

bool FirstTileOrigin(int32_t TileWidth, int32_t TileHeight, int32_t HPos, int32_t VPos, const plat::TRect& Clip,
                     int32_t& X0, int32_t& Y0) {
  // A picture without pixels has no tile to step by.
  if (TileWidth <= 0 || TileHeight <= 0) return false;
  HPos = std::max(HPos, 0);
  VPos = std::max(VPos, 0);
  const int64_t x = int64_t(HPos) / TileWidth * TileWidth - HPos;
  const int64_t y = int64_t(VPos) / TileHeight * TileHeight - VPos;
  X0 = static_cast<int32_t>(RaiseTo(x, Clip.left, TileWidth));
  Y0 = static_cast<int32_t>(RaiseTo(y, Clip.top, TileHeight));
  return true;
}

TPaintPanel::TPaintPanel(plat::TComponent* AOwner, THtmlView* Viewer) : plat::TCustomPanel(AOwner), viewer_(Viewer) {
  // Every pixel is painted through the off-screen bitmap; no erasing between.
  ControlStyle |= plat::csOpaque;
  bevelOuter_ = plat::bvNone;
}

void TPaintPanel::Paint() {
  if (viewer_->InLayout()) return;
  viewer_->PaintFrame();
  plat::TCanvas* canvas = Canvas();
  canvas->Font().Assign(Font());
  canvas->Brush().SetColor(Color());
  const plat::TRect clip = canvas->ClipRect();
  if (clip.IsEmpty()) return;
  plat::HDC dc = canvas->Handle();
  TOffscreen offscreen(dc, clip.Width(), clip.Height());
  if (!offscreen.Ok()) throw plat::EOutOfResources("Out of Resources");
  // Panel co-ordinates stay valid on the bitmap of the clip's size.
  plat::SetWindowOrgEx(offscreen.Dc(), clip.left, clip.top, nullptr);
  plat::TCanvas paintCanvas;
  paintCanvas.SetHandle(offscreen.Dc());
  paintCanvas_ = &paintCanvas;
  struct TDetach {
    TPaintPanel& panel;
    plat::TCanvas& canvas;
    ~TDetach() {
      panel.paintCanvas_ = nullptr;
      canvas.SetHandle(nullptr);
    }
  } detach{*this, paintCanvas};
  PaintPanelBackground(paintCanvas, false);
  if (DrawCallback) DrawCallback(this);
  paintCanvas.Refresh();
  if (ViewerPalette) {
    plat::ScopedSelectPalette palette(dc, ViewerPalette, false);
    plat::RealizePalette(dc);
    plat::BitBlt(dc, clip.left, clip.top, clip.Width(), clip.Height(), offscreen.Dc(), clip.left, clip.top,
                 plat::SRCCOPY);
  } else {
    plat::BitBlt(dc, clip.left, clip.top, clip.Width(), clip.Height(), offscreen.Dc(), clip.left, clip.top,
                 plat::SRCCOPY);
  }
}

void TPaintPanel::PaintPanelBackground(plat::TCanvas& Canvas, bool Erasing) {
  if (!Canvas.HandleAllocated()) return;
  const plat::TRect clip = Canvas.ClipRect();
  plat::HDC dc = Canvas.Handle();
  std::unique_ptr<plat::ScopedSelectPalette> palette;
  if (ViewerPalette) {
    palette = std::make_unique<plat::ScopedSelectPalette>(dc, ViewerPalette, false);
    plat::RealizePalette(dc);
  }
  Canvas.Brush().SetColor(Color() | plat::clPaletteRelative);
  Canvas.Brush().SetStyle(plat::bsSolid);
  bool tiled = false;
  const TSectionList& document = viewer_->Document();
  if (document.ShowImages && document.BackgroundBitmap) {
    try {
      tiled = TileBackground(Canvas, clip, Erasing);
    } catch (const std::exception&) {
      // A picture that cannot be drawn leaves the plain colour.
      tiled = false;
    }
  }
  if (!tiled) Canvas.FillRect(clip);
}

bool TPaintPanel::TileBackground(plat::TCanvas& Canvas, const plat::TRect& Clip, bool Erasing) {
  plat::TBitmap& picture = *viewer_->Document().BackgroundBitmap;
  const int32_t tw = picture.Width(), th = picture.Height();
  int32_t x0 = 0, y0 = 0;
  if (!FirstTileOrigin(tw, th, viewer_->HScrollBar()->Position(), viewer_->VScrollPosition(), Clip, x0, y0))
    return false;
  plat::HDC dc = Canvas.Handle();
  plat::HDC source = picture.Canvas().Handle();
  const bool fast = !Erasing && int64_t(y0) + th <= Clip.bottom &&
                    (int64_t(x0) + tw <= Clip.right || (x0 == Clip.left && tw >= Clip.Width()));
  if (!fast) {
    for (int64_t y = int64_t(y0) - th; y < Clip.bottom; y += th)
      for (int64_t x = int64_t(x0) - tw; x < Clip.right; x += tw)
        plat::BitBlt(dc, static_cast<int>(x), static_cast<int>(y), tw, th, source, 0, 0, plat::SRCCOPY);
    return true;
  }
  // With one whole tile inside the clip, the picture is copied once; the
  // block of tiles at (x0, y0) then doubles inside the off-screen context
  // while it fits, and the rest is copied from that block, so a tiny picture
  // costs a few copies instead of one per pixel.
  plat::BitBlt(dc, x0, y0, tw, th, source, 0, 0, plat::SRCCOPY);
  int64_t bw = tw, bh = th;
  while (x0 + 2 * bw <= Clip.right) {
    plat::BitBlt(dc, static_cast<int>(x0 + bw), y0, static_cast<int>(bw), static_cast<int>(bh), dc, x0, y0,
                 plat::SRCCOPY);
    bw *= 2;
  }
  while (y0 + 2 * bh <= Clip.bottom) {
    plat::BitBlt(dc, x0, static_cast<int>(y0 + bh), static_cast<int>(bw), static_cast<int>(bh), dc, x0, y0,
                 plat::SRCCOPY);
    bh *= 2;
  }
  for (int64_t y = int64_t(y0) - bh; y < Clip.bottom; y += bh)
    for (int64_t x = int64_t(x0) - bw; x < Clip.right; x += bw)
      plat::BitBlt(dc, static_cast<int>(x), static_cast<int>(y), static_cast<int>(bw), static_cast<int>(bh), dc, x0,
                   y0, plat::SRCCOPY);
  return true;
}

void TPaintPanel::WndProc(plat::TMessage& Message) {
  if (Message.Msg == plat::WM_ERASEBKGND) {
    if (EraseOnce && Message.WParam) {
      plat::TCanvas canvas;
      canvas.SetHandle(reinterpret_cast<plat::HDC>(Message.WParam));
      struct TRelease {
        TPaintPanel& panel;
        plat::TCanvas& canvas;
        ~TRelease() {
          canvas.SetHandle(nullptr);
          panel.EraseOnce = false;
        }
      } release{*this, canvas};
      PaintPanelBackground(canvas, true);
    }
    Message.Result = 1;
    return;
  }
  if (Message.Msg == plat::WM_LBUTTONDBLCLK) {
    // The second press of a double click selects a word and nothing else:
    // handled as a press it would drop that selection again.
    if (Message.WParam & plat::MK_LBUTTON)
      viewer_->SelectWordAt(plat::LoWordSigned(Message.LParam), plat::HiWordSigned(Message.LParam));
    return;
  }
  plat::TCustomPanel::WndProc(Message);
}

}  // namespace hv
