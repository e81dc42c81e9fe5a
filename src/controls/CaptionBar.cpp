/*
 * Paints a caption strip as one-pixel bands coloured by TCaptionGradient, then an optional glyph
 * and the caption, and moves the parent form while the left button is held on it. Each gradient
 * setter that changes a value calls Changed, whose OnChange is wired to GradientChanged here, and
 * that repaints the bar. A drag starts in MouseDown, which records the screen point and the form's
 * position; MouseMove offsets the form by the cursor's travel, and MouseUp ends the drag.
 */
#include "controls/CaptionBar.h"

#include "controls/ColorMan.h"
#include "controls/DrawMan.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Form.h"

namespace ctl {

void TCaptionGradient::Changed() {
  if (OnChange) OnChange(this);
}

void TCaptionGradient::SetStartColor(plat::TColor v) {
  if (v == startColor_) return;
  startColor_ = v;
  Changed();
}

void TCaptionGradient::SetEndColor(plat::TColor v) {
  if (v == endColor_) return;
  endColor_ = v;
  Changed();
}

void TCaptionGradient::SetSteps(int v) {
  if (v == steps_) return;
  steps_ = v;
  Changed();
}

void TCaptionGradient::SetStyle(TCaptionGradientStyle v) {
  if (v == style_) return;
  style_ = v;
  Changed();
}

// Maps pos to a step, then mixes each channel linearly by step/(steps-1). Example with 64 steps
// over 200 pixels: pos 100 gives step 32, so a channel running from 0 to 255 gets 0 + 255*32/63 =
// 129. With 64 steps over 10 pixels: pos 1 gives step 7, and pos 9 gives step 63, the end colour.
plat::TColor TCaptionGradient::ColorAt(int pos, int extent) const {
  int steps = steps_ < 1 ? 1 : steps_;
  if (steps == 1 || extent <= 0) return plat::ColorToRGB(startColor_);
  // Fewer steps than pixels: even bands. As many or more: every pixel its own step, the
  // first and the last pixel exactly the two colours.
  int64_t step = steps < extent ? int64_t(pos) * steps / extent
                                : (extent == 1 ? 0 : int64_t(pos) * (steps - 1) / (extent - 1));
  // These clamps keep a pos outside 0..extent-1 from mixing past either colour.
  if (step < 0) step = 0;
  if (step > steps - 1) step = steps - 1;
  int r1, g1, b1, r2, g2, b2;
  SplitRGB(plat::ColorToRGB(startColor_), r1, g1, b1);
  SplitRGB(plat::ColorToRGB(endColor_), r2, g2, b2);
  // steps is at least 2 here, since a single step returned earlier, so the divisor is never zero;
  // step is 64-bit, so the product is computed in 64 bits.
  auto mix = [&](int a, int b) { return a + int((b - a) * step / (steps - 1)); };
  return plat::TColor(mix(r1, r2) | (mix(g1, g2) << 8) | (mix(b1, b2) << 16));
}

TCaptionBar::TCaptionBar(plat::TComponent* AOwner)
    : plat::TGraphicControl(AOwner),
      gradient_(std::make_unique<TCaptionGradient>()),
      glyph_(std::make_unique<plat::TBitmap>()) {
  // Gradient changes reach the bar only through this handler; the destructor clears it again.
  gradient_->OnChange = [this](plat::TObject*) { GradientChanged(); };
  SetBounds(Left(), Top(), 200, 24);
  // The bar keeps its own font, bold and white, instead of following the parent's.
  SetParentFont(false);
  Font()->SetStyle(plat::fsBold);
  Font()->SetColor(plat::clWhite);
}

// Cleared so that no gradient notification calls into a bar that is being torn down.
TCaptionBar::~TCaptionBar() { gradient_->OnChange = nullptr; }

void TCaptionBar::SetGlyph(const plat::TBitmap* v) {
  if (v == glyph_.get()) return;
  // A null bitmap empties the glyph instead of copying, so Paint skips it.
  if (v)
    glyph_->Assign(v);
  else
    glyph_->SetSize(0, 0);
  Invalidate();
}

void TCaptionBar::GradientChanged() {
  Invalidate();
  // A window recoloured while another has the focus shows its new colours at once.
  if (Showing()) Update();
}

void TCaptionBar::TextChanged() {
  plat::TGraphicControl::TextChanged();
  Invalidate();
}

void TCaptionBar::Paint() {
  plat::TCanvas* canvas = Canvas();
  if (!canvas) return;
  const int w = Width(), h = Height();
  const TCaptionGradientStyle style = gradient_->Style();
  const bool vertical = style == gsTop || style == gsBottom;
  const int extent = vertical ? h : w;
  // One line per pixel row or column; the colour comes from the step it falls in.
  for (int i = 0; i < extent; ++i) {
    // gsLeft and gsTop read positions from the far end, which puts EndColor at the left or top
    // edge; gsRight and gsBottom put StartColor there.
    bool reversed = style == gsLeft || style == gsTop;
    canvas->Brush().SetColor(gradient_->ColorAt(reversed ? extent - 1 - i : i, extent));
    canvas->FillRect(vertical ? plat::Rect(0, i, w, i + 1) : plat::Rect(i, 0, i + 1, h));
  }
  // The glyph sits 4 pixels in and is centred vertically; the caption starts 4 pixels after the
  // glyph, or at x 4 when there is no glyph.
  int x = 4;
  if (!glyph_->Empty()) {
    DrawTransparent(*canvas, glyph_.get(), x, (h - glyph_->Height()) / 2);
    x += glyph_->Width() + 4;
  }
  if (!Caption().empty()) {
    canvas->Font().Assign(Font());
    // A clear brush lets the gradient show behind the text.
    canvas->Brush().SetStyle(plat::bsClear);
    int th = canvas->TextHeight(Caption());
    canvas->TextOut(x, (h - th) / 2, Caption());
  }
}

void TCaptionBar::MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) {
  plat::TCustomForm* form = plat::GetParentForm(this);
  // A drag starts only for the left button, with FormMove on and a parent form present.
  if (Button == plat::mbLeft && FormMove && form) {
    dragging_ = true;
    dragStart_ = ClientToScreen(plat::Point(X, Y));
    formStart_ = plat::Point(form->Left(), form->Top());
  }
  plat::TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TCaptionBar::MouseMove(plat::TShiftState Shift, int X, int Y) {
  plat::TCustomForm* form = plat::GetParentForm(this);
  if (dragging_ && form) {
    // Measured on the screen: the window moves under the mouse while it is dragged.
    plat::TPoint now = ClientToScreen(plat::Point(X, Y));
    // New position is the form's position at the press plus the cursor's travel on screen.
    // Example: pressed at screen (500, 300) with the form at (400, 280); the cursor at (520, 310)
    // puts the form at (420, 290).
    int left = formStart_.x + now.x - dragStart_.x, top = formStart_.y + now.y - dragStart_.y;
    if (left != form->Left() || top != form->Top())
      form->SetBounds(left, top, form->Width(), form->Height());
  }
  plat::TGraphicControl::MouseMove(Shift, X, Y);
}

void TCaptionBar::MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) {
  // Any left-button release ends the drag, whether or not one had started.
  if (Button == plat::mbLeft) dragging_ = false;
  plat::TGraphicControl::MouseUp(Button, Shift, X, Y);
}

}  // namespace ctl
