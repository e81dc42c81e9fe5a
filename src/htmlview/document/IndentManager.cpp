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

// The band a float of the given height fills; one of no height still asks
// for room at its Y.
int32_t BandBottom(int32_t Y, int32_t Height) { return AddY(Y, std::max(Height, 1)); }

}  // namespace

void IndentManagerBasic::Reset() {
  RightRecords.Clear();
  LeftRecords.Clear();
  leftIndex_.Clear();
  rightIndex_.Clear();
  openLevels_.clear();
  leftFloatBottom_ = rightFloatBottom_ = -1;
  lastLeftFloat_ = -1;
  lowestFloatTop_ = 0;
  placedFloat_ = false;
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

int32_t IndentManagerBasic::LeftAt(int32_t Y) const { return LeftIn(Y, AddY(Y, 1)); }

int32_t IndentManagerBasic::RightAt(int32_t Y) const { return RightIn(Y, AddY(Y, 1)); }

int32_t IndentManagerBasic::LeftIn(int32_t Top, int32_t Bottom) const {
  return AddY(leftIndex_.MaxOffsetIn(Top, Bottom, 0), FlowLeft);
}

int32_t IndentManagerBasic::RightIn(int32_t Top, int32_t Bottom) const {
  return AddY(rightIndex_.MinOffsetIn(Top, Bottom, 0), FlowRight);
}

int32_t IndentManagerBasic::NextFloatBottom(int32_t Top, int32_t Bottom) const {
  return std::min(leftIndex_.MinBottomIn(Top, Bottom, kOpenIndentBottom),
                  rightIndex_.MinBottomIn(Top, Bottom, kOpenIndentBottom));
}

void IndentManagerBasic::AddFloat(int32_t Y, int32_t Width, int32_t Height, int32_t Side) {
  Width = ClampPixels(Width);
  Height = ClampPixels(Height);
  Y = AddY(Y, 0);
  if (Side == fsFloatLeft || Side == fsFloatRight) {
    lowestFloatTop_ = std::max(lowestFloatTop_, Y);
    placedFloat_ = true;
  }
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

void IndentManagerBasic::WidenLevel(int32_t By) {
  if (openLevels_.empty() || By <= 0) return;
  const int index = openLevels_.back();
  IndentRec& r = *LeftRecords.Items(index);
  r.IndentOffset = AddY(r.IndentOffset, ClampPixels(By));
  leftIndex_.SetOffset(static_cast<size_t>(index), r.IndentOffset);
}

void IndentManagerBasic::MoveDown(int32_t By) {
  if (By == 0) return;
  if (placedFloat_) lowestFloatTop_ = AddY(lowestFloatTop_, By);
  // The lowest bottoms are those of the floats and closed levels, as
  // AddRecord and SetListLevel keep them.
  auto move = [By](TIndentList& List, TIndentIndex& Index, int32_t& FloatBottom) {
    if (List.Count() == 0) return;
    Index.Clear();
    FloatBottom = -1;
    for (int i = 0; i < List.Count(); ++i) {
      IndentRec& r = *List.Items(i);
      r.IndentTop = AddY(r.IndentTop, By);
      if (r.IndentLevel == 0) {
        r.IndentBottom = AddY(r.IndentBottom, By);
        FloatBottom = std::max(FloatBottom, r.IndentBottom);
      }
      Index.Append(r.IndentOffset, r.IndentTop, r.IndentBottom);
    }
  };
  move(LeftRecords, leftIndex_, leftFloatBottom_);
  move(RightRecords, rightIndex_, rightFloatBottom_);
}

void IndentManager::AddImageFloat(int32_t Y, TFloatingImage* Image) {
  if (!Image || !Image->Floats()) return;
  Y = AddY(Y, 0);
  lowestFloatTop_ = std::max(lowestFloatTop_, Y);
  placedFloat_ = true;
  Image->FloatTop = Y;
  const int32_t h = ClampPixels(Image->BoxHeight), bottom = BandBottom(Y, h);
  const int32_t left = LeftIn(Y, bottom) - FlowLeft;
  if (Image->Alignment == iaFloatLeft) {
    Image->FloatLeft = left;
    AddRecord(LeftRecords, AddY(left, Image->FloatWidth()), Y, AddY(Y, h), 0);
  } else {
    const int32_t atRight = AddY(RightIn(Y, bottom) - FlowLeft, -ClampPixels(Image->BoxWidth));
    Image->FloatLeft = std::max(left, atRight);
    // The text ends the side space before the image.
    const int64_t end = int64_t(Image->FloatLeft) - ClampPixels(Image->SideSpace) + FlowLeft - FlowRight;
    AddRecord(RightRecords, ClampCoord(end), Y, AddY(Y, h), 0);
  }
}

int32_t IndentManager::FloatFitY(int32_t Y, const TFloatingImage& Image) const {
  const int32_t w = Image.FloatWidth(), h = ClampPixels(Image.BoxHeight);
  int32_t y = std::max(AddY(Y, 0), lowestFloatTop_);
  // Each step passes the bottom of a record, and a later float starts no
  // higher than this one ends up, so all the searches together pass each
  // bottom about once.
  while (int64_t(RightIn(y, BandBottom(y, h))) - LeftIn(y, BandBottom(y, h)) < w) {
    const int32_t next = NextFloatBottom(y, BandBottom(y, h));
    // Only open list levels narrow the flow here: moving down frees nothing.
    if (next >= kOpenIndentBottom || next <= y) break;
    y = next;
  }
  return y;
}

}  // namespace hv
