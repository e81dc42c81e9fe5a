#pragma once
// The bounds of a list of indent records, kept in a tree by their place in
// the list, so that the questions a layout asks for every line look only at
// the records that can answer them. A long document gathers a record per
// list level and float; a walk over all of them for each line would make its
// layout grow with the square of its length.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hv {

class TIndentIndex {
 public:
  void Clear();
  // The record that was just added at the end of the list.
  void Append(int32_t Offset, int32_t Top, int32_t Bottom);
  // The record at Index changed its bottom.
  void SetBottom(size_t Index, int32_t Bottom);
  // The record at Index changed its offset.
  void SetOffset(size_t Index, int32_t Offset);
  size_t Count() const { return count_; }

  // A record meets the band of Y from Top to Bottom (exclusive) when some Y
  // of the band lies in its own range (IndentTop <= Y < IndentBottom).
  // The largest offset of the records that meet the band, or Floor when
  // none is larger.
  int32_t MaxOffsetIn(int32_t Top, int32_t Bottom, int32_t Floor) const;
  // The smallest such offset, or Ceiling when none is smaller.
  int32_t MinOffsetIn(int32_t Top, int32_t Bottom, int32_t Ceiling) const;
  // The largest bottom of the records whose offset is above Offset, or
  // Floor when none is larger.
  int32_t MaxBottomBeyond(int32_t Offset, int32_t Floor) const;
  // The smallest bottom of the records that meet the band, or Ceiling when
  // none is smaller.
  int32_t MinBottomIn(int32_t Top, int32_t Bottom, int32_t Ceiling) const;

 private:
  struct TNode {
    int32_t MinTop, MinBottom, MaxBottom, MinOffset, MaxOffset;
  };
  static TNode Empty();
  static TNode Join(const TNode& A, const TNode& B);
  void Grow();
  void Refresh(size_t Leaf);
  // What a walk looks for: the records that meet the band from Key to
  // KeyEnd, or else those whose offset is above Key; which bound of theirs
  // it reads and whether the largest or the smallest; and whether it tries
  // the later records first.
  struct TQuestion {
    bool Covering;
    int32_t Key, KeyEnd;
    int32_t TNode::*Bound;
    bool Largest;
    bool LaterFirst;
  };
  // The best bound asked for, or Start when none betters it.
  int32_t Answer(const TQuestion& Question, int32_t Start) const;
  void BestIn(size_t Node, const TQuestion& Question, int32_t& Best) const;

  // A complete binary tree in one array: node 1 is the root, the children of
  // node n are 2n and 2n + 1, the leaves start at capacity_.
  std::vector<TNode> nodes_;
  size_t capacity_ = 0;
  size_t count_ = 0;
};

}  // namespace hv
