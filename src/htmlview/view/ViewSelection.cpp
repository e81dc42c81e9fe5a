// Selecting text with the mouse: dragging from the pressed character, and
// the word under a double click.
#include <algorithm>
#include <cstdint>

#include "htmlview/document/SectionList.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"

namespace hv {

namespace {

// Letters and digits of the code page; the multiplication and division
// signs sit among the accented letters but are none.
bool IsWordChar(char C) {
  const auto c = static_cast<unsigned char>(C);
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return c >= 192 && c != 215 && c != 247;
}

// Whether the character at Index is a word character of Section; an index
// without a character there is no part of the word, so a word never runs
// into the next section. Asking the section alone keeps each step short.
bool WordCharAt(TSectionBase& Section, int64_t Index) {
  if (Index < 0 || Index > INT32_MAX) return false;
  char ch = 0;
  TSectionBase* at = nullptr;
  return Section.GetCharAt(static_cast<int32_t>(Index), ch, at) && at == &Section && IsWordChar(ch);
}

}  // namespace

void THtmlView::ExtendSelection(int X, int Y) {
  if (!selectingByMouse_ || dragAnchor_ < 0) return;
  const int y = std::clamp(Y, 0, std::max(0, Height()));
  int32_t caretX = 0, caretY = 0, caretHeight = 0;
  TCell* cell = nullptr;
  bool inText = false;
  const int32_t index =
      sectionList_->PointToIndex(LayoutCanvas(), X, DocumentY(y), caretX, caretY, caretHeight, cell, inText);
  if (index != caretIndex_ && index >= 0 && !noSelect_) {
    sectionList_->SelStart = std::min(index, dragAnchor_);
    sectionList_->SelEnd = std::max(index, dragAnchor_);
    paintPanel_->Invalidate();
  }
  SetCaretIndex(index);
}

void THtmlView::SelectWordAt(int X, int Y) {
  if (noSelect_ || isBusy_ || linkJustFollowed_) return;
  int32_t caretX = 0, caretY = 0, caretHeight = 0;
  TCell* cell = nullptr;
  bool inText = false;
  const int32_t index =
      sectionList_->PointToIndex(LayoutCanvas(), X, DocumentY(Y), caretX, caretY, caretHeight, cell, inText);
  if (index < 0) return;
  SetCaretIndex(index);
  // Right of a line's end the index is the start of the next line; the
  // point then lies on no character of it. The caret stands below the room
  // a line keeps above its text for taller pictures, so the line's top may
  // lie above it.
  int32_t charX = 0, lineTop = 0;
  if (!sectionList_->IndexToPoint(LayoutCanvas(), index, charX, lineTop)) return;
  if (int64_t(lineTop) - marginHeight_ > caretY) return;
  char ch = 0;
  TSectionBase* section = nullptr;
  if (!sectionList_->GetCharAt(index, ch, section) || !section || !IsWordChar(ch)) return;
  int64_t end = int64_t(index) + 1;
  while (WordCharAt(*section, end)) ++end;
  int64_t start = int64_t(index) - 1;
  while (WordCharAt(*section, start)) --start;
  sectionList_->SelStart = static_cast<int32_t>(start + 1);
  sectionList_->SelEnd = static_cast<int32_t>(end);
  paintPanel_->Invalidate();
}

}  // namespace hv
