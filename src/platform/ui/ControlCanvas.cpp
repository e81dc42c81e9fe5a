// Canvases of controls outside the paint cycle: a context on the form's surface,
// with its origin at the control and clipped to what of it shows.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Form.h"
#include "platform/ui/Painter.h"
#include "platform/ui/WinControl.h"

namespace plat {

namespace {

class TControlCanvas : public TCanvas {
 public:
  ~TControlCanvas() override { Drop(); }
  // Points the canvas at c: a context on its form's surface, origin and clip set.
  void Bind(TControl* c, bool clipChildren) {
    TCustomForm* form = GetParentForm(c);
    if (!form) {
      Drop();
      return;
    }
    HDC base = form->SurfaceDC();
    if (!base) return;
    if (form != form_.get() || gen_ != form->SurfaceGeneration() || !dc_) {
      Drop();
      dc_ = CreateDisplayDC(form->Surface()->Handle());
      form_ = form;
      gen_ = form->SurfaceGeneration();
    }
    SetHandle(nullptr);
    TPoint off = c->FormOffset();
    HRGN rgn = VisibleRegion(c, clipChildren);
    SelectClipRgn(dc_, rgn);
    TRect box;
    GetRgnBox(rgn, &box);
    DeleteObject(rgn);
    SetWindowOrgEx(dc_, -off.x, -off.y, nullptr);
    SetHandle(dc_);
    // Whatever is drawn shows at the next idle.
    form->MarkDirty(box);
  }

 private:
  void Drop() {
    SetHandle(nullptr);
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    form_ = nullptr;
  }
  HDC dc_ = nullptr;
  TWeakRef<TCustomForm> form_;
  int gen_ = -1;
};

TCanvas* BoundCanvas(std::unique_ptr<TCanvas>& own, TControl* c, bool clipChildren) {
  if (!own) {
    own = std::make_unique<TControlCanvas>();
    own->Font().Assign(c->Font());
  }
  static_cast<TControlCanvas*>(own.get())->Bind(c, clipChildren);
  return own.get();
}

// Paint draws on Canvas for the length of the call, even when it throws.
template <class PaintFn>
void PaintThrough(TCanvas*& Slot, TCanvas* Canvas, PaintFn Paint) {
  Slot = Canvas;
  struct Reset {
    TCanvas*& p;
    ~Reset() { p = nullptr; }
  } reset{Slot};
  Paint();
}

}  // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() {
  if (paintCanvas_) return paintCanvas_;
  return BoundCanvas(ownCanvas_, this, false);
}

void TGraphicControl::PaintOn(TCanvas* canvas) { PaintThrough(paintCanvas_, canvas, [this] { Paint(); }); }

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() {
  if (paintCanvas_) return paintCanvas_;
  return BoundCanvas(ownCanvas_, this, true);
}

void TCustomControl::PaintWindow(TCanvas* canvas) { PaintThrough(paintCanvas_, canvas, [this] { Paint(); }); }

void TWinControl::EraseBackground(TCanvas* canvas) {
  canvas->Brush().SetColor(Color());
  canvas->Brush().SetStyle(bsSolid);
  canvas->FillRect(ClientRect());
}

}  // namespace plat
