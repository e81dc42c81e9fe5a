/*
 * Turns a colour written in a document into a TColor. The first ten characters, upper-cased, are
 * matched against sixteen names. Otherwise one "#" is removed from the string and the rest is read
 * as hexadecimal, with its outer bytes swapped.
 */
#include "htmlview/document/ColorValue.h"

#include <cstdint>
#include <string_view>

#include "platform/sys/Ansi.h"

namespace hv {

namespace {

struct TColorName {
  std::string_view Name;
  plat::TColor Value;
};

// The values hold red in the low byte, the same order the swap in ParseColorValue produces.
constexpr TColorName kColorNames[] = {
    {"BLACK", 0x000000},  {"SILVER", 0xC0C0C0}, {"MAROON", 0x000080}, {"RED", 0x0000FF},
    {"GREEN", 0x008000},  {"LIME", 0x00FF00},   {"OLIVE", 0x008080},  {"YELLOW", 0x00FFFF},
    {"NAVY", 0x800000},   {"BLUE", 0xFF0000},   {"PURPLE", 0x800080}, {"FUCHSIA", 0xFF00FF},
    {"TEAL", 0x808000},   {"AQUA", 0xFFFF00},   {"GRAY", 0x808080},   {"WHITE", 0xFFFFFF},
};

// Names are compared on their first ten characters only.
constexpr size_t kNameCompareLength = 10;

// Hexadecimal digits only, a 32-bit value at most.
bool ReadHex(std::string_view s, uint32_t& value) {
  if (s.empty()) return false;
  uint64_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return false;
    v = v * 16 + uint64_t(d);
    // Checked after each digit, so any value above 32 bits fails, however it is spelled.
    if (v > 0xFFFFFFFFull) return false;
  }
  value = uint32_t(v);
  return true;
}

}  // namespace

bool ParseColorValue(std::string& S, plat::TColor& Color) {
  if (S.empty()) return false;
  // Example: "white" becomes "WHITE" and matches.
  const std::string upper = plat::AnsiUpperCase(std::string_view(S).substr(0, kNameCompareLength));
  for (const TColorName& n : kColorNames)
    if (upper == n.Name) {
      Color = n.Value;
      return true;
    }
  // The first "#" is erased wherever it stands, and the erasure stays in the caller's S.
  if (size_t hash = S.find('#'); hash != std::string::npos) S.erase(hash, 1);
  uint32_t v;
  if (!ReadHex(S, v)) return false;
  // Red, green, blue as written become the colour's blue, green, red.
  Color = plat::TColor(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
  return true;
}

}  // namespace hv
