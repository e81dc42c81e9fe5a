#pragma once
// What the marker of a list item looks like: the label of an ordered item in
// its numbering style, and the colour of a bullet by its list level.
#include <cstdint>
#include <string>

#include "platform/gfx/Color.h"

namespace hv {

// The kind of list a text section belongs to (none for plain paragraphs).
enum TListKind : uint8_t { lkNone = 0, lkOrdered = 1, lkUnordered = 2, lkDefinition = 3 };

// Labels are at most this long, the period included.
constexpr int kMaxMarkerLength = 7;
// The gap between an ordered item's label and its text.
constexpr int32_t kMarkerGap = 5;

// The label of ordered item Number in NumberStyle: "A"/"a" letters, "I"/"i"
// roman numerals, anything else decimal, followed by a period that fits within
// the length limit. Numbers past the end of a letter or roman table show its
// last entry; numbers below 1, which no letter or numeral stands for, show
// their decimal form instead.
std::string OrderedMarkerText(char NumberStyle, int32_t Number);

// Whether bullets are drawn filled in their level's colour: a background of
// button face, white or silver, or the window colour while that is white.
bool IsBulletLightBackground(plat::TColor DocumentBackground);

// The fill and outline of a bullet at list Level on a light background. The
// three colours repeat every three levels; levels below 0 take level 0's.
plat::TColor BulletColor(int32_t Level);

}  // namespace hv
