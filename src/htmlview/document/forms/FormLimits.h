#pragma once
// The ranges that the sizes a page gives its controls are clamped to before
// any of them is multiplied by a glyph size, so a hostile SIZE, ROWS, COLS
// or MAXLENGTH gives a large control, never an overflowing one.
#include <algorithm>
#include <cstdint>

namespace hv {

inline constexpr int32_t kMaxControlChars = 500;   // edit SIZE, text area COLS
inline constexpr int32_t kMaxControlRows = 200;    // text area ROWS, list box SIZE
inline constexpr int32_t kMaxFieldLength = 1000000;  // MAXLENGTH
// No control grows wider or taller than this many pixels.
inline constexpr int64_t kMaxControlPixels = 30000;

// The sunken frame around a list, memo or drop-down list lies outside the
// area whose size the page's numbers give: two pixels on each side.
inline constexpr int32_t kSunkenFrame = 4;

inline int32_t ClampChars(int64_t n) { return int32_t(std::clamp<int64_t>(n, 1, kMaxControlChars)); }
inline int32_t ClampRows(int64_t n) { return int32_t(std::clamp<int64_t>(n, 1, kMaxControlRows)); }
// Glyph size times a count plus a margin, within the pixel limit.
inline int32_t ControlPixels(int64_t Glyph, int64_t Count, int64_t Margin) {
  return int32_t(std::clamp<int64_t>(Glyph * Count + Margin, 0, kMaxControlPixels));
}

}  // namespace hv
