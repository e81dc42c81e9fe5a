#pragma once
// The drawn scroll bar's arithmetic as cases worked out by hand, checked both against
// the arithmetic alone and against a bar that does it.

namespace ctl::scroll_cases {

// The installer's progress bar: 257 pixels, no buttons and a thumb 24 wide leave a
// track of 233 pixels over 0..100.
inline constexpr int kInstallerTrack = 233;

// Where the thumb stands along that track for a value.
struct ThumbCase {
  int position, offset;
};
// 233 / 100 x 50 is 116.5, rounded to the even neighbour.
inline constexpr ThumbCase kInstallerThumb[] = {{0, 0}, {25, 58}, {50, 116}, {75, 175}, {100, 233}};

// A value written: snapped toward zero to a multiple of smallChange, then kept in min..max.
struct SnapCase {
  int write, smallChange, min, max, position;
};
inline constexpr SnapCase kSnaps[] = {
    {17, 5, 0, 100, 15},
    {-3, 5, 0, 100, 0},  // toward zero
    {7, 5, 10, 100, 10},  // snapped to 5, below min
    {250, 1, 0, 100, 100},
    {250, 5, 0, 100, 100},
    {-7, 5, -20, 100, -5},
    {99, 10, 0, 95, 90},
    {42, 1, 0, 100, 42},
};

// A thumb offset along the installer's track turned back into a value over min..max,
// truncated and not limited to the range (a bar limits it when it takes it).
struct OffsetCase {
  int min, max, offset, position;
};
inline constexpr OffsetCase kInstallerOffsets[] = {
    {20, 120, 233, 120},
    {20, 120, 0, 20},
    {0, 100, 116, 49},   // 49.78 truncated
    {0, 100, -50, -21},  // before the track: below min
};

}  // namespace ctl::scroll_cases
