#pragma once
// Colour arithmetic of the drawn controls: channels, rounding, lightening and darkening.
#include "platform/gfx/Types.h"

namespace ctl {

using plat::TColor;

// Red, green and blue bytes of a colour taken literally: a system colour is not resolved
// (clBtnFace splits into 15, 0, 0).
void SplitRGB(TColor color, int& r, int& g, int& b);

// Rounds to the nearest integer (ties to the even neighbour), then limits to 0..255.
int ClampByte(float value);

// The colour of three channel values, each through ClampByte; the high byte is 0.
TColor RealsToColor(float r, float g, float b);

// Adds Delta to every channel of the colour resolved to red, green and blue, limited to
// 0..255; a negative Delta darkens.
TColor LightenColor(TColor color, int delta);
TColor DarkenColor(TColor color, int delta);

}  // namespace ctl
