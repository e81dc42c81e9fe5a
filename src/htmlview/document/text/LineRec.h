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
  int Count() const { return int(lines_.size()); }
  const LineRec* Items(int index) const { return &lines_[Checked(index)]; }
  LineRec* Items(int index) { return &lines_[Checked(index)]; }
  // The line whose band holds Y (from the section's top), -1 when none.
  int LineAtY(int32_t Y) const;
  // The line that holds character position P, -1 past the last line.
  int LineHolding(int32_t P) const;

  // A layout for a new width writes over the records of the last one
  // instead of freeing them and making new ones: BeginLayout, then NewLine
  // for each line in order (the record is valid until the next NewLine),
  // then EndLayout drops the records left over, keeping their room.
  void BeginLayout() { laidOut_ = 0; }
  LineRec* NewLine();
  void EndLayout() { lines_.resize(size_t(laidOut_)); }

 private:
  size_t Checked(int index) const {
    CheckListIndex(index, Count());
    return size_t(index);
  }

  std::vector<LineRec> lines_;
  int laidOut_ = 0;  // records written since BeginLayout
};

}  // namespace hv
