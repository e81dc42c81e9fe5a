#include "htmlview/document/IndentManager.h"

#include <algorithm>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/FloatingImage.h"

namespace hv {

namespace {

// Deeper nesting than this adds no further indent; it keeps the number of
// records a single level change creates bounded, whoever asks for it (the
// sections stop at a shallower level of their own).
constexpr int32_t kMaxIndentLevel = 1000;

// The width a float takes in the flow: its box and the space on the text's side.
int32_t FloatWidth(const TFloatingImage& Image) {
  return AddY(ClampPixels(Image.BoxWidth), ClampPixels(Image.SideSpace));
}

}  // namespace

void IndentManagerBasic::Reset() {
  RightRecords.Clear();
  LeftRecords.Clear();
  leftIndex_.Clear();
  rightIndex_.Clear();
  openLevels_.clear();
  leftFloatBottom_ = rightFloatBottom_ = -1;
  lastLeftFloat_ = -1;
}

void IndentManagerBasic::SetEdges(int32_t Left, int32_t Right) {
  FlowLeft = Left;
  FlowRight = Right;
  CurrentLevel = 0;
}

void IndentManagerBasic::AddRecord(TIndentList& List, int32_t Offset, int32_t Top, int32_t Bottom,
                                   int32_t Level) {
  const int index = List.Add(IndentRec{Offset, Top, Bottom, Level});
  const bool left = &List == &LeftRecords;
  (left ? leftIndex_ : rightIndex_).Append(Offset, Top, Bottom);
  if (Level > 0) {
    openLevels_.push_back(index);
  } else if (left) {
    leftFloatBottom_ = std::max(leftFloatBottom_, Bottom);
    lastLeftFloat_ = index;
  } else {
    rightFloatBottom_ = std::max(rightFloatBottom_, Bottom);
  }
}

int32_t IndentManagerBasic::LeftAt(int32_t Y) const { return AddY(leftIndex_.MaxOffsetAt(Y, 0), FlowLeft); }

int32_t IndentManagerBasic::RightAt(int32_t Y) const { return AddY(rightIndex_.MinOffsetAt(Y, 0), FlowRight); }

void IndentManagerBasic::AddFloat(int32_t Y, int32_t Width, int32_t Height, int32_t Side) {
  Width = ClampPixels(Width);
  Height = ClampPixels(Height);
  Y = AddY(Y, 0);
  if (Side == fsFloatLeft)
    AddRecord(LeftRecords, AddY(LeftAt(Y) - FlowLeft, Width), Y, AddY(Y, Height), 0);
  else if (Side == fsFloatRight)
    AddRecord(RightRecords, AddY(RightAt(Y) - FlowRight, -Width), Y, AddY(Y, Height), 0);
}

int32_t IndentManagerBasic::FloatBottom() const { return std::max({0, leftFloatBottom_, rightFloatBottom_}); }

void IndentManagerBasic::GetClearPositions(int32_t& LeftPos, int32_t& RightPos) const {
  LeftPos = leftFloatBottom_ < 0 ? 0 : leftFloatBottom_ + 1;
  RightPos = rightFloatBottom_ < 0 ? 0 : rightFloatBottom_ + 1;
}

int32_t IndentManagerBasic::BelowLeftFloats() const {
  // The offset of the last record of the current level: an open level is the
  // only one of its number, level 0 holds the floats and closed levels.
  int levelRecord = -1;
  if (CurrentLevel == 0) {
    levelRecord = lastLeftFloat_;
  } else {
    for (int index : openLevels_)
      if (LeftRecords.Items(index)->IndentLevel == CurrentLevel) levelRecord = index;
  }
  const int32_t levelOffset = levelRecord < 0 ? 0 : LeftRecords.Items(levelRecord)->IndentOffset;
  return leftIndex_.MaxBottomBeyond(levelOffset, 0) + 1;
}

void IndentManagerBasic::SetListLevel(int32_t Y, int32_t Level) {
  Level = std::clamp(Level, 0, kMaxIndentLevel);
  if (Level > CurrentLevel) {
    for (int32_t level = CurrentLevel + 1; level <= Level; ++level)
      AddRecord(LeftRecords, AddY(LeftAt(Y) - FlowLeft, kListIndent), Y, kOpenIndentBottom, level);
  } else if (Level < CurrentLevel) {
    // A closed level ends just above Y and from then on counts as a float.
    while (!openLevels_.empty() && LeftRecords.Items(openLevels_.back())->IndentLevel > Level) {
      const int index = openLevels_.back();
      openLevels_.pop_back();
      IndentRec& r = *LeftRecords.Items(index);
      r.IndentLevel = 0;
      r.IndentBottom = Y - 1;
      leftIndex_.SetBottom(static_cast<size_t>(index), r.IndentBottom);
      leftFloatBottom_ = std::max(leftFloatBottom_, r.IndentBottom);
      lastLeftFloat_ = std::max(lastLeftFloat_, index);
    }
  }
  CurrentLevel = Level;
}

void IndentManager::AddImageFloat(int32_t Y, TFloatingImage* Image) {
  if (!Image || !Image->Floats()) return;
  Image->FloatTop = Y;
  int32_t w = FloatWidth(*Image);
  int32_t h = ClampPixels(Image->BoxHeight);
  if (Image->Alignment == iaFloatLeft) {
    Image->FloatLeft = LeftAt(Y) - FlowLeft;
    AddRecord(LeftRecords, AddY(Image->FloatLeft, w), Y, AddY(Y, h), 0);
  } else {
    int32_t offset = AddY(RightAt(Y) - FlowRight, -w);
    AddRecord(RightRecords, offset, Y, AddY(Y, h), 0);
    Image->FloatLeft = AddY(AddY(FlowRight, offset), ClampPixels(Image->SideSpace));
  }
}

int32_t IndentManager::FloatFitY(int32_t Y, const TFloatingImage& Image) const {
  const int32_t w = FloatWidth(Image);
  int32_t y = Y;
  // Each step passes the bottom of a record, so the walk ends.
  while (int64_t(RightAt(y)) - LeftAt(y) < w) {
    const int32_t next = std::min(LeftIndex().MinBottomAt(y, kOpenIndentBottom),
                                  RightIndex().MinBottomAt(y, kOpenIndentBottom));
    // Only open list levels narrow the flow here: moving down frees nothing.
    if (next >= kOpenIndentBottom || next <= y) break;
    y = next;
  }
  return y;
}

}  // namespace hv
