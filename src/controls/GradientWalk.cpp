/*
 * Steps a colour band by band through pairs of Color1..Color5: each Advance adds the pair's
 * difference divided by the section length, times the line size, and at each section end moves the
 * pair one colour on.
 */
#include "controls/GradientWalk.h"

#include "controls/ColorMan.h"

namespace ctl {

TGradientWalk::TGradientWalk(const plat::TColor (&colors)[5], int colorCount, int64_t step,
                             int64_t lineSize)
    : colors_(colors), colorCount_(colorCount), step_(step), lineSize_(lineSize) {
  index_ = 0;
  c1_ = colors_[0];
  c2_ = colorCount_ <= 1 ? colors_[0] : colors_[1];
  next_ = step_;
  index_ = 1;
  Split();
  r_ = r1_;
  g_ = g1_;
  b_ = b1_;
}

void TGradientWalk::Split() {
  SplitRGB(c1_, r1_, g1_, b1_);
  SplitRGB(c2_, r2_, g2_, b2_);
}

plat::TColor TGradientWalk::Color() const { return RealsToColor(float(r_), float(g_), float(b_)); }

void TGradientWalk::Advance(int64_t& pos) {
  pos += lineSize_;
  if (pos >= next_) {
    next_ += step_;
    // index_ stops at colorCount, so colors_[colorCount] is the last stop read: a count of 4
    // reaches Color5, and after that both ends of the pair stay on it.
    if (index_ < colorCount_) ++index_;
    c1_ = c2_;
    c2_ = colors_[index_];
    Split();
  }
  // Deliberately accumulated without re-syncing at colour stops: the existing bars were
  // drawn this way and must keep their exact look.
  r_ += (long double)(r2_ - r1_) / step_ * lineSize_;
  g_ += (long double)(g2_ - g1_) / step_ * lineSize_;
  b_ += (long double)(b2_ - b1_) / step_ * lineSize_;
}

int64_t LineGradientStep(int64_t extent, int colorCount) {
  int64_t step = extent / colorCount;
  return step < 1 ? 1 : step;
}

int64_t RectGradientStep(int64_t width, int64_t height, int colorCount) {
  int64_t step = (width < height ? height / colorCount : width / colorCount) / 2;
  return step < 1 ? 1 : step;
}

int EffectiveColorCount(int colorCount) {
  if (colorCount < 1) return 3;
  if (colorCount > 4) return 4;
  return colorCount;
}

}  // namespace ctl
