#include "htmlview/document/text/LineRec.h"

#include <memory>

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
  LineRec* line;
  if (laidOut_ < Count()) {
    line = Items(laidOut_);
    *line = LineRec();
  } else {
    line = new LineRec();
    Add(line);
  }
  ++laidOut_;
  return line;
}

void TLineList::EndLayout() {
  while (Count() > laidOut_) {
    // Out of the list before it is freed, so nothing finds it half gone.
    std::unique_ptr<LineRec> last(Items(Count() - 1));
    Delete(Count() - 1);
  }
}

}  // namespace hv
