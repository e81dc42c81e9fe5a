#pragma once
// THtmlView: the windowed control that shows one HTML document (or one
// picture file as a document) inside a form. It owns the document root, its
// two scroll bars, the panel the document is painted on and a paint box for
// its frame; it loads documents through the parser, lays them out for its
// width, scrolls and paints them, and keeps the named anchors and a history
// of the documents shown.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "htmlview/document/DocumentHost.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/reader/HtmlReader.h"
#include "htmlview/util/FreeList.h"
#include "htmlview/view/ViewTypes.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Strings.h"
#include "platform/ui/WinControl.h"

namespace plat {
class TBitmap;
class TCanvas;
class TPaintBox;
class TScrollBar;
class TTimer;
}  // namespace plat

namespace hv {

class TPaintPanel;
class T32ScrollBar;
class TSectionBase;
class TSectionList;
class TUrlTarget;

class THtmlView : public plat::TWinControl, public TDocumentHost {
 public:
  explicit THtmlView(plat::TComponent* AOwner);
  ~THtmlView() override;

  // ---- loading, anchors, history --------------------------------------
  // Shows an HTML file; FileName may end in "#" and an anchor name. A missing
  // file raises EInOutError "Can't locate file: " + the name and leaves the
  // document on show as it was.
  void LoadHtmlFile(const std::string& FileName);
  // Shows a picture file as a document of one image.
  void LoadImageDocument(const std::string& FileName);
  // Scrolls to a named anchor (one leading "#" is dropped, letter case does
  // not count); false, and nothing moves, when there is none of that name.
  bool JumpToAnchor(const std::string& Name);
  virtual void ClearDocument();
  void EmptyHistory();

  // ---- layout and scrolling -------------------------------------------
  void LayoutDocument();
  void UpdateScrollBars();
  // Lays out again and returns to the same place; refused while busy.
  void RelayoutDocument();
  // Scrolls so that document Y is at the top, as far as the document allows.
  void ScrollToY(int32_t Y);
  int32_t VScrollPosition() const;
  void SetVScrollPosition(int32_t Y);
  PositionMark GetPositionMark() const;
  void SetPositionMark(PositionMark Mark);

  // ---- painting ---------------------------------------------------------
  // Draws the document on the paint panel's off-screen canvas.
  virtual void DrawDocument(plat::TObject* Sender);
  void PaintFrame();
  void PaintWindow(plat::TCanvas* Canvas) override;
  // The view and the panel its document shows on.
  void Invalidate() override;

  // ---- mouse, links, selection and form submission ----------------------
  // The paint panel's mouse events, in panel co-ordinates.
  virtual void PanelMouseDown(plat::TObject* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                              int Y);
  virtual void PanelMouseMove(plat::TObject* Sender, plat::TShiftState Shift, int X, int Y);
  virtual void PanelMouseUp(plat::TObject* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                            int Y);
  // The link at a panel point: either the image input of a form under it, or
  // a fresh link object; both empty when there is none.
  bool LinkAtPoint(int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarget, TFormControlObj*& FormControl);
  const std::string& GetLinkUnderMouse() const { return hoverUrl_; }
  const std::string& HoverTarget() const { return hoverTarget_; }
  // Asks OnHotSpotClick; true when the handler took the click itself.
  virtual bool HotSpotClick();
  // Goes where the link under the mouse leads.
  virtual void FollowLink();
  // The selection from where the drag began to the panel point.
  void ExtendSelection(int X, int Y);
  // The double click: selects the word under the panel point.
  void SelectWordAt(int X, int Y);
  bool AutoScrolling() const { return autoScrolling_; }
  // The document's submit handler: the submission is delivered to
  // OnFormSubmit later, once the form's own handling has returned.
  void QueueFormSubmit(plat::TObject* Sender, const std::string& Action, const std::string& Target,
                       const std::string& EncType, const std::string& Method,
                       std::unique_ptr<plat::TStringList> Results);
  size_t QueuedSubmissions() const { return queuedSubmissions_.size(); }

  // ---- published properties ---------------------------------------------
  bool ViewImages() const;
  void SetViewImages(bool Value);
  plat::TColor DefBackground() const { return defBackground_; }
  void SetDefBackground(plat::TColor Value);
  THTMLBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(THTMLBorderStyle Value);
  int32_t HistoryMaxCount() const { return historyMaxCount_; }
  void SetHistoryMaxCount(int32_t Value);
  const std::string& DefFontName() const { return defFontName_; }
  void SetDefFontName(const std::string& Value);
  const std::string& DefPreFontName() const { return defPreFontName_; }
  void SetDefPreFontName(const std::string& Value);
  int32_t DefFontSize() const { return defFontSize_; }
  void SetDefFontSize(int32_t Value);
  plat::TColor DefFontColor() const { return defFontColor_; }
  void SetDefFontColor(plat::TColor Value);
  plat::TColor DefHotSpotColor() const { return defHotSpotColor_; }
  void SetDefHotSpotColor(plat::TColor Value);
  int32_t ImageCacheCount() const { return imageCacheCount_; }
  void SetImageCacheCount(int32_t Value);
  bool NoSelect() const { return noSelect_; }
  void SetNoSelect(bool Value);
  plat::TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(plat::TScrollStyle Value);
  uint8_t CharSet() const { return charSet_; }
  void SetCharSet(uint8_t Value);
  int32_t MarginHeight() const { return marginHeight_; }
  void SetMarginHeight(int32_t Value);
  int32_t MarginWidth() const { return marginWidth_; }
  void SetMarginWidth(int32_t Value);
  const std::string& ServerRoot() const { return serverRoot_; }
  void SetServerRoot(const std::string& Value);

  // Events that the document root calls itself are passed on to it.
  const TGetImageEvent& OnImageRequest() const { return onImageRequest_; }
  void SetOnImageRequest(TGetImageEvent Handler);
  const TScriptEvent& OnScript() const { return onScript_; }
  void SetOnScript(TScriptEvent Handler);
  const TFormSubmitEvent& OnFormSubmit() const { return onFormSubmit_; }
  void SetOnFormSubmit(TFormSubmitEvent Handler);
  const TObjectClickEvent& OnObjectClick() const { return onObjectClick_; }
  void SetOnObjectClick(TObjectClickEvent Handler);

  THotSpotEvent OnHotSpotCovered;
  THotSpotClickEvent OnHotSpotClick;
  plat::TNotifyEvent OnHistoryChange;
  TProcessingEvent OnProcessing;
  TIncludeType OnInclude;
  TSoundType OnSoundRequest;
  TMetaType OnMeta;
  TMetaRefreshType OnMetaRefresh;
  TImageClickEvent OnImageClick;
  TImageOverEvent OnImageOver;
  TRightClickEvent OnRightClick;

  // ---- state readable from outside ---------------------------------------
  bool IsBusy() const { return isBusy_; }
  bool InLayout() const { return inLayout_; }
  const std::string& PageTitle() const { return pageTitle_; }
  const std::string& PageBase() const { return pageBase_; }
  const std::string& PageBaseTarget() const { return pageBaseTarget_; }
  const std::string& LoadedFileName() const { return loadedFileName_; }
  TDocumentKind LoadedKind() const { return loadedKind_; }
  const plat::TStringList& NamedAnchors() const { return namedAnchors_; }
  const plat::TStringList& VisitedFiles() const { return visitedFiles_; }
  const plat::TStringList& VisitedTitles() const { return visitedTitles_; }
  const TFreeList& VisitedPlaces() const { return visitedPlaces_; }
  int32_t DocWidth() const { return docWidth_; }
  int32_t DocHeight() const { return docHeight_; }
  int32_t BarThickness() const { return barThickness_; }
  int32_t CaretIndex() const { return caretIndex_; }
  void SetCaretIndex(int32_t Index);

  TSectionList& Document() const { return *sectionList_; }
  TPaintPanel* GetPaintPanel() const { return paintPanel_; }
  plat::TPaintBox* PaintBox() const { return paintBox_; }
  T32ScrollBar* VScrollBar() const { return vScrollBar_; }
  plat::TScrollBar* HScrollBar() const { return hScrollBar_; }

  // ---- what the document asks of its host --------------------------------
  plat::TObject* Viewer() override { return this; }
  plat::TWinControl* PaintPanel() override;
  void ControlFocused(TFormControlObj* Control) override;
  void BackgroundColorChanged(TSectionList& Document) override;
  std::string ResolvePath(std::string_view Name) override;
  void ShowLayoutError(const std::string& Message) override;

  void WndProc(plat::TMessage& Message) override;

  // The horizontal bar's OnScroll: the position stops where the document's
  // right edge meets the panel's.
  void HScrollChanged(plat::TObject* Sender, plat::TScrollCode ScrollCode, int& ScrollPos);

 protected:
  void KeyDown(uint16_t& Key, plat::TShiftState Shift) override;
  void DoEnter() override;
  void DoExit() override;
  plat::LRESULT GetDlgCode() override { return plat::DLGC_WANTARROWS; }

 private:
  friend class T32ScrollBar;

  // Processing on for the scope, off again at its end, also when it throws.
  class TBusyScope {
   public:
    explicit TBusyScope(THtmlView& View) : view_(View) { view_.MarkBusy(true); }
    ~TBusyScope() { view_.MarkBusy(false); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

   private:
    THtmlView& view_;
  };

  // The view is laying out for the scope: painting and the scrolling of a
  // drag wait until the layout is done, also when it throws.
  class TLayoutFlag {
   public:
    explicit TLayoutFlag(bool& Flag) : flag_(Flag) { flag_ = true; }
    ~TLayoutFlag() { flag_ = false; }
    TLayoutFlag(const TLayoutFlag&) = delete;
    TLayoutFlag& operator=(const TLayoutFlag&) = delete;

   private:
    bool& flag_;
  };

  void MarkBusy(bool Value);
  void LoadDocument(const std::string& FileName, TDocumentKind Kind);
  // Loads and, when another document or kind now shows, records the one left.
  void LoadRecorded(const std::string& FileName, TDocumentKind Kind);
  void FinishLoad(const TParsedHead& Head);
  static int32_t AnchorTop(const TSectionBase* Section);
  void ProcessMetaTag(plat::TObject* Sender, const std::string& HttpEq, const std::string& Name,
                      const std::string& Content);
  void UpdateHistory(const std::string& OldFile, const std::string& OldTitle, PositionMark OldMark,
                     TDocumentKind OldKind);
  void AgeImageCache();
  void HandleSize();
  plat::TCanvas& LayoutCanvas();
  // The furthest the view scrolls down: the document height less the panel
  // height, 0 for a document that fits.
  int32_t MaxScrollY() const;
  // How a vertical step repaints. MovePixels: the pixels drawn move with the
  // document and only the strip they uncover is painted. MoveOneLine: as
  // MovePixels for a step of exactly one line, the whole panel anew for any
  // other. Repaint: the whole panel anew.
  enum class TStepPaint { MovePixels, MoveOneLine, Repaint };
  // One vertical step to Next, as far as the document allows: the bar, the
  // document's top and the panel follow.
  void StepVertically(int64_t Next, TStepPaint Paint);
  // Document root back to empty with the view's defaults.
  void ResetDocument();
  // Lays the document out again and returns to the mark taken before.
  void LayoutKeepingPlace();
  // The panel's mouse events bound to the view.
  void BindPanelMouse();
  // The messages the view posts to itself, to act once the handler that
  // asked has returned; false for any other message.
  bool HandlePostedMessage(plat::TMessage& Message);
  // A panel Y as the document Y the hit tests take: the scroll position
  // added, the top margin taken off.
  int32_t DocumentY(int Y) const;
  // Scrolling while a selection is dragged past the view's edge: a first
  // step at once, then one step on every tick of the timer.
  void AutoScroll();
  void AutoScrollTick();
  void StopAutoScroll();
  void DeliverFormSubmit();

  // Documents wider than this scroll as if they were this wide, and their
  // text is drawn no wider.
  static constexpr int32_t kMaxDocWidth = 2000;

  bool inLayout_ = false;
  std::string pageTitle_;
  std::string hoverUrl_;
  std::string hoverTarget_;
  std::string pageBase_;
  std::string pageBaseTarget_;
  std::string loadedFileName_;
  plat::TStringList namedAnchors_;
  TDocumentKind loadedKind_ = TDocumentKind::Html;
  TGetImageEvent onImageRequest_;
  TScriptEvent onScript_;
  TFormSubmitEvent onFormSubmit_;
  TObjectClickEvent onObjectClick_;
  std::string refreshUrl_;
  int32_t refreshDelay_ = 0;
  plat::TStringList visitedFiles_;
  plat::TStringList visitedTitles_;
  TFreeList visitedPlaces_;  // owns one PositionObj per entry
  int32_t historyMaxCount_ = 0;
  std::string defFontName_;
  std::string defPreFontName_;
  plat::TColor defFontColor_ = 0;
  plat::TColor defHotSpotColor_ = 0;
  plat::TColor defBackground_ = 0;
  int32_t defFontSize_ = 0;
  bool isBusy_ = false;
  int32_t laidOutWidth_ = 0;
  int32_t imageCacheCount_ = 0;
  bool noSelect_ = false;
  plat::TScrollStyle scrollBars_ = plat::ssBoth;
  THTMLBorderStyle borderStyle_ = htFocused;
  int32_t caretIndex_ = 0;
  int32_t barThickness_ = 0;
  int32_t docWidth_ = 0;
  int32_t docHeight_ = 0;
  uint8_t charSet_ = 1;
  int32_t marginHeight_ = 5;
  int32_t marginWidth_ = 10;
  std::string serverRoot_;
  std::unique_ptr<TSectionList> sectionList_;
  TPaintPanel* paintPanel_ = nullptr;         // owned as a component
  plat::TPaintBox* paintBox_ = nullptr;       // owned as a component
  T32ScrollBar* vScrollBar_ = nullptr;        // owned as a component
  plat::TScrollBar* hScrollBar_ = nullptr;    // owned as a component
  int32_t dragAnchor_ = -1;
  bool clickPending_ = false;
  bool selectingByMouse_ = false;
  bool linkJustFollowed_ = false;
  bool autoScrolling_ = false;
  std::unique_ptr<plat::TTimer> autoScrollTimer_;
  // Submissions waiting for delivery, oldest first; each owns its entries.
  struct TQueuedSubmission {
    std::string Action, Target, EncType, Method;
    std::unique_ptr<plat::TStringList> Results;
  };
  std::deque<TQueuedSubmission> queuedSubmissions_;
  std::unique_ptr<plat::TBitmap> layoutSurface_;  // the context text is measured in
};

}  // namespace hv
