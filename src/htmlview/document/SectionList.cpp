#include "htmlview/document/SectionList.h"

#include <algorithm>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/FormControlObj.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/ScreenPalette.h"
#include "htmlview/images/SharedImages.h"
#include "platform/gfx/DcScope.h"
#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"

namespace hv {

namespace {
constexpr unsigned kAnimationInterval = 50;  // ms

// Switches the animation timer off for a layout or drawing step and on again
// afterwards only when the page shows animated pictures; a step that fails
// leaves it off.
class TTimerPause {
 public:
  explicit TTimerPause(TSectionList& Document) : doc_(Document) { doc_.AnimationTimer->SetEnabled(false); }
  void Resume() { doc_.AnimationTimer->SetEnabled(!doc_.AnimatedGifs.empty()); }

 private:
  TSectionList& doc_;
};
}  // namespace

TSectionList::TSectionList(TDocumentHost* AHost) : TCell(this), host_(AHost) {
  AnimationTimer = std::make_unique<plat::TTimer>(nullptr);
  AnimationTimer->SetEnabled(false);
  AnimationTimer->SetInterval(kAnimationInterval);
  AnimationTimer->SetOnTimer([this](plat::TObject*) { AnimationTick(); });
}

TSectionList::~TSectionList() {
  ClearContents();
  AnimationTimer.reset();
}

plat::TObject* TSectionList::Viewer() const { return host_ ? host_->Viewer() : nullptr; }

plat::TWinControl* TSectionList::PaintPanel() const { return host_ ? host_->PaintPanel() : nullptr; }

void TSectionList::SetDefaults(const std::string& AFontName, const std::string& APreFontName, int32_t AFontSize,
                               plat::TColor AFontColor, plat::TColor ALinkColor, plat::TColor Background) {
  FontName = AFontName.substr(0, kMaxFontNameLength);
  PreFontName = APreFontName.substr(0, kMaxFontNameLength);
  FontSize = AFontSize;
  FontColor = AFontColor;
  LinkColor = ALinkColor;
  SetBackgroundColor(Background);
  UpdateSectionFonts();
}

void TSectionList::SetBackgroundColor(plat::TColor Color) {
  BackgroundColor = Color;
  // A transparent background shows the new colour through its holes.
  if (BackgroundMask) ComposeBackground();
  if (host_) host_->BackgroundColorChanged(*this);
}

void TSectionList::ClearContents() {
  DropBackgroundPicture();
  // Only a use the background took is given back: one it never had would
  // let the count fall under the pictures other pages still draw.
  BackgroundUse.Reset();
  BackgroundName.clear();
  BackgroundFetched = false;
  // The forms free their controls; the plain lists only point at them.
  AllFormControls.clear();
  shownControls_.clear();
  allAside_ = false;
  AnimatedGifs.clear();
  AnimationTimer->SetEnabled(false);  // nothing left to step
  // Last form first, each freeing its last control first: every window
  // control then leaves the end of the panel's lists, in constant time.
  while (Forms.Count() > 0) Forms.FreeAt(Forms.Count() - 1);
  SelStart = 0;
  SelEnd = 0;
  Maps.Clear();
  PendingImages.Clear();
  Clear();
  // The sections that drew them are gone now.
  UncachedImages.Clear();
  PictureBytesHeld = 0;
  ChargedPictures.clear();
  Indents->Reset();
}

void TSectionList::SetScrollTop(int32_t Value) {
  if (Value == ScrollTop) return;
  ScrollTop = Value;
  ScrollMoved = true;
  for (TFormControlObj* c : shownControls_) c->Placed = false;
}

int32_t TSectionList::Layout(plat::TCanvas& Canvas, int32_t Y, int32_t Width, int32_t& MaxWidth,
                             int32_t& CharIndex) {
  TTimerPause pause(*this);
  // A layout follows every parse and every switch of the pictures, so the
  // background comes in here: once per name, and only with pictures on.
  FetchBackgroundImage();
  for (int i = 0; i < Forms.Count(); ++i) static_cast<ThtmlForm*>(Forms.Items(i))->SizeControls(Canvas);
  int32_t height = TCell::Layout(Canvas, Y, Width, MaxWidth, CharIndex);
  // Every animation starts again from its first frame.
  for (TGIFImage* gif : AnimatedGifs) {
    gif->SetFrameIndex(1);
    gif->SetAnimating(false);
    gif->SetAnimating(true);
  }
  pause.Resume();
  HideUnplacedControls();
  return height;
}

int32_t TSectionList::Draw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, int32_t DrawWidth, int32_t X,
                           int32_t Y) {
  TTimerPause pause(*this);
  for (TGIFImage* gif : AnimatedGifs) gif->DrawnSinceTick = false;
  int32_t bottom;
  if (ViewerPalette) {
    plat::ScopedSelectPalette palette(Canvas.Handle(), ViewerPalette, true);
    plat::RealizePalette(Canvas.Handle());
    bottom = TCell::Draw(Canvas, ClipRect, DrawWidth, X, Y);
  } else {
    bottom = TCell::Draw(Canvas, ClipRect, DrawWidth, X, Y);
  }
  if (ScrollMoved) {
    HideUnplacedControls();
    ScrollMoved = false;
  }
  pause.Resume();
  return bottom;
}

void TSectionList::HideUnplacedControls() {
  if (AllFormControls.empty()) return;
  PutAwayUnplaced(FocusInDocument());
}

void TSectionList::PutUnplacedControlsAside() {
  if (AllFormControls.empty()) return;
  PutAwayUnplaced(true);
}

void TSectionList::PutAwayUnplaced(bool KeepFocusable) {
  if (KeepFocusable != allAside_) {
    // Entering or leaving the focusable state moves every unplaced control once.
    for (TFormControlObj* c : AllFormControls)
      if (!c->Placed && c->WindowControl() && (KeepFocusable || c->OnPanel())) c->PutAway(KeepFocusable);
    allAside_ = KeepFocusable;
  } else {
    for (TFormControlObj* c : shownControls_)
      if (!c->Placed) c->PutAway(KeepFocusable);
  }
  // Only the placed ones keep a place of their own on the panel.
  std::erase_if(shownControls_, [](TFormControlObj* c) {
    c->InShownList = c->Placed;
    return !c->Placed;
  });
}

void TSectionList::NoteControlPlaced(TFormControlObj& Control) {
  if (Control.InShownList) return;
  Control.InShownList = true;
  shownControls_.push_back(&Control);
}

bool TSectionList::FocusInDocument() const {
  plat::TWinControl* panel = PaintPanel();
  plat::TCustomForm* form = panel ? panel->GetParentForm() : nullptr;
  if (!form || !form->Active()) return false;
  plat::TWinControl* active = form->ActiveControl();
  return active && active != panel && panel->ContainsControl(active);
}

int32_t TSectionList::GetSectionTop(int N) const {
  if (N <= 0 || Count() == 0) return 0;
  N = std::min(N, Count() - 1);
  int32_t top = 0;
  for (int i = 0; i < N; ++i) top = AddY(top, Items(i)->Height);
  return top;
}

void TSectionList::ControlFocused(TFormControlObj* Control) {
  if (host_) host_->ControlFocused(Control);
}

void TSectionList::ReportLayoutError(const std::string& Message) {
  if (host_) host_->ShowLayoutError(Message);
}

}  // namespace hv
