#pragma once
// Small colour helpers used to derive shades for frames and gradients.
#include "platform/gfx/Types.h"

namespace ctl {

using plat::TColor;

// Splits the raw value into bytes; callers that need a real shade resolve system colours
// first (clBtnFace gives 15, 0, 0 here).
void SplitRGB(TColor color, int& r, int& g, int& b);

// Banker's rounding, then saturation, so channel sums never wrap.
int ClampByte(float value);

// Builds a plain RGB colour from channel values that may be out of range.
TColor RealsToColor(float r, float g, float b);

// Lighter (Delta > 0) or darker (Delta < 0) shade of a colour, system colours included;
// channels saturate instead of wrapping.
TColor LightenColor(TColor color, int delta);
TColor DarkenColor(TColor color, int delta);

}  // namespace ctl
