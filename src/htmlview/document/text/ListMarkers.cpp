/*
 * Turns an ordered item's number into its label and gives a bullet's colour by list level; the
 * section's marker drawing calls both. Letter and roman labels come from fixed ranges that stop at
 * their last entry, decimal labels are cut to kMaxMarkerLength, and the period is added only while
 * the label is still shorter than that.
 */
#include "htmlview/document/text/ListMarkers.h"

#include <array>
#include <string_view>

#include "htmlview/util/ViewDraw.h"

namespace hv {
namespace {

constexpr std::array<std::string_view, 20> kUpperRoman = {
    "I",  "II",  "III",  "IV",  "V",  "VI",  "VII",  "VIII",  "IX",  "X",
    "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX"};
constexpr std::array<std::string_view, 20> kLowerRoman = {
    "i",  "ii",  "iii",  "iv",  "v",  "vi",  "vii",  "viii",  "ix",  "x",
    "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii", "xix", "xx"};
constexpr int kLetters = 26;

// Red, navy and maroon for levels 0, 1 and 2, and again for 3, 4 and 5.
constexpr std::array<plat::TColor, 3> kLevelColors = {0x0000FF, 0x800000, 0x000080};

}  // namespace

std::string OrderedMarkerText(char NumberStyle, int32_t Number) {
  const bool lettered = NumberStyle == 'A' || NumberStyle == 'a';
  const bool roman = NumberStyle == 'I' || NumberStyle == 'i';
  std::string label;
  // Worked cases: 'a' with 30 gives offset 25, so "z."; 'I' with 25 gives entry 19, so "XX."; 'A'
  // with -3 falls through to decimal, "-3.".
  if (Number >= 1 && lettered) {
    const int offset = Number > kLetters ? kLetters - 1 : Number - 1;
    label.assign(1, char((NumberStyle == 'A' ? 'A' : 'a') + offset));
  } else if (Number >= 1 && roman) {
    const auto& table = NumberStyle == 'I' ? kUpperRoman : kLowerRoman;
    // Number is at least 1 here, so Number - 1 cannot go negative when turned into an index.
    const size_t entry = Number > int32_t(table.size()) ? table.size() - 1 : size_t(Number) - 1;
    label.assign(table[entry]);
  } else {
    // A long number loses its tail: 12345678 becomes "1234567", which fills the limit, so no
    // period follows.
    label = std::to_string(Number).substr(0, kMaxMarkerLength);
  }
  if (label.size() < size_t(kMaxMarkerLength)) label += '.';
  return label;
}

bool IsBulletLightBackground(plat::TColor DocumentBackground) {
  // Only the low 24 bits are compared with silver, so a value with bits set in the top byte still
  // matches.
  return DocumentBackground == plat::clBtnFace ||
         (uint32_t(DocumentBackground) & 0xFFFFFFu) == 0xC0C0C0u ||
         IsLightBackground(DocumentBackground);
}

plat::TColor BulletColor(int32_t Level) {
  // Level 4 takes index 4 % 3 = 1, the same colour as level 1.
  return kLevelColors[Level < 0 ? 0 : size_t(Level) % kLevelColors.size()];
}

}  // namespace hv
