// The view's parts, its properties and its busy state; what the document
// root asks of its host.
#include "htmlview/view/HtmlView.h"

#include <algorithm>

#include "htmlview/document/FormControlObj.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/SharedImages.h"
#include "htmlview/util/ViewUtils.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "htmlview/view/ViewBusy.h"
#include "htmlview/view/ViewerResources.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

namespace {
// The margin setters refuse any value above this; they do not clamp it.
constexpr int32_t kMaxMargin = 50;
// SetDefFontSize raises any smaller size to this one; for example, 4 becomes 6.
constexpr int32_t kMinFontSize = 6;
constexpr int32_t kMaxImageCacheCount = 20;
constexpr plat::TColor kDefaultLinkColor = 0xFF0000;  // blue

// Letter case is ignored, so the font setters skip a name that differs from the stored one only in
// case.
bool SameText(const std::string& A, const std::string& B) { return plat::AnsiSameText(A, B); }
}  // namespace

// The parts and the document root are built before the property setters run, because each setter
// writes to sectionList_ or paintPanel_ or calls Invalidate.
THtmlView::THtmlView(plat::TComponent* AOwner) : plat::TWinControl(AOwner) {
  // The process-wide palette, pictures, cache and cursors exist before any view.
  InitializeViewerGlobals();
  ControlStyle = plat::csAcceptsControls | plat::csCaptureMouse | plat::csClickEvents | plat::csSetCaption |
                 plat::csDoubleClicks;
  // Set directly: the parts that react to a size do not exist yet.
  width_ = 150;
  height_ = 150;

  paintBox_ = new plat::TPaintBox(this);
  paintBox_->SetParent(this);
  paintBox_->SetAlign(plat::alClient);
  // The box has no paint handler of its own: whenever the view is painted it
  // invalidates the paint panel, whose paint draws the frame, so the frame is
  // drawn once per paint.

  paintPanel_ = new TPaintPanel(this, this);
  paintPanel_->SetParent(this);
  // The panel is inset one pixel on every side of the 150 by 150 view, so it starts 148 by 148.
  paintPanel_->SetBounds(1, 1, width_ - 2, height_ - 2);
  SetCursor(crViewerIBeam);
  paintPanel_->SetCursor(Cursor());
  paintPanel_->DrawCallback = [this](plat::TObject* Sender) { DrawDocument(Sender); };
  BindPanelMouse();

  vScrollBar_ = new T32ScrollBar(this, this);
  vScrollBar_->SetParent(this);
  vScrollBar_->SetKind(plat::sbVertical);
  // The bar's default width is read before anything resizes the bar.
  barThickness_ = vScrollBar_->Width();
  vScrollBar_->SmallChange = 16;
  vScrollBar_->SetVisible(false);
  vScrollBar_->SetTabStop(false);

  hScrollBar_ = new plat::TScrollBar(this);
  hScrollBar_->SetParent(this);
  hScrollBar_->SetKind(plat::sbHorizontal);
  hScrollBar_->SmallChange = 15;
  // The horizontal bar is a plain platform bar, so its scrolling is routed through OnScroll; the
  // vertical bar is given the view itself.
  hScrollBar_->OnScroll = [this](plat::TObject* Sender, plat::TScrollCode Code, int& Pos) {
    HScrollChanged(Sender, Code, Pos);
  };
  hScrollBar_->SetVisible(false);
  hScrollBar_->SetTabStop(false);
  scrollBars_ = plat::ssBoth;
  paintBox_->BringToFront();

  sectionList_ = std::make_unique<TSectionList>(this);
  // Pictures stay off until the owner asks for them.
  sectionList_->ShowImages = false;
  namedAnchors_.SetSorted(true);

  SetDefBackground(plat::clBtnFace);
  SetDefFontColor(plat::clBtnText);
  SetDefHotSpotColor(kDefaultLinkColor);
  SetDefFontSize(12);
  // Stored first: the setters take no name that the document already holds.
  defFontName_ = "Times New Roman";
  defPreFontName_ = "Courier New";
  SetDefFontName(defFontName_);
  SetDefPreFontName(defPreFontName_);
  // imageCacheCount_ starts at 0, so 5 passes the equality test in the setter.
  SetImageCacheCount(5);
}

THtmlView::~THtmlView() {
  BeginDestroy();
  // The document's form controls live on the paint panel, which outlives it.
  sectionList_.reset();
  // The position objects of the history are freed here, front to back, before the members are
  // destroyed.
  visitedPlaces_.Clear();
}

// OnProcessing is told only of a real change, so setting the same state again stays silent.
void THtmlView::MarkBusy(bool Value) {
  if (Value == isBusy_) return;
  isBusy_ = Value;
  if (OnProcessing) OnProcessing(this, Value);
}

plat::TWinControl* THtmlView::PaintPanel() { return paintPanel_; }

// ---- properties --------------------------------------------------------------

bool THtmlView::ViewImages() const { return sectionList_->ShowImages; }

void THtmlView::SetViewImages(bool Value) {
  // A setting made while busy is dropped, not queued.
  if (Value == sectionList_->ShowImages || isBusy_) return;
  TScreenHourglass hourglass;
  TBusyScope busy(*this);
  sectionList_->ShowImages = Value;
  // With no document, only the flag is stored, and it takes effect at the next load.
  if (sectionList_->Count() > 0) {
    // The background picture is fetched by the document root once the
    // pictures are in; until then there is none to fetch.
    LayoutKeepingPlace();
    Invalidate();
  }
}

void THtmlView::SetDefBackground(plat::TColor Value) {
  // Ignored while busy; the colour is not kept for later.
  if (isBusy_) return;
  defBackground_ = Value;
  // Written straight in: the document's change callback is for page colours.
  sectionList_->BackgroundColor = Value;
  // The panel takes the same colour, so the part that no document covers matches it.
  paintPanel_->SetColor(Value);
  Invalidate();
}

void THtmlView::SetBorderStyle(THTMLBorderStyle Value) {
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  PaintFrame();
}

void THtmlView::SetHistoryMaxCount(int32_t Value) {
  // Negative counts are refused. Lowering the count empties the whole history instead of trimming
  // it, while raising it keeps every entry.
  if (Value < 0 || Value == historyMaxCount_) return;
  if (Value < historyMaxCount_) EmptyHistory();
  historyMaxCount_ = Value;
}

void THtmlView::SetDefFontName(const std::string& Value) {
  if (SameText(Value, sectionList_->FontName)) return;
  defFontName_ = Value;
  // Only the document's copy is cut to kMaxFontNameLength; defFontName_ keeps the name as given.
  sectionList_->FontName = Value.substr(0, kMaxFontNameLength);
  sectionList_->UpdateSectionFonts();
  // A document is laid out again only when it has sections; the repaint always happens.
  if (sectionList_->Count() > 0) RelayoutDocument();
  Invalidate();
}

void THtmlView::SetDefPreFontName(const std::string& Value) {
  if (SameText(Value, sectionList_->PreFontName)) return;
  defPreFontName_ = Value;
  sectionList_->PreFontName = Value.substr(0, kMaxFontNameLength);
  sectionList_->UpdateSectionFonts();
  if (sectionList_->Count() > 0) RelayoutDocument();
  Invalidate();
}

void THtmlView::SetDefFontSize(int32_t Value) {
  // There is no equality test, so setting the same size still updates the fonts and lays the
  // document out again.
  defFontSize_ = std::max(Value, kMinFontSize);
  sectionList_->FontSize = defFontSize_;
  sectionList_->UpdateSectionFonts();
  if (sectionList_->Count() > 0) RelayoutDocument();
  Invalidate();
}

void THtmlView::SetDefFontColor(plat::TColor Value) {
  defFontColor_ = Value;
  sectionList_->FontColor = Value;
  // Colour only: the fonts are updated but the document is not laid out again.
  sectionList_->UpdateSectionFonts();
  Invalidate();
}

void THtmlView::SetDefHotSpotColor(plat::TColor Value) {
  defHotSpotColor_ = Value;
  sectionList_->LinkColor = Value;
  sectionList_->UpdateSectionFonts();
  Invalidate();
}

void THtmlView::SetImageCacheCount(int32_t Value) {
  // Clamped before the comparison: 30 becomes 20, and -1 becomes 0. While no image cache exists,
  // the count is only stored.
  Value = std::clamp(Value, 0, kMaxImageCacheCount);
  if (Value == imageCacheCount_) return;
  imageCacheCount_ = Value;
  if (ImageCache) ImageCache->SetCacheLimit(Value);
}

void THtmlView::SetNoSelect(bool Value) {
  if (Value == noSelect_) return;
  noSelect_ = Value;
  if (Value) {
    // -1 at both ends clears the selection; turning NoSelect off again brings no selection back.
    sectionList_->SelStart = -1;
    sectionList_->SelEnd = -1;
    Repaint();
  }
}

void THtmlView::SetScrollBars(plat::TScrollStyle Value) {
  if (Value == scrollBars_) return;
  scrollBars_ = Value;
  // Without a parent there is no window to lay out for yet.
  if (!Parent()) return;
  {
    // The busy scope closes before Invalidate, so the repaint runs when the view is no longer
    // busy.
    TBusyScope busy(*this);
    LayoutDocument();
  }
  Invalidate();
}

void THtmlView::SetCharSet(uint8_t Value) {
  charSet_ = Value;
  sectionList_->CharSet = Value;
  sectionList_->UpdateSectionFonts();
  if (sectionList_->Count() > 0) RelayoutDocument();
  Invalidate();
}

void THtmlView::SetMarginHeight(int32_t Value) {
  // An out-of-range value is refused, not clamped; for example, 60 leaves the margin as it was.
  if (Value == marginHeight_ || isBusy_ || Value < 0 || Value > kMaxMargin) return;
  TScreenHourglass hourglass;
  TBusyScope busy(*this);
  marginHeight_ = Value;
  if (sectionList_->Count() > 0) {
    LayoutKeepingPlace();
    Invalidate();
  }
}

void THtmlView::SetMarginWidth(int32_t Value) {
  if (Value == marginWidth_ || isBusy_ || Value < 0 || Value > kMaxMargin) return;
  TScreenHourglass hourglass;
  TBusyScope busy(*this);
  marginWidth_ = Value;
  if (sectionList_->Count() > 0) {
    LayoutKeepingPlace();
    Invalidate();
  }
}

void THtmlView::SetServerRoot(const std::string& Value) {
  std::string root = TrimBlanks(Value);
  if (!root.empty() && root.back() == '\\') root.pop_back();
  serverRoot_ = root;
}

void THtmlView::SetOnImageRequest(TGetImageEvent Handler) {
  // The view keeps a copy and the document gets the handler, so both call the same code.
  onImageRequest_ = Handler;
  sectionList_->OnImageRequest = std::move(Handler);
}

void THtmlView::SetOnScript(TScriptEvent Handler) {
  onScript_ = Handler;
  sectionList_->OnScript = std::move(Handler);
}

void THtmlView::SetOnObjectClick(TObjectClickEvent Handler) {
  onObjectClick_ = Handler;
  sectionList_->OnObjectClick = std::move(Handler);
}

void THtmlView::SetOnFormSubmit(TFormSubmitEvent Handler) {
  onFormSubmit_ = std::move(Handler);
  // The document is given a wrapper that queues each submission rather than the owner's handler;
  // clearing the handler clears the document's handler too.
  if (onFormSubmit_)
    sectionList_->SubmitHandler = [this](plat::TObject* Sender, const std::string& Action, const std::string& Target,
                                         const std::string& EncType, const std::string& Method,
                                         std::unique_ptr<plat::TStringList> Results) {
      QueueFormSubmit(Sender, Action, Target, EncType, Method, std::move(Results));
    };
  else
    sectionList_->SubmitHandler = nullptr;
}

void THtmlView::SetCaretIndex(int32_t Index) {
  // A negative index is ignored, and the caret stays where it was.
  if (Index >= 0) caretIndex_ = Index;
}

// ---- the document's host ---------------------------------------------------

void THtmlView::ControlFocused(TFormControlObj* Control) {
  if (!Control) return;
  const int32_t y = Control->LineTop;
  const int32_t pos = VScrollPosition();
  const int32_t height = ClientHeight();
  // The view scrolls when the control's top lies above the view or within 20 pixels of its bottom.
  // With pos 100 and height 300, a top of 390 exceeds 380, so the position becomes 390 - 150 = 240
  // and the control is centred. The sums use 64 bits so they do not wrap.
  if (y < pos || int64_t(y) > int64_t(pos) + height - 20) {
    SetVScrollPosition(static_cast<int32_t>(int64_t(y) - height / 2));
    Invalidate();
  }
}

void THtmlView::BackgroundColorChanged(TSectionList& Document) {
  paintPanel_->SetColor(Document.BackgroundColor | plat::clPaletteRelative);
}

std::string THtmlView::ResolvePath(std::string_view Name) {
  std::string path = UrlToServerPath(TrimBlanksView(Name), serverRoot_);
  // Checked in order: a rooted path is expanded, a path with a drive letter is returned unchanged,
  // and the base "DosPath" keeps the path as it is. Anything else is joined to the base, or to the
  // loaded file's folder when there is no base.
  if (!path.empty() && path[0] == '\\') return plat::ExpandFileName(path);
  if (path.size() >= 2 && path[1] == ':') return path;
  if (SameText(pageBase_, "DosPath")) return path;
  // With no base and "c:\docs\a.htm" loaded, "img/b.gif" becomes "img\b.gif" and resolves under
  // "c:\docs\".
  const std::string prefix = pageBase_.empty() ? plat::ExtractFilePath(loadedFileName_) : UrlToDosPath(pageBase_);
  return plat::ExpandFileName(prefix + path);
}

void THtmlView::ShowLayoutError(const std::string& Message) {
  // Without an application object, the message is dropped.
  if (plat::Application) plat::Application->MessageBox(Message, "Error", plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace hv
