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

namespace {

// The buffer the lines of a layout are written into, and whether a layout holds it.
struct TLineBuffer {
  std::vector<LineRec> Lines;
  bool Held = false;
};
TLineBuffer& ThreadBuffer() {
  thread_local TLineBuffer buffer;
  return buffer;
}
// Room kept between layouts; a larger buffer goes after use.
constexpr size_t kKeptBufferLines = size_t(1) << 14;

}  // namespace

TLineList::~TLineList() {
  if (building_ && building_ != &lines_) ThreadBuffer().Held = false;
}

void TLineList::BeginLayout() {
  TLineBuffer& buffer = ThreadBuffer();
  if (building_ == nullptr) {
    building_ = buffer.Held ? &lines_ : &buffer.Lines;
    if (building_ == &buffer.Lines) buffer.Held = true;
  }
  building_->clear();
}

void TLineList::EndLayout() {
  if (building_ == nullptr) return;
  if (building_ != &lines_) {
    TLineBuffer& buffer = ThreadBuffer();
    lines_.assign(buffer.Lines.begin(), buffer.Lines.end());
    if (buffer.Lines.capacity() > kKeptBufferLines) std::vector<LineRec>().swap(buffer.Lines);
    buffer.Held = false;
  }
  building_ = nullptr;
}

}  // namespace hv
