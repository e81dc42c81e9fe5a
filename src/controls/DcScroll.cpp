/*
 * Draws a scroll bar from bitmaps: two step buttons, sized from their pictures, at the ends of
 * contentRect_, and a thumb placed along the track between them by the ScrollMath helpers. A press
 * hits the thumb, a button or the trough on either side of the thumb; it is kept in pressState_,
 * which selects the pressed glyph, and it binds the shared repeat timer to this bar. Each tick
 * replays the press at the cursor so that holding keeps stepping, and MouseUp stops the timer. All
 * bars share one timer and one scratch bitmap through ShareObjects.
 */
#include "controls/DcScroll.h"

#include <memory>

#include "controls/DrawMan.h"
#include "controls/ScrollMath.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

namespace ctl {

// The repeat timer and the scratch glyph, one pair for all the bars that live at a time:
// only one bar is held by the mouse, and pressing a bar takes the timer over from the one
// held before. Each bar holds a share, so the last bar to go frees them.
struct TDcScroll::SharedObjects {
  SharedObjects()
      : repeatTimer(std::make_unique<plat::TTimer>(nullptr)),
        scratchGlyph(std::make_unique<plat::TBitmap>()) {
    // 100 ms between repeats while a part is held.
    repeatTimer->SetInterval(100);
  }
  std::unique_ptr<plat::TTimer> repeatTimer;
  std::unique_ptr<plat::TBitmap> scratchGlyph;
  // The bar whose press the timer currently repeats, or null.
  TDcScroll* boundBar = nullptr;
};

std::shared_ptr<TDcScroll::SharedObjects> TDcScroll::ShareObjects() {
  // Does not own them: the living bars do. Expired while no bar lives.
  static std::weak_ptr<SharedObjects> living;
  // The first bar created, or the first after all others are gone, makes a fresh pair; later bars
  // reuse it.
  std::shared_ptr<SharedObjects> shared = living.lock();
  if (!shared) {
    shared = std::make_shared<SharedObjects>();
    living = shared;
  }
  return shared;
}

plat::TTimer* TDcScroll::RepeatTimer() const { return shared_->repeatTimer.get(); }
TDcScroll* TDcScroll::RepeatTimerBar() const { return shared_->boundBar; }

bool IsEmptyPicture(const plat::TBitmap* Bitmap) { return !Bitmap || Bitmap->Empty(); }

// A picture with two glyphs holds them side by side, normal then pressed. Example: a 32 by 16
// picture gives a 16 by 16 glyph, Index 1 copying columns 16 to 32. The result is the shared
// scratch bitmap, overwritten by the next call, so it has to be drawn before another glyph is
// asked for.
plat::TBitmap* TDcScroll::GetGlyph(plat::TBitmap* Picture, int Index) const {
  plat::TBitmap* glyph = shared_->scratchGlyph.get();
  int w = Picture->Width() / 2, h = Picture->Height();
  glyph->SetSize(w, h);
  glyph->Canvas().CopyRect(plat::Rect(0, 0, w, h), Picture->Canvas(),
                           plat::Rect(Index * w, 0, (Index + 1) * w, h));
  return glyph;
}

TDcScroll::TDcScroll(plat::TComponent* AOwner)
    : TDcControl(AOwner),
      picUp_(std::make_unique<plat::TBitmap>()),
      picDown_(std::make_unique<plat::TBitmap>()),
      picLeft_(std::make_unique<plat::TBitmap>()),
      picRight_(std::make_unique<plat::TBitmap>()),
      picThumb_(std::make_unique<plat::TBitmap>()),
      shared_(ShareObjects()) {
  SetBounds(Left(), Top(), 160, 20);
}

TDcScroll::~TDcScroll() {
  // The shared timer must not call into a bar that is gone.
  if (shared_->boundBar == this) {
    shared_->repeatTimer->SetEnabled(false);
    shared_->repeatTimer->SetOnTimer(nullptr);
    shared_->boundBar = nullptr;
  }
}

void TDcScroll::AssignPicture(plat::TBitmap& own, const plat::TBitmap* v) {
  // A bitmap assigned to itself is skipped; null empties the picture, which hides that part.
  if (v == &own) return;
  if (v)
    own.Assign(v);
  else
    own.SetSize(0, 0);
}

void TDcScroll::SetPic_Up(const plat::TBitmap* v) {
  AssignPicture(*picUp_, v);
  // Only pictures that the current orientation uses trigger a redraw.
  if (orientation_ == soVertical) Redraw();
}

void TDcScroll::SetPic_Down(const plat::TBitmap* v) {
  AssignPicture(*picDown_, v);
  if (orientation_ == soVertical) Redraw();
}

void TDcScroll::SetPic_Left(const plat::TBitmap* v) {
  AssignPicture(*picLeft_, v);
  if (orientation_ == soHorizontal) Redraw();
}

void TDcScroll::SetPic_Right(const plat::TBitmap* v) {
  AssignPicture(*picRight_, v);
  if (orientation_ == soHorizontal) Redraw();
}

void TDcScroll::SetPic_Thumb(const plat::TBitmap* v) {
  AssignPicture(*picThumb_, v);
  Redraw();
}

void TDcScroll::SetMax(int v) {
  if (v == max_) return;
  max_ = v;
  // The position is pulled inside the new bound without firing OnChange.
  if (v < position_) position_ = v;
  Redraw();
}

void TDcScroll::SetMin(int v) {
  if (v == min_) return;
  min_ = v;
  if (v > position_) position_ = v;
  Redraw();
}

void TDcScroll::SetPositionWide(int64_t v) {
  if (v != position_) {
    // The value passes through SnapScrollPosition with SmallChange, min_ and max_; OnChange fires
    // on every call, even when the value was already current.
    position_ = SnapScrollPosition(v, SmallChange, min_, max_);
    Redraw();
  }
  if (OnChange) OnChange(this);
}

void TDcScroll::SetNumGlyph(uint8_t v) {
  if (v == numGlyph_) return;
  numGlyph_ = v;
  Redraw();
}

void TDcScroll::SetTransparentThumb(bool v) {
  if (v == transparentThumb_) return;
  transparentThumb_ = v;
  Redraw();
}

void TDcScroll::SetOrientation(TDcScrollOrientation v) {
  if (v == orientation_) return;
  orientation_ = v;
  Redraw();
}

int TDcScroll::ThumbWidth() const { return picThumb_->Width() / Glyphs(); }

// The up or left button starts at the content's leading edge: horizontally its width is the left
// picture's width divided by Glyphs, vertically its height is the up picture's full height.
plat::TRect TDcScroll::UpButtonRect() {
  const plat::TRect& c = contentRect_;
  if (orientation_ == soHorizontal)
    return plat::Rect(c.left, c.top, c.left + picLeft_->Width() / Glyphs(), c.bottom);
  return plat::Rect(c.left, c.top, c.right, c.top + picUp_->Height());
}

plat::TRect TDcScroll::DownButtonRect() {
  const plat::TRect& c = contentRect_;
  if (orientation_ == soHorizontal)
    return plat::Rect(c.right - picRight_->Width() / Glyphs(), c.top, c.right, c.bottom);
  return plat::Rect(c.left, c.bottom - picDown_->Height(), c.right, c.bottom);
}

// The travel left for the thumb's leading edge between the buttons, the thumb's own size taken
// off. Vertical example: content from 0 to 200, both buttons 16 tall, thumb 20 tall gives 184 - 16
// - 20 = 148.
int TDcScroll::Track() {
  if (orientation_ == soHorizontal)
    return DownButtonRect().left - UpButtonRect().right - ThumbWidth();
  return DownButtonRect().top - UpButtonRect().bottom - picThumb_->Height();
}

// PositionToPoint and PointToPosition convert between a position and an offset along the track,
// counted from the end of the up button.
plat::TPoint TDcScroll::PositionToPoint(int V) {
  int offset = ScrollThumbOffset(Track(), min_, max_, V);
  if (orientation_ == soHorizontal) return plat::Point(offset + UpButtonRect().right, contentRect_.top);
  return plat::Point(contentRect_.left, offset + UpButtonRect().bottom);
}

int TDcScroll::PointToPosition(plat::TPoint P) {
  if (orientation_ == soHorizontal)
    return ScrollOffsetToPosition(Track(), min_, max_, P.x - UpButtonRect().right);
  return ScrollOffsetToPosition(Track(), min_, max_, P.y - UpButtonRect().bottom);
}

plat::TRect TDcScroll::ThumbRect() {
  plat::TPoint p = PositionToPoint(position_);
  if (orientation_ == soHorizontal)
    return plat::Rect(p.x, contentRect_.top, p.x + ThumbWidth(), contentRect_.bottom);
  return plat::Rect(contentRect_.left, p.y, contentRect_.right, p.y + picThumb_->Height());
}

// With numGlyph_ below 2 the whole picture serves for both states.
plat::TBitmap* TDcScroll::GlyphImage(plat::TBitmap* picture, bool pressed) {
  if (numGlyph_ >= 2) return GetGlyph(picture, pressed ? 1 : 0);
  return picture;
}

void TDcScroll::DrawButton(plat::TCanvas& canvas, plat::TBitmap* picture, const plat::TRect& r,
                           bool pressed) {
  if (IsEmptyPicture(picture)) return;
  canvas.StretchDraw(r, GlyphImage(picture, pressed));
}

void TDcScroll::RenderBuffer() {
  // Runs first: it paints bevel and background and sets contentRect_, which every button and thumb
  // rectangle below is measured from.
  TDcControl::RenderBuffer();
  plat::TCanvas& canvas = backBuffer_->Canvas();
  if (orientation_ == soHorizontal) {
    DrawButton(canvas, picLeft_.get(), UpButtonRect(), pressState_ == spStepToMin);
    DrawButton(canvas, picRight_.get(), DownButtonRect(), pressState_ == spStepToMax);
  } else {
    DrawButton(canvas, picUp_.get(), UpButtonRect(), pressState_ == spStepToMin);
    DrawButton(canvas, picDown_.get(), DownButtonRect(), pressState_ == spStepToMax);
  }
  if (IsEmptyPicture(picThumb_.get())) return;
  plat::TBitmap* image = GlyphImage(picThumb_.get(), pressState_ == spThumb);
  plat::TRect thumb = ThumbRect();
  // A transparent thumb is drawn at its picture size from the thumb's corner; otherwise the glyph
  // is stretched to the thumb rectangle.
  if (transparentThumb_)
    DrawTransparent(canvas, image, thumb.left, thumb.top);
  else
    canvas.StretchDraw(thumb, image);
}

void TDcScroll::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) {
  // Each press, including each timer replay, starts from spNone; the tests go thumb, up button,
  // down button, then trough, and the first match wins.
  pressState_ = spNone;
  if (Button == plat::mbLeft) {
    plat::TPoint p = plat::Point(X, Y);
    plat::TRect thumb = ThumbRect();
    if (thumb.Contains(p)) {
      dragging_ = true;
      // The cursor's offset inside the thumb, so that the thumb keeps its grip point while
      // dragged.
      dragOffset_ = plat::Point(X - thumb.left, Y - thumb.top);
      pressState_ = spThumb;
    } else if (UpButtonRect().Contains(p)) {
      pressState_ = spStepToMin;
      StepToMin();
    } else if (DownButtonRect().Contains(p)) {
      pressState_ = spStepToMax;
      StepToMax();
    } else if (contentRect_.Contains(p)) {
      int coord = orientation_ == soHorizontal ? X : Y;
      int before = orientation_ == soHorizontal ? thumb.left : thumb.top;
      int after = orientation_ == soHorizontal ? thumb.right : thumb.bottom;
      // A trough press pages towards the side of the thumb it falls on.
      if (coord < before) {
        pressState_ = spPageToMin;
        PageToMin();
      } else if (coord > after) {
        pressState_ = spPageToMax;
        PageToMax();
      }
    }
  }
  if (pressState_ != spNone) {
    // Binding moves the shared timer to this bar, taking it from any bar held before.
    shared_->boundBar = this;
    shared_->repeatTimer->SetOnTimer([this](plat::TObject* Sender) { RepeatTick(Sender); });
    shared_->repeatTimer->SetEnabled(true);
  }
  TDcControl::MouseDown(Button, Shift, X, Y);
}

void TDcScroll::MouseMove(plat::TShiftState Shift, int X, int Y) {
  // Subtracting dragOffset_ maps the thumb's leading edge, not the cursor, to a position. Example:
  // gripped 5 pixels below the thumb's top, a cursor at y 85 places the thumb's top at 80.
  if (dragging_) SetPosition(PointToPosition(plat::Point(X - dragOffset_.x, Y - dragOffset_.y)));
  TDcControl::MouseMove(Shift, X, Y);
}

void TDcScroll::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) {
  if (Button == plat::mbLeft) {
    dragging_ = false;
    pressState_ = spNone;
    Redraw();
  }
  // Any button release stops the repeat timer; only the left button clears the press and redraws
  // the parts as released.
  shared_->repeatTimer->SetEnabled(false);
  TDcControl::MouseUp(Button, Shift, X, Y);
}

void TDcScroll::RepeatTick(plat::TObject*) {
  // Replays the press at the cursor's current client position, so a held button keeps stepping and
  // a held trough keeps paging while the cursor stays over it.
  plat::TPoint p = ScreenToClient(plat::Mouse->CursorPos());
  MouseDown(plat::mbLeft, 0, p.x, p.y);
}

}  // namespace ctl
