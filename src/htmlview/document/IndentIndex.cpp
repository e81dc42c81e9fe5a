/*
 * Keeps a segment tree over the indent records in list order. Each leaf holds one record's top,
 * bottom and offset, and each inner node holds the minima and maxima of its two children. Append,
 * SetBottom and SetOffset change a leaf and refresh its ancestors. The four queries share one
 * pruned walk, BestIn, which starts from the caller's floor or ceiling and descends only into
 * subtrees that can meet the question and better the answer. The array grows by doubling, and
 * capacity_ marks where the leaves begin.
 */
#include "htmlview/document/IndentIndex.h"

#include <algorithm>
#include <climits>

namespace hv {

// An empty node never matches a question: MinTop is maximal and MaxBottom minimal, so no band test
// passes, and MaxOffset INT32_MIN fails every offset test. It is also neutral under Join.
TIndentIndex::TNode TIndentIndex::Empty() { return TNode{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}; }

TIndentIndex::TNode TIndentIndex::Join(const TNode& A, const TNode& B) {
  return TNode{std::min(A.MinTop, B.MinTop), std::min(A.MinBottom, B.MinBottom), std::max(A.MaxBottom, B.MaxBottom),
               std::min(A.MinOffset, B.MinOffset), std::max(A.MaxOffset, B.MaxOffset)};
}

void TIndentIndex::Clear() {
  // The tree keeps its room for the next layout of the cell; only the
  // leaves in use need emptying, and their parents with them.
  if (count_ > 0) std::fill(nodes_.begin(), nodes_.end(), Empty());
  count_ = 0;
}

void TIndentIndex::Grow() {
  // Doubling keeps the rebuilding to a constant share of each record added.
  const size_t capacity = std::max<size_t>(16, capacity_ * 2);
  // Example: growing from 16 to 32 moves the leaves from indices 16 to 31 to indices 32 to 47,
  // then rebuilds nodes 31 down to 1 from their children.
  std::vector<TNode> nodes(2 * capacity, Empty());
  for (size_t i = 0; i < count_; ++i) nodes[capacity + i] = nodes_[capacity_ + i];
  for (size_t n = capacity - 1; n >= 1; --n) nodes[n] = Join(nodes[2 * n], nodes[2 * n + 1]);
  nodes_.swap(nodes);
  capacity_ = capacity;
}

void TIndentIndex::Refresh(size_t Leaf) {
  // Starts at the leaf's parent and stops after the root, node 1, when n / 2 reaches 0.
  for (size_t n = (capacity_ + Leaf) / 2; n >= 1; n /= 2) nodes_[n] = Join(nodes_[2 * n], nodes_[2 * n + 1]);
}

void TIndentIndex::Append(int32_t Offset, int32_t Top, int32_t Bottom) {
  if (count_ == capacity_) Grow();
  // A leaf holds its one bottom and offset as both minimum and maximum, so Join needs no special
  // case.
  nodes_[capacity_ + count_] = TNode{Top, Bottom, Bottom, Offset, Offset};
  Refresh(count_);
  ++count_;
}

void TIndentIndex::SetBottom(size_t Index, int32_t Bottom) {
  // An index past the records in use is ignored. Top never changes after Append.
  if (Index >= count_) return;
  nodes_[capacity_ + Index].MinBottom = Bottom;
  nodes_[capacity_ + Index].MaxBottom = Bottom;
  Refresh(Index);
}

void TIndentIndex::SetOffset(size_t Index, int32_t Offset) {
  if (Index >= count_) return;
  nodes_[capacity_ + Index].MinOffset = Offset;
  nodes_[capacity_ + Index].MaxOffset = Offset;
  Refresh(Index);
}

// The walk leaves out every part of the tree that holds no record asked
// about or none able to better the answer found so far.
void TIndentIndex::BestIn(size_t Node, const TQuestion& Question, int32_t& Best) const {
  const TNode& d = nodes_[Node];
  // An inner node's test is loose: MinTop and MaxBottom may come from different records, so it
  // only rules subtrees out. At a leaf it is the exact test IndentTop < Bottom and IndentBottom >
  // Top.
  const bool asked =
      Question.Covering ? d.MinTop < Question.KeyEnd && d.MaxBottom > Question.Key : d.MaxOffset > Question.Key;
  const int32_t bound = d.*Question.Bound;
  // A subtree whose bound cannot strictly beat Best is skipped.
  if (!asked || (Question.Largest ? bound <= Best : bound >= Best)) return;
  if (Node >= capacity_) {
    Best = bound;
    return;
  }
  // The order only changes how soon Best tightens, not the result. Offset questions try later
  // records first; MinBottomIn tries earlier ones first.
  const size_t first = Question.LaterFirst ? 2 * Node + 1 : 2 * Node;
  BestIn(first, Question, Best);
  BestIn(first ^ 1, Question, Best);
}

int32_t TIndentIndex::Answer(const TQuestion& Question, int32_t Start) const {
  // An empty index returns Start without touching the array, which may have no nodes before the
  // first Grow.
  if (count_ > 0) BestIn(1, Question, Start);
  return Start;
}

int32_t TIndentIndex::MaxOffsetIn(int32_t Top, int32_t Bottom, int32_t Floor) const {
  // Example: records (offset 30, Y 0 to 100) and (offset 50, Y 200 to 300). MaxOffsetIn(50, 60, 0)
  // gives 30 and MaxOffsetIn(250, 260, 0) gives 50. MaxOffsetIn(100, 200, 0) gives 0, because the
  // bottom of the first record and the end of the band are both exclusive.
  return Answer({.Covering = true, .Key = Top, .KeyEnd = Bottom, .Bound = &TNode::MaxOffset, .Largest = true,
                 .LaterFirst = true},
                Floor);
}

int32_t TIndentIndex::MinOffsetIn(int32_t Top, int32_t Bottom, int32_t Ceiling) const {
  return Answer({.Covering = true, .Key = Top, .KeyEnd = Bottom, .Bound = &TNode::MinOffset, .Largest = false,
                 .LaterFirst = true},
                Ceiling);
}

int32_t TIndentIndex::MaxBottomBeyond(int32_t Offset, int32_t Floor) const {
  // KeyEnd is not read here; only records with an offset strictly above Offset count.
  return Answer({.Covering = false, .Key = Offset, .KeyEnd = Offset, .Bound = &TNode::MaxBottom, .Largest = true,
                 .LaterFirst = true},
                Floor);
}

int32_t TIndentIndex::MinBottomIn(int32_t Top, int32_t Bottom, int32_t Ceiling) const {
  return Answer({.Covering = true, .Key = Top, .KeyEnd = Bottom, .Bound = &TNode::MinBottom, .Largest = false,
                 .LaterFirst = false},
                Ceiling);
}

}  // namespace hv
