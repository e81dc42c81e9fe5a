#include "htmlview/document/text/LineRec.h"

namespace hv {
namespace {

// The first line for which Past(line) holds; lines are in order, so halving
// finds it without walking the lines above.
template <typename Pred>
int FirstLine(const TLineList& Lines, Pred Past) {
  int lo = 0, hi = Lines.Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (Past(*Lines.Items(mid)))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

}  // namespace

int TLineList::LineAtY(int32_t Y) const {
  if (Y < 0) return -1;
  const int i = FirstLine(*this, [Y](const LineRec& l) { return int64_t(l.LineTop) + l.BandHeight() > Y; });
  return i < Count() ? i : -1;
}

int TLineList::LineHolding(int32_t P) const {
  if (P < 0) return -1;
  const int i = FirstLine(*this, [P](const LineRec& l) { return l.EndChar() > P; });
  return i < Count() ? i : -1;
}

LineRec* TLineList::NewLine() {
  if (size_t(laidOut_) < lines_.size())
    lines_[size_t(laidOut_)] = LineRec();
  else
    lines_.emplace_back();
  return &lines_[size_t(laidOut_++)];
}

}  // namespace hv
