#include "htmlview/document/IndentManager.h"

#include <algorithm>

#include "htmlview/document/DocNumbers.h"
#include "htmlview/document/FloatingImage.h"

namespace hv {

namespace {

// Deeper nesting than this adds no further indent; it keeps the number of
// records a single level change creates bounded.
constexpr int32_t kMaxListLevel = 1000;

bool Covers(const IndentRec& r, int32_t Y) { return r.IndentTop <= Y && Y < r.IndentBottom; }

int32_t LargestFloatBottom(const TIndentList& List) {
  int32_t bottom = -1;
  for (int i = 0; i < List.Count(); ++i)
    if (List.Items(i)->IndentLevel == 0) bottom = std::max(bottom, List.Items(i)->IndentBottom);
  return bottom;
}

}  // namespace

void IndentManagerBasic::Reset() {
  RightRecords.Clear();
  LeftRecords.Clear();
}

void IndentManagerBasic::SetEdges(int32_t Left, int32_t Right) {
  FlowLeft = Left;
  FlowRight = Right;
  CurrentLevel = 0;
}

void IndentManagerBasic::AddRecord(TIndentList& List, int32_t Offset, int32_t Top, int32_t Bottom,
                                   int32_t Level) {
  auto* r = new IndentRec;
  r->IndentOffset = Offset;
  r->IndentTop = Top;
  r->IndentBottom = Bottom;
  r->IndentLevel = Level;
  List.Add(r);
}

int32_t IndentManagerBasic::LeftAt(int32_t Y) const {
  int32_t offset = 0;
  for (int i = 0; i < LeftRecords.Count(); ++i) {
    const IndentRec& r = *LeftRecords.Items(i);
    if (Covers(r, Y)) offset = std::max(offset, r.IndentOffset);
  }
  return AddY(offset, FlowLeft);
}

int32_t IndentManagerBasic::RightAt(int32_t Y) const {
  int32_t offset = 0;
  for (int i = 0; i < RightRecords.Count(); ++i) {
    const IndentRec& r = *RightRecords.Items(i);
    if (Covers(r, Y)) offset = std::min(offset, r.IndentOffset);
  }
  return AddY(offset, FlowRight);
}

void IndentManagerBasic::AddFloat(int32_t Y, int32_t Width, int32_t Height, int32_t Side) {
  Width = ClampPixels(Width);
  Height = ClampPixels(Height);
  Y = AddY(Y, 0);
  if (Side == fsFloatLeft)
    AddRecord(LeftRecords, AddY(LeftAt(Y) - FlowLeft, Width), Y, AddY(Y, Height), 0);
  else if (Side == fsFloatRight)
    AddRecord(RightRecords, AddY(RightAt(Y) - FlowRight, -Width), Y, AddY(Y, Height), 0);
}

int32_t IndentManagerBasic::FloatBottom() const {
  return std::max({0, LargestFloatBottom(LeftRecords), LargestFloatBottom(RightRecords)});
}

void IndentManagerBasic::GetClearPositions(int32_t& LeftPos, int32_t& RightPos) const {
  int32_t left = LargestFloatBottom(LeftRecords), right = LargestFloatBottom(RightRecords);
  LeftPos = left < 0 ? 0 : left + 1;
  RightPos = right < 0 ? 0 : right + 1;
}

int32_t IndentManagerBasic::BelowLeftFloats() const {
  int32_t levelOffset = 0;
  for (int i = 0; i < LeftRecords.Count(); ++i)
    if (LeftRecords.Items(i)->IndentLevel == CurrentLevel) levelOffset = LeftRecords.Items(i)->IndentOffset;
  int32_t bottom = 0;
  for (int i = 0; i < LeftRecords.Count(); ++i) {
    const IndentRec& r = *LeftRecords.Items(i);
    if (r.IndentOffset > levelOffset) bottom = std::max(bottom, r.IndentBottom);
  }
  return bottom + 1;
}

void IndentManagerBasic::SetListLevel(int32_t Y, int32_t Level) {
  Level = std::clamp(Level, 0, kMaxListLevel);
  if (Level > CurrentLevel) {
    for (int32_t level = CurrentLevel + 1; level <= Level; ++level)
      AddRecord(LeftRecords, AddY(LeftAt(Y) - FlowLeft, kListIndent), Y, kOpenIndentBottom, level);
  } else if (Level < CurrentLevel) {
    for (int i = 0; i < LeftRecords.Count(); ++i) {
      IndentRec& r = *LeftRecords.Items(i);
      if (r.IndentLevel > Level) {
        r.IndentLevel = 0;
        r.IndentBottom = Y - 1;
      }
    }
  }
  CurrentLevel = Level;
}

void IndentManager::AddImageFloat(int32_t Y, TFloatingImage* Image) {
  if (!Image || !Image->Floats()) return;
  int32_t w = AddY(ClampPixels(Image->BoxWidth), ClampPixels(Image->SideSpace));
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

}  // namespace hv
