#include "htmlview/images/ImageFormats.h"

#include <cstring>
#include <vector>

#include "platform/base/ByteReader.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Streams.h"

namespace hv {

namespace {

bool Starts(const uint8_t* data, size_t size, const char* magic, size_t n) {
  return size >= n && std::memcmp(data, magic, n) == 0;
}

// Enough of the stream for the transparency readers, read from position 0
// with the position put back.
std::vector<uint8_t> Head(plat::TStream& stream, size_t limit) {
  int64_t old = stream.Position();
  std::vector<uint8_t> bytes(limit);
  stream.SetPosition(0);
  int64_t n = stream.Read(bytes.data(), int64_t(limit));
  stream.SetPosition(old);
  bytes.resize(n > 0 ? size_t(n) : 0);
  return bytes;
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The GIF reader looks at no more than the header, a 256-entry table and one
// graphic control extension.
constexpr size_t kGifHead = 790;
// A PNG's chunks are walked over the whole file.
constexpr size_t kPngLimit = size_t(64) << 20;

}  // namespace

TImageFormat DetectImageFormat(const uint8_t* data, size_t size) {
  if (Starts(data, size, "GIF8", 4)) return size >= 5 && data[4] == '9' ? TImageFormat::Gif89 : TImageFormat::Gif;
  if (Starts(data, size, "BM", 2)) return TImageFormat::Bmp;
  if (Starts(data, size, "\x89PNG", 4)) return TImageFormat::Png;
  if (Starts(data, size, "\xFF\xD8", 2)) return TImageFormat::Jpeg;
  return TImageFormat::None;
}

TImageFormat DetectFileFormat(std::string_view fileName) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadRegularFile(fileName, bytes, kPngLimit)) return TImageFormat::None;
  return DetectImageFormat(bytes.data(), bytes.size() < 11 ? bytes.size() : 11);
}

bool ReadGif89TransparentColor(const uint8_t* data, size_t size, plat::TColor& color) {
  if (DetectImageFormat(data, size) != TImageFormat::Gif89 || size < 13) return false;
  const uint8_t flags = data[10];
  if (!(flags & 0x80)) return false;
  const size_t entries = size_t(2) << (flags & 7);
  plat::ByteReader r(data, size < kGifHead ? size : kGifHead);
  r.Skip(13);
  auto table = r.Bytes(3 * entries);
  auto ext = r.Bytes(7);
  if (!r.Ok() || ext[0] != 0x21 || ext[1] != 0xF9 || !(ext[3] & 1)) return false;
  const size_t index = ext[6];
  color = plat::TColor(table[3 * index] | (table[3 * index + 1] << 8) | (table[3 * index + 2] << 16));
  return true;
}

bool ReadPngTransparentColor(const uint8_t* data, size_t size, plat::TColor& color) {
  if (DetectImageFormat(data, size < 8 ? size : 8) != TImageFormat::Png || size < 8) return false;
  int colorType = -1;
  bool havePalette = false;
  plat::TColor first = 0;
  // Each chunk moves the position forward by at least its 12 bytes of frame,
  // so a crafted length can end the walk but never turn it back.
  size_t pos = 8;
  while (size - pos >= 8) {
    const uint32_t length = BigEndian32(data + pos);
    const uint8_t* type = data + pos + 4;
    const uint8_t* body = type + 4;
    const size_t bodyRoom = size - pos - 8;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (bodyRoom < 13) return false;
      colorType = body[9];
      if (colorType != 3) return false;
    } else if (std::memcmp(type, "PLTE", 4) == 0 && colorType == 3) {
      if (bodyRoom < 3) return false;
      first = plat::TColor(body[0] | (body[1] << 8) | (body[2] << 16));
      havePalette = true;
    } else if (std::memcmp(type, "tRNS", 4) == 0 && colorType == 3) {
      if (bodyRoom < 1) return false;
      if (body[0] < 127 && havePalette) {
        color = first;
        return true;
      }
    } else if (std::memcmp(type, "IEND", 4) == 0 || std::memcmp(type, "IDAT", 4) == 0) {
      return false;
    }
    if (uint64_t(length) + 4 > bodyRoom) return false;
    pos += 8 + size_t(length) + 4;
  }
  return false;
}

bool ReadGif89TransparentColor(plat::TStream& stream, plat::TColor& color) {
  std::vector<uint8_t> head = Head(stream, kGifHead);
  return ReadGif89TransparentColor(head.data(), head.size(), color);
}

bool ReadPngTransparentColor(plat::TStream& stream, plat::TColor& color) {
  int64_t size = stream.Size();
  std::vector<uint8_t> all = Head(stream, size_t(size > 0 && uint64_t(size) < kPngLimit ? size : int64_t(kPngLimit)));
  return ReadPngTransparentColor(all.data(), all.size(), color);
}

bool GetGif89TransparentColor(std::string_view fileName, plat::TColor& color) {
  std::vector<uint8_t> bytes;
  return plat::ReadRegularFile(fileName, bytes, kPngLimit) && ReadGif89TransparentColor(bytes.data(), bytes.size(), color);
}

bool GetPngTransparentColor(std::string_view fileName, plat::TColor& color) {
  std::vector<uint8_t> bytes;
  return plat::ReadRegularFile(fileName, bytes, kPngLimit) && ReadPngTransparentColor(bytes.data(), bytes.size(), color);
}

}  // namespace hv
