#pragma once
// One laid-out line of a text section, and the section's list of them.
#include <cstdint>
#include <vector>

#include "htmlview/util/FreeList.h"

namespace hv {

struct LineRec {
  int32_t FirstChar = 0;    // position of its first character in the section text
  int32_t SpaceAbove = 0;   // room above the text for objects taller than it
  int32_t SpaceBelow = 0;   // room below it for top- and middle-aligned images
  int32_t TextHeight = 0;   // tallest font on the line; 0 for objects only
  int32_t CharCount = 0;    // trailing blanks included
  int32_t MaxDescent = 0;   // the baseline lies this far above the text's bottom
  int32_t IndentX = 0;      // start, alignment applied, from the cell's left side
  int32_t DrawnX = 0;       // where it was last drawn; the hit tests read it
  int32_t LineTop = 0;      // top of its band, from the section's top

  int32_t BandHeight() const { return SpaceAbove + TextHeight + SpaceBelow; }
  int32_t EndChar() const { return FirstChar + CharCount; }
};

// The records are held by value, one block for all lines of the section.
class TLineList {
 public:
  TLineList() = default;
  ~TLineList();
  TLineList(const TLineList&) = delete;
  TLineList& operator=(const TLineList&) = delete;

  int Count() const { return int(lines_.size()); }
  const LineRec* Items(int index) const { return &lines_[Checked(index)]; }
  LineRec* Items(int index) { return &lines_[Checked(index)]; }
  // The line whose band holds Y (from the section's top), -1 when none.
  int LineAtY(int32_t Y) const;
  // The line that holds character position P, -1 past the last line.
  int LineHolding(int32_t P) const;

  // A layout writes its lines in order: BeginLayout, then NewLine for each
  // (the record is valid until the next NewLine), then EndLayout, which
  // makes them the list's lines. They are written into a buffer that the
  // thread keeps for the next section, and copied into the list's block,
  // which keeps its room for a later layout and grows only to the count
  // needed; so neither a line nor a section's first layout allocates more
  // than once.
  void BeginLayout();
  LineRec* NewLine() { return &building_->emplace_back(); }
  void EndLayout();

 private:
  size_t Checked(int index) const {
    CheckListIndex(index, Count());
    return size_t(index);
  }

  std::vector<LineRec> lines_;
  // Where the lines of a layout go: the thread's buffer, or the list's own
  // block when another list's layout holds that buffer.
  std::vector<LineRec>* building_ = nullptr;
};

}  // namespace hv
