#pragma once
// Answers, per Y inside a cell, where lines may start and end once list
// nesting and floating images are taken into account. Offsets are kept
// relative to the flow's edges so layout and drawing share one set of records.
#include <cstdint>
#include <vector>

#include "htmlview/document/IndentIndex.h"
#include "htmlview/util/FreeList.h"

namespace hv {

class TFloatingImage;

// Bottom of a list level that is still open.
inline constexpr int32_t kOpenIndentBottom = 9999999;
// How far each list level moves the flow in.
inline constexpr int32_t kListIndent = 35;

struct IndentRec {
  // Left record: where the flow may start, from the left edge. Right record:
  // where it must end, 0 or negative from the right edge.
  int32_t IndentOffset = 0;
  int32_t IndentTop = 0;     // first Y it applies to
  int32_t IndentBottom = 0;  // first Y it no longer applies to
  int32_t IndentLevel = 0;   // list level; 0 for floats and closed levels
};

// Held by value; a cell laid out again reuses the room of its last layout.
class TIndentList {
 public:
  int Count() const { return int(records_.size()); }
  const IndentRec* Items(int index) const { return &records_[Checked(index)]; }
  IndentRec* Items(int index) { return &records_[Checked(index)]; }
  int Add(const IndentRec& Record) {
    records_.push_back(Record);
    return Count() - 1;
  }
  void Clear() { records_.clear(); }

 private:
  size_t Checked(int index) const {
    CheckListIndex(index, Count());
    return size_t(index);
  }
  std::vector<IndentRec> records_;
};

enum TFloatSide : int32_t { fsFloatLeft = 1, fsFloatRight = 3 };

class IndentManagerBasic : public plat::TObject {
 public:
  IndentManagerBasic() = default;
  IndentManagerBasic(const IndentManagerBasic&) = delete;
  IndentManagerBasic& operator=(const IndentManagerBasic&) = delete;

  // Drops every record, float and open level: the manager is as new.
  void Reset();
  // New flow edges; the list level starts again at 0.
  void SetEdges(int32_t Left, int32_t Right);
  // A float of the given box at Y beside those already on its side; any
  // Side other than left or right adds nothing.
  void AddFloat(int32_t Y, int32_t Width, int32_t Height, int32_t Side);
  int32_t LeftAt(int32_t Y) const;
  int32_t RightAt(int32_t Y) const;
  // The same for all of a band of Y from Top to Bottom (exclusive): the
  // line or float that fills the band stays clear of every record in it.
  int32_t LeftIn(int32_t Top, int32_t Bottom) const;
  int32_t RightIn(int32_t Top, int32_t Bottom) const;
  // The first bottom of the floats and closed levels that reach into the
  // band, below which the flow may widen; kOpenIndentBottom when only open
  // levels (or nothing) narrow it.
  int32_t NextFloatBottom(int32_t Top, int32_t Bottom) const;
  // Lowest bottom of the floats and closed levels; 0 without any.
  int32_t FloatBottom() const;
  // First Y below the left and below the right floats (0 for a side without).
  void GetClearPositions(int32_t& LeftPos, int32_t& RightPos) const;
  // The Y where the left margin is back to the current level (below any floats).
  int32_t BelowLeftFloats() const;
  // Opens the levels up to Level at Y, or closes those above it.
  void SetListLevel(int32_t Y, int32_t Level);
  // The innermost open level moves its flow By further in, from here on
  // (what was laid out above keeps its place).
  void WidenLevel(int32_t By);
  // Every record By further down, as if the cell had been laid out that
  // much lower; open levels still reach to the end.
  void MoveDown(int32_t By);

  int32_t FlowWidth = 0;      // set by the cell before layout
  int32_t TextClipWidth = 0;  // set by the cell before drawing
  // Read them freely; they change only through the manager, which keeps an
  // index of them.
  TIndentList LeftRecords;
  TIndentList RightRecords;
  int32_t CurrentLevel = 0;
  int32_t FlowLeft = 0;
  int32_t FlowRight = 0;

 protected:
  void AddRecord(TIndentList& List, int32_t Offset, int32_t Top, int32_t Bottom, int32_t Level);
  // The top of the lowest float so far: a later float never stands above
  // it, so it cannot slip into a gap above an earlier float, and the search
  // for a place never walks back over the floats placed before.
  int32_t lowestFloatTop_ = 0;
  bool placedFloat_ = false;  // whether lowestFloatTop_ is the top of a float

 private:
  TIndentIndex leftIndex_, rightIndex_;
  // The open list levels, outermost first, by their place in LeftRecords.
  std::vector<int> openLevels_;
  // Lowest bottom of the floats and closed levels on each side, -1 without
  // any; the last such record on the left, by its place.
  int32_t leftFloatBottom_ = -1, rightFloatBottom_ = -1;
  int lastLeftFloat_ = -1;
};

class IndentManager : public IndentManagerBasic {
 public:
  // Places a floating image at Y and records where it stands (FloatLeft,
  // FloatTop); nil and images that do not float are ignored. A right image
  // wider than the room there starts at the left limit, as an over-wide
  // line does, so none of it lies left of the flow.
  void AddImageFloat(int32_t Y, TFloatingImage* Image);
  // The first Y from Y down, and not above an earlier float, where Image
  // fits beside the floats along all its height, or where no float narrows
  // the flow any more (an image wider than the whole flow stands at the
  // first Y free of floats).
  int32_t FloatFitY(int32_t Y, const TFloatingImage& Image) const;
};

}  // namespace hv
