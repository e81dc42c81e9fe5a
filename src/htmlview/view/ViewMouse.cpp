// The paint panel's mouse: the cursor and the link under it, presses and
// releases that select text or follow a link, images and right clicks.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "htmlview/document/FormControlObj.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/UrlTarget.h"
#include "htmlview/document/text/InlineObjects.h"
#include "htmlview/util/Clamp.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ViewMessages.h"
#include "htmlview/view/ViewerResources.h"
#include "platform/ui/Application.h"

namespace hv {

// The panel reports mouse positions in its own coordinates, and the handlers below turn them into
// document positions with DocumentY.
void THtmlView::BindPanelMouse() {
  paintPanel_->OnMouseDown = [this](plat::TObject* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                                    int Y) { PanelMouseDown(Sender, Button, Shift, X, Y); };
  paintPanel_->OnMouseMove = [this](plat::TObject* Sender, plat::TShiftState Shift, int X, int Y) {
    PanelMouseMove(Sender, Shift, X, Y);
  };
  paintPanel_->OnMouseUp = [this](plat::TObject* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                                  int Y) { PanelMouseUp(Sender, Button, Shift, X, Y); };
}

// The panel's Y plus the scroll top, less the top margin, worked in 64 bits and clamped to 32
// bits: Y 10, ScrollTop 500 and margin 5 give document Y 505.
int32_t THtmlView::DocumentY(int Y) const {
  const int64_t y = int64_t(Y) + sectionList_->ScrollTop - marginHeight_;
  return Clamp32(y);
}

// Both outputs are emptied first and again on a miss, so a failed GetLinkAt leaves nothing half
// filled; the result is true only when a URL target or a form control was found.
bool THtmlView::LinkAtPoint(int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarget, TFormControlObj*& FormControl) {
  UrlTarget.reset();
  FormControl = nullptr;
  if (!sectionList_->GetLinkAt(LayoutCanvas(), X, DocumentY(Y), UrlTarget, FormControl)) {
    UrlTarget.reset();
    FormControl = nullptr;
    return false;
  }
  return FormControl || UrlTarget;
}

// Every press clears linkJustFollowed_, but only a left press arms clickPending_, the flag a later
// release needs before it may follow a link.
void THtmlView::PanelMouseDown(plat::TObject*, plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) {
  MouseDown(Button, Shift, X, Y);
  if (CanFocus()) SetFocus();
  linkJustFollowed_ = false;
  if (Button != plat::mbLeft) return;
  clickPending_ = true;
  selectingByMouse_ = true;
  int32_t caretX = 0, caretY = 0, caretHeight = 0;
  TCell* cell = nullptr;
  bool inText = false;
  const int32_t index =
      sectionList_->PointToIndex(LayoutCanvas(), X, DocumentY(Y), caretX, caretY, caretHeight, cell, inText);
  // The index where a drag selection starts, or -1 when the press is off the text, in which case
  // the selection is left as it was.
  dragAnchor_ = index;
  if (index < 0) return;
  // Collapsing a visible selection changes what is drawn, so the panel is repainted only in that
  // case.
  if (sectionList_->SelStart != sectionList_->SelEnd) paintPanel_->Invalidate();
  sectionList_->SelStart = sectionList_->SelEnd = index;
  SetCaretIndex(index);
}

void THtmlView::PanelMouseMove(plat::TObject*, plat::TShiftState Shift, int X, int Y) {
  MouseMove(Shift, X, Y);
  std::string url, target;
  std::unique_ptr<TUrlTarget> link;
  TFormControlObj* control = nullptr;
  TImageObj* image = nullptr;
  int32_t imageX = 0, imageY = 0;
  if (LinkAtPoint(X, Y, link, control)) {
    paintPanel_->SetCursor(crViewerLink);
    // Over an image input the hand shows, but there is no address to report.
    if (!control) {
      url = link->LinkUrl;
      target = link->LinkTarget;
    }
  } else if ((OnImageClick || OnImageOver) && sectionList_->GetImageAt(X, DocumentY(Y), image, imageX, imageY)) {
    paintPanel_->SetCursor(plat::crArrow);
    if (OnImageOver) OnImageOver(this, image, Shift, imageX, imageY);
  } else {
    int32_t caretX = 0, caretY = 0, caretHeight = 0;
    TCell* cell = nullptr;
    bool inText = false;
    const int32_t index =
        sectionList_->PointToIndex(LayoutCanvas(), X, DocumentY(Y), caretX, caretY, caretHeight, cell, inText);
    // The view's own cursor shows only over text; margins and gaps get the arrow.
    paintPanel_->SetCursor(index >= 0 && inText ? Cursor() : plat::crArrow);
  }
  // Only a change is reported, and leaving a link reports an empty URL.
  if (url != hoverUrl_) {
    hoverUrl_ = url;
    hoverTarget_ = target;
    if (OnHotSpotCovered) OnHotSpotCovered(this, url);
  }
  const bool leftHeld = (Shift & plat::ssLeft) != 0;
  // The flag is set before the message is posted, so further moves past the edge queue no more
  // scroll messages.
  if (leftHeld && !autoScrolling_ && (Y <= 0 || Y > Height())) {
    autoScrolling_ = true;
    plat::PostMessage(Handle(), WM_START_AUTOSCROLL, 0, 0);
  }
  if (leftHeld && !noSelect_) ExtendSelection(X, Y);
}

void THtmlView::PanelMouseUp(plat::TObject*, plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) {
  MouseUp(Button, Shift, X, Y);
  // Image clicks and right clicks are handled for any button, before the left-button test below.
  if (OnImageClick || OnRightClick) {
    TImageObj* image = nullptr;
    int32_t imageX = 0, imageY = 0;
    const bool found = sectionList_->GetImageAt(X, DocumentY(Y), image, imageX, imageY);
    if (OnImageClick && found) OnImageClick(this, image, Button, Shift, imageX, imageY);
    if (Button == plat::mbRight && OnRightClick) {
      // Lives for the one call, whatever the handler does.
      TRightClickParameters parameters;
      if (found) {
        parameters.ImageObject = image;
        parameters.ImageX = imageX;
        parameters.ImageY = imageY;
      }
      std::unique_ptr<TUrlTarget> link;
      TFormControlObj* control = nullptr;
      if (LinkAtPoint(X, Y, link, control) && link) {
        parameters.LinkUrl = link->LinkUrl;
        parameters.LinkTarget = link->LinkTarget;
      }
      OnRightClick(this, parameters);
    }
  }
  if (Button != plat::mbLeft) return;
  ExtendSelection(X, Y);
  selectingByMouse_ = false;
  StopAutoScroll();
  // A release with no left press on the panel before it selects nothing more and follows no link.
  if (!clickPending_) return;
  clickPending_ = false;
  // A release that ends a selection follows no link.
  if (sectionList_->SelEnd > sectionList_->SelStart) return;
  std::unique_ptr<TUrlTarget> link;
  TFormControlObj* control = nullptr;
  if (!LinkAtPoint(X, Y, link, control)) return;
  if (control) {
    control->SubmitWithClickPoint();
    return;
  }
  // FollowLink reads hoverUrl_, so it is set from the link under the release rather than left to
  // the last move. The link object is then let go before a new document may be loaded.
  hoverUrl_ = link->LinkUrl;
  hoverTarget_ = link->LinkTarget;
  link.reset();
  linkJustFollowed_ = true;
  FollowLink();
}

// handled stays false unless the handler sets it; true makes FollowLink stop before opening
// anything.
bool THtmlView::HotSpotClick() {
  bool handled = false;
  // A copy: the handler may move the mouse over another link.
  const std::string url = hoverUrl_;
  if (OnHotSpotClick) OnHotSpotClick(this, url, handled);
  return handled;
}

}  // namespace hv
