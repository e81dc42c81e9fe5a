#include "htmlview/document/IndentIndex.h"

#include <algorithm>
#include <climits>

namespace hv {

TIndentIndex::TNode TIndentIndex::Empty() { return TNode{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}; }

TIndentIndex::TNode TIndentIndex::Join(const TNode& A, const TNode& B) {
  return TNode{std::min(A.MinTop, B.MinTop), std::min(A.MinBottom, B.MinBottom), std::max(A.MaxBottom, B.MaxBottom),
               std::min(A.MinOffset, B.MinOffset), std::max(A.MaxOffset, B.MaxOffset)};
}

void TIndentIndex::Clear() {
  nodes_.clear();
  capacity_ = 0;
  count_ = 0;
}

void TIndentIndex::Grow() {
  // Doubling keeps the rebuilding to a constant share of each record added.
  const size_t capacity = std::max<size_t>(16, capacity_ * 2);
  std::vector<TNode> nodes(2 * capacity, Empty());
  for (size_t i = 0; i < count_; ++i) nodes[capacity + i] = nodes_[capacity_ + i];
  for (size_t n = capacity - 1; n >= 1; --n) nodes[n] = Join(nodes[2 * n], nodes[2 * n + 1]);
  nodes_.swap(nodes);
  capacity_ = capacity;
}

void TIndentIndex::Refresh(size_t Leaf) {
  for (size_t n = (capacity_ + Leaf) / 2; n >= 1; n /= 2) nodes_[n] = Join(nodes_[2 * n], nodes_[2 * n + 1]);
}

void TIndentIndex::Append(int32_t Offset, int32_t Top, int32_t Bottom) {
  if (count_ == capacity_) Grow();
  nodes_[capacity_ + count_] = TNode{Top, Bottom, Bottom, Offset, Offset};
  Refresh(count_);
  ++count_;
}

void TIndentIndex::SetBottom(size_t Index, int32_t Bottom) {
  if (Index >= count_) return;
  nodes_[capacity_ + Index].MinBottom = Bottom;
  nodes_[capacity_ + Index].MaxBottom = Bottom;
  Refresh(Index);
}

// Each walk leaves out every part of the tree that holds no record able to
// better the answer found so far.
void TIndentIndex::MaxOffsetIn(size_t Node, int32_t Y, int32_t& Best) const {
  const TNode& d = nodes_[Node];
  if (d.MinTop > Y || d.MaxBottom <= Y || d.MaxOffset <= Best) return;
  if (Node >= capacity_) {
    Best = d.MaxOffset;
    return;
  }
  MaxOffsetIn(2 * Node + 1, Y, Best);
  MaxOffsetIn(2 * Node, Y, Best);
}

void TIndentIndex::MinOffsetIn(size_t Node, int32_t Y, int32_t& Best) const {
  const TNode& d = nodes_[Node];
  if (d.MinTop > Y || d.MaxBottom <= Y || d.MinOffset >= Best) return;
  if (Node >= capacity_) {
    Best = d.MinOffset;
    return;
  }
  MinOffsetIn(2 * Node + 1, Y, Best);
  MinOffsetIn(2 * Node, Y, Best);
}

void TIndentIndex::MaxBottomIn(size_t Node, int32_t Offset, int32_t& Best) const {
  const TNode& d = nodes_[Node];
  if (d.MaxOffset <= Offset || d.MaxBottom <= Best) return;
  if (Node >= capacity_) {
    Best = d.MaxBottom;
    return;
  }
  MaxBottomIn(2 * Node + 1, Offset, Best);
  MaxBottomIn(2 * Node, Offset, Best);
}

void TIndentIndex::MinBottomIn(size_t Node, int32_t Y, int32_t& Best) const {
  const TNode& d = nodes_[Node];
  if (d.MinTop > Y || d.MaxBottom <= Y || d.MinBottom >= Best) return;
  if (Node >= capacity_) {
    Best = d.MinBottom;
    return;
  }
  MinBottomIn(2 * Node, Y, Best);
  MinBottomIn(2 * Node + 1, Y, Best);
}

int32_t TIndentIndex::MaxOffsetAt(int32_t Y, int32_t Floor) const {
  if (count_ > 0) MaxOffsetIn(1, Y, Floor);
  return Floor;
}

int32_t TIndentIndex::MinOffsetAt(int32_t Y, int32_t Ceiling) const {
  if (count_ > 0) MinOffsetIn(1, Y, Ceiling);
  return Ceiling;
}

int32_t TIndentIndex::MaxBottomBeyond(int32_t Offset, int32_t Floor) const {
  if (count_ > 0) MaxBottomIn(1, Offset, Floor);
  return Floor;
}

int32_t TIndentIndex::MinBottomAt(int32_t Y, int32_t Ceiling) const {
  if (count_ > 0) MinBottomIn(1, Y, Ceiling);
  return Ceiling;
}

}  // namespace hv
