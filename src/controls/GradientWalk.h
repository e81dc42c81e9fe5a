#pragma once
// One colour stepper for all gradient shapes, so lines, ellipses and rectangles shade
// identically: each band advances the colour by a fixed amount towards the next stop.
#include <cstdint>

#include "platform/gfx/Types.h"

namespace ctl {

class TGradientWalk {
 public:
  // colors: Color1 .. Color5. colorCount must already lie in 1..4 and step and lineSize
  // be at least 1 (the painters correct them before they start).
  // Positions, steps and line sizes are 64-bit: a huge line size or rectangle must not
  // wrap a position around.
  TGradientWalk(const plat::TColor (&colors)[5], int colorCount, int64_t step, int64_t lineSize);

  // Colour of the current band (each channel rounded to single precision, ties to even).
  plat::TColor Color() const;
  // Moves past the band just painted: pos advances by the line size, a section boundary
  // switches to the next colour pair, and the running colour takes one increment.
  void Advance(int64_t& pos);

 private:
  void Split();

  const plat::TColor (&colors_)[5];
  int colorCount_;
  int64_t step_, lineSize_;
  int index_ = 0;
  int64_t next_ = 0;
  plat::TColor c1_ = 0, c2_ = 0;
  int r1_ = 0, g1_ = 0, b1_ = 0, r2_ = 0, g2_ = 0, b2_ = 0;
  long double r_ = 0, g_ = 0, b_ = 0;  // at least 40 significant bits, as the walk needs
};

// Section length of the line painter (extent div colour count), at least 1.
int64_t LineGradientStep(int64_t extent, int colorCount);
// Section length of the rectangle and ellipse painters: half of the larger side's share,
// at least 1.
int64_t RectGradientStep(int64_t width, int64_t height, int colorCount);
// The colour count the painters use: values outside 1..4 (which the type does not allow
// but a stored or assigned value can carry) count as 3 below and 4 above.
int EffectiveColorCount(int colorCount);

}  // namespace ctl
