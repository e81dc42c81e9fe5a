/*
 * Converts Windows-1252 text to UTF-8 and UTF-16 and back, and folds its case. Only bytes
 * 0x80..0x9F differ from their Unicode code points. ToUnicode and FromUnicode look those bytes up
 * in the 32-entry kHigh table and pass every other value through unchanged. The strict converters
 * fail on a character they cannot map, while the lossy ones write '?' in its place. Case folding
 * works byte by byte on the code page's letters, and the ASCII forms leave bytes above 0x7F
 * unchanged.
 */
#include "platform/sys/Ansi.h"

#include <cstdint>

namespace plat {
namespace {

// Unicode of the bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t ToUnicode(uint8_t b) {
  // Bytes below 0x80 and from 0xA0 up equal their code points; a hole in the table gives 0.
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
  return b;
}

int FromUnicode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  // A linear search in which zero entries are skipped, so a hole never matches. Code points
  // 0x80..0x9F themselves are not in the code page and give -1.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
  // Three bytes are enough for any value ToUnicode returns, the largest being U+2122. For example,
  // U+20AC becomes E2 82 AC.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}


// The character whose UTF-8 form begins at text[i], and the length of that
// form; a length of 0 when none begins there.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& c) {
  uint8_t b = static_cast<uint8_t>(text[i]);
  size_t len;
  if (b < 0x80) {
    c = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    c = b & 0x1F;
    len = 2;
  } else if ((b & 0xF0) == 0xE0) {
    c = b & 0x0F;
    len = 3;
  } else if ((b & 0xF8) == 0xF0) {
    c = b & 0x07;
    len = 4;
  } else {
    return 0;
  }
  // The whole sequence must lie inside text before any continuation byte is read.
  if (len > text.size() - i) return 0;
  for (size_t k = 1; k < len; ++k) {
    uint8_t cb = static_cast<uint8_t>(text[i + k]);
    if ((cb & 0xC0) != 0x80) return 0;
    c = (c << 6) | (cb & 0x3F);
  }
  // Overlong forms are not valid UTF-8.
  if ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && c < 0x10000)) return 0;
  return len;
}

// Windows-1252 of a UTF-8 text into `out`; where a character cannot be given,
// '?' when `mark`, else false at once.
bool Utf8ToCp1252Into(std::string_view text, bool mark, std::string& out) {
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    const size_t len = DecodeUtf8(text, i, c);
    const int v = len ? FromUnicode(c) : -1;
    if (v < 0 && !mark) return false;
    out += v < 0 ? '?' : static_cast<char>(v);
    // A byte that starts no valid sequence is consumed on its own, so a stray continuation byte
    // gives one '?' in lossy mode.
    i += len ? len : 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    char32_t c = ToUnicode(static_cast<uint8_t>(ch));
    // Only undefined bytes map to 0, so a real zero byte still passes through as U+0000.
    if (c == 0 && ch != 0) return std::nullopt;
    AppendUtf8(out, c);
  }
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view text) {
  std::string out;
  if (!Utf8ToCp1252Into(text, false, out)) return std::nullopt;
  return out;
}

std::string Utf8ToCp1252Lossy(std::string_view text) {
  std::string out;
  Utf8ToCp1252Into(text, true, out);
  return out;
}

std::u16string Cp1252ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char ch : text) {
    uint8_t b = static_cast<uint8_t>(ch);
    char32_t c = ToUnicode(b);
    // Undefined bytes keep their own value as the code unit.
    out += static_cast<char16_t>(c == 0 ? b : c);
  }
  return out;
}

std::string Utf16ToCp1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t u : text) {
    // Each unit is mapped on its own, so both halves of a surrogate pair become '?'.
    int v = FromUnicode(u);
    out += v < 0 ? '?' : static_cast<char>(v);
  }
  return out;
}

char AnsiUpperChar(char ch) {
  uint8_t b = static_cast<uint8_t>(ch);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // 0xE0..0xFE fold down by 32 to 0xC0..0xDE, skipping 0xF7; the four bytes in the switch fall
  // outside that pattern and are paired by hand.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // s caron
    case 0x9C: return static_cast<char>(0x8C);  // oe
    case 0x9E: return static_cast<char>(0x8E);  // z caron
    case 0xFF: return static_cast<char>(0x9F);  // y diaeresis
  }
  return ch;
}

char AnsiLowerChar(char ch) {
  uint8_t b = static_cast<uint8_t>(ch);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
  }
  return ch;
}

std::string AnsiUpperCase(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = AnsiUpperChar(c);
  return s;
}

std::string AnsiLowerCase(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = AnsiLowerChar(c);
  return s;
}

// Lengths must match first; the characters then compare through their upper case.
bool AnsiSameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  return true;
}

std::string UpperCase(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = AsciiUpperChar(c);
  return s;
}

std::string LowerCase(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = AsciiLowerChar(c);
  return s;
}

// Compares ASCII letters without regard to case by building two upper-cased copies; bytes above
// 0x7F must match exactly.
bool SameText(std::string_view a, std::string_view b) { return UpperCase(a) == UpperCase(b); }

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<uint8_t>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<uint8_t>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(b, e - b));
}

}  // namespace plat
