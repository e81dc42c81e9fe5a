#pragma once
// Picture formats told apart by their first bytes, and the transparent colour
// that a GIF89a or a palette PNG file declares. Every reader here works on
// bytes in memory and never reads past them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/gfx/Color.h"

namespace plat {
class TStream;
}

namespace hv {

enum class TImageFormat : uint8_t { None = 0, Bmp = 1, Gif = 2, Gif89 = 3, Png = 4, Jpeg = 5 };

// Bytes beyond Size never match.
TImageFormat DetectImageFormat(const uint8_t* data, size_t size);
// From the file's first bytes; None when it cannot be read.
TImageFormat DetectFileFormat(std::string_view fileName);

// The table entry a graphic control extension right after the global colour
// table marks transparent.
bool ReadGif89TransparentColor(const uint8_t* data, size_t size, plat::TColor& color);
// The first palette entry of a palette PNG whose tRNS makes it mostly
// transparent. PNG pictures are recognised, never decoded.
bool ReadPngTransparentColor(const uint8_t* data, size_t size, plat::TColor& color);

// Stream forms: read from position 0, the position put back afterwards.
bool ReadGif89TransparentColor(plat::TStream& stream, plat::TColor& color);
bool ReadPngTransparentColor(plat::TStream& stream, plat::TColor& color);
// File forms: false for any file that cannot be read.
bool GetGif89TransparentColor(std::string_view fileName, plat::TColor& color);
bool GetPngTransparentColor(std::string_view fileName, plat::TColor& color);

}  // namespace hv
