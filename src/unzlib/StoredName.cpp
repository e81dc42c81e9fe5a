#include "unzlib/StoredName.h"

#include <zlib.h>

namespace unz {
namespace {

constexpr std::uint16_t kUtf8Flag = 0x0800;
constexpr std::uint16_t kUnicodePathTag = 0x7075;

// The characters of the bytes 0x80..0xFF of code page 437.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Host systems of "version made by" whose tools write names in their DOS code page.
bool MadeOnDosOrWindows(std::uint16_t madeBy) {
  switch (madeBy >> 8) {
    case 0:   // MS-DOS and Windows FAT
    case 6:   // OS/2 HPFS
    case 11:  // Windows NTFS
    case 14:  // Windows VFAT
      return true;
    default:
      return false;
  }
}

std::uint32_t U16(const char* p) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

// The UTF-8 name of a Unicode path field that stands for `stored`; empty when there is none.
std::string_view UnicodePath(std::string_view stored, std::string_view extra) {
  for (std::size_t at = 0; at + 4 <= extra.size();) {
    const std::uint32_t tag = U16(extra.data() + at), len = U16(extra.data() + at + 2);
    if (len > extra.size() - at - 4) break;
    const std::string_view field = extra.substr(at + 4, len);
    at += 4 + len;
    if (tag != kUnicodePathTag || field.size() < 5 || field[0] != 1) continue;
    const std::uint32_t crc = U16(field.data() + 1) | U16(field.data() + 3) << 16;
    const auto nameCrc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size())));
    // A field whose checksum is another name's was left behind by a renaming tool.
    if (crc == nameCrc && IsUtf8(field.substr(5))) return field.substr(5);
  }
  return {};
}

}  // namespace

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
      continue;
    }
    const char16_t c = kCp437High[b - 0x80];
    if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    char32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      len = 2, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, c = b & 0x07;
    } else {
      return false;
    }
    if (len > text.size() - i) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cb = static_cast<unsigned char>(text[i + k]);
      if ((cb & 0xC0) != 0x80) return false;
      c = c << 6 | (cb & 0x3F);
    }
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::string HostEntryName(std::string_view stored, std::uint16_t flags, std::uint16_t madeBy, std::string_view extra) {
  const bool utf8 = IsUtf8(stored);
  if ((flags & kUtf8Flag) && utf8) return std::string(stored);
  if (const std::string_view unicode = UnicodePath(stored, extra); !unicode.empty()) return std::string(unicode);
  if (utf8 && !(flags & kUtf8Flag) && !MadeOnDosOrWindows(madeBy)) return std::string(stored);
  // What is left, a name marked as UTF-8 that is none among it, is read as
  // the DOS and Windows tools write names, so that it shows.
  return Cp437ToUtf8(stored);
}

}  // namespace unz
