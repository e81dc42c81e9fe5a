// Loading a document into the view, META refresh, named anchors, emptying
// the view and the history of the documents shown.
#include <charconv>
#include <memory>
#include <string_view>

#include "htmlview/document/SectionList.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/SharedImages.h"
#include "htmlview/util/ViewUtils.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/LinkAnchor.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "htmlview/view/ViewBusy.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"
#include "platform/sys/TextFile.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

namespace {
constexpr size_t kMaxImageTagLength = 255;

// The anchors of the page just parsed, in page order, into the view's sorted
// list: sorted once, then each added at the list's end, so that loading costs
// n log n in the anchors instead of a shift of the list for each one. The
// sort is stable: of equal names the later one is still added last and wins,
// as when each was added to the sorted list in page order.
void AddAnchorsSorted(plat::TStringList& Sorted, plat::TStringList& Found) {
  Found.Sort();
  Sorted.AddStrings(Found);
  Found.Clear();
}

// The whole text as a 32-bit number, blanks round it allowed; -1 otherwise.
int32_t DelayOf(std::string_view Text) {
  Text = TrimBlanksView(Text);
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  int32_t value = -1;
  auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (error != std::errc() || end != Text.data() + Text.size() || Text.empty()) return -1;
  return value;
}

// Opens the file and closes it again, so that a file that cannot be read
// fails the load before the document on show is emptied.
void CheckReadable(const std::string& FileName) {
  plat::TextFile file;
  file.Assign(FileName);
  file.Reset();
  file.Close();
}
}  // namespace

void THtmlView::LoadHtmlFile(const std::string& FileName) { LoadRecorded(FileName, TDocumentKind::Html); }

void THtmlView::LoadImageDocument(const std::string& FileName) { LoadRecorded(FileName, TDocumentKind::Image); }

void THtmlView::LoadRecorded(const std::string& FileName, TDocumentKind Kind) {
  if (isBusy_ || FileName.empty()) return;
  const std::string oldFile = loadedFileName_, oldTitle = pageTitle_;
  const PositionMark oldMark = GetPositionMark();
  const TDocumentKind oldKind = loadedKind_;
  LoadDocument(FileName, Kind);
  if (loadedFileName_ != oldFile || loadedKind_ != oldKind) UpdateHistory(oldFile, oldTitle, oldMark, oldKind);
}

void THtmlView::ResetDocument() {
  sectionList_->ClearContents();
  sectionList_->SetDefaults(defFontName_, defPreFontName_, defFontSize_, defFontColor_, defHotSpotColor_,
                            defBackground_);
  namedAnchors_.Clear();
}

void THtmlView::LoadDocument(const std::string& FileName, TDocumentKind Kind) {
  TScreenHourglass hourglass;
  plat::IOResult();
  std::string name = FileName, anchor;
  const size_t hash = AnchorStart(FileName, [](std::string_view Name) { return plat::FileExists(Name); });
  if (hash != std::string::npos) {
    anchor = FileName.substr(hash + 1, kMaxAnchorLength);
    name = FileName.substr(0, hash);
  }
  refreshDelay_ = 0;
  {
    TBusyScope busy(*this);
    // Both checks come before anything is emptied, so a failed load leaves
    // the document on show as it was.
    if (!plat::FileExists(name)) throw plat::EInOutError(plat::ERROR_FILE_NOT_FOUND, "Can't locate file: " + name);
    CheckReadable(name);
    StopAutoScroll();

    ResetDocument();
    AgeImageCache();  // once the old document has let go of its pictures
    SetCaretIndex(0);
    dragAnchor_ = -1;

    TParsedHead head;
    plat::TStringList anchors;  // unsorted: the parser appends in page order
    auto finish = [&] {
      AddAnchorsSorted(namedAnchors_, anchors);
      const std::string oldFile = loadedFileName_;
      loadedFileName_ = plat::ExpandFileName(name);
      loadedKind_ = Kind;
      FinishLoad(head);
      if (!anchor.empty()) {
        JumpToAnchor(anchor);
      } else if (loadedFileName_ != oldFile) {
        ScrollToY(0);
        hScrollBar_->SetPosition(0);
      }
      paintPanel_->Invalidate();
    };
    try {
      if (Kind == TDocumentKind::Html) {
        if (OnSoundRequest) OnSoundRequest(this, "", 0, true);
        ParseHtmlFile(*sectionList_, anchors, name, OnInclude, OnSoundRequest,
                      [this](plat::TObject* Sender, const std::string& HttpEq, const std::string& Name,
                             const std::string& Content) { ProcessMetaTag(Sender, HttpEq, Name, Content); },
                      head);
      } else {
        const std::string tag = ("<img src=\"" + name + "\">").substr(0, kMaxImageTagLength);
        ParseHtmlBuffer(*sectionList_, anchors, tag.data(), static_cast<int32_t>(tag.size()), OnInclude,
                        nullptr, nullptr, head);
      }
    } catch (...) {
      // Whatever the parse left behind is not a document: the view shows
      // an empty page rather than part of one, and the error passes on.
      ResetDocument();
      head = TParsedHead();
      anchors.Clear();
      finish();
      throw;
    }
    finish();
  }
  if (refreshDelay_ > 0 && OnMetaRefresh) OnMetaRefresh(this, refreshDelay_, refreshUrl_);
}

void THtmlView::FinishLoad(const TParsedHead& Head) {
  pageTitle_ = Head.Title;
  pageBase_ = Head.Base;
  pageBaseTarget_ = Head.BaseTarget;
  TLayoutFlag flag(inLayout_);
  LayoutDocument();
}

void THtmlView::ProcessMetaTag(plat::TObject*, const std::string& HttpEq, const std::string& Name,
                               const std::string& Content) {
  if (OnMeta) OnMeta(this, HttpEq, Name, Content);
  if (!OnMetaRefresh || !plat::AnsiSameText(HttpEq, "refresh")) return;
  const size_t semi = Content.find(';');
  const int32_t delay = semi == std::string::npos ? -1 : DelayOf(std::string_view(Content).substr(0, semi));
  if (delay < 1) return;
  const size_t url = plat::AnsiLowerCase(Content).find("url=");
  if (url == std::string::npos) return;
  refreshUrl_ = Content.substr(url + 4);
  refreshDelay_ = delay;
}

bool THtmlView::JumpToAnchor(const std::string& Name) {
  if (Name.empty()) return false;
  std::string_view name = Name;
  if (name.front() == '#') name.remove_prefix(1);
  int index = -1;
  if (!namedAnchors_.Find(plat::AnsiUpperCase(name), index)) return false;
  const auto* section = dynamic_cast<const TSectionBase*>(namedAnchors_.Objects(index));
  ScrollToY(AnchorTop(section));
  hScrollBar_->SetPosition(0);
  return true;
}

int32_t THtmlView::AnchorTop(const TSectionBase* Section) {
  // The top the last layout gave the section; one without height or text
  // still has the top of the place where it stands.
  return Section ? Section->TopY : 0;
}

void THtmlView::ClearDocument() {
  if (isBusy_) return;
  StopAutoScroll();
  ResetDocument();
  pageBase_.clear();
  pageBaseTarget_.clear();
  pageTitle_.clear();
  vScrollBar_->SetMax32(0);
  vScrollBar_->SetVisible(false);
  vScrollBar_->SetHeight(paintPanel_->Height());
  hScrollBar_->SetVisible(false);
  SetCaretIndex(0);
  dragAnchor_ = -1;
  if (OnSoundRequest) OnSoundRequest(this, "", 0, true);
  Invalidate();
}

void THtmlView::UpdateHistory(const std::string& OldFile, const std::string& OldTitle, PositionMark OldMark,
                              TDocumentKind OldKind) {
  if (historyMaxCount_ <= 0 || loadedFileName_.empty()) return;
  const PositionMark mark = GetPositionMark();
  if (OldFile == loadedFileName_ && OldKind == loadedKind_ && OldMark == mark) return;
  if (visitedFiles_.Count() > 0 && !OldFile.empty()) {
    // Entry 0 is the document being left: it keeps the place it was left at.
    visitedFiles_.Put(0, OldFile);
    visitedTitles_.Put(0, OldTitle);
    auto* place = static_cast<PositionObj*>(visitedPlaces_.Items(0));
    place->PlaceMark = OldMark;
    place->PlaceKind = OldKind;
  }
  auto place = std::make_unique<PositionObj>();
  place->PlaceMark = mark;
  place->PlaceKind = loadedKind_;
  visitedPlaces_.Insert(0, std::move(place));
  visitedFiles_.Insert(0, loadedFileName_);
  visitedTitles_.Insert(0, pageTitle_);
  if (visitedFiles_.Count() > historyMaxCount_) {
    visitedFiles_.Delete(historyMaxCount_);
    visitedTitles_.Delete(historyMaxCount_);
    visitedPlaces_.FreeAt(historyMaxCount_);
  }
  if (OnHistoryChange) OnHistoryChange(this);
}

void THtmlView::EmptyHistory() {
  const int count = visitedFiles_.Count();
  visitedFiles_.Clear();
  visitedTitles_.Clear();
  visitedPlaces_.Clear();
  if (count > 0 && OnHistoryChange) OnHistoryChange(this);
}

void THtmlView::AgeImageCache() {
  if (ImageCache) ImageCache->AgeAndPurge();
}

}  // namespace hv
