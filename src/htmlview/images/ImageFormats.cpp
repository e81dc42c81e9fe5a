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

uint32_t BigEndian32(plat::ByteReader& r) {
  auto p = r.Bytes(4);
  return p.empty() ? 0 : (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The GIF reader looks at no more than the header, a 256-entry table and one
// graphic control extension.
constexpr size_t kGifHead = 790;
// Formats are told apart by the first bytes of a file.
constexpr size_t kFormatHead = 11;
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
  if (!plat::ReadRegularFileHead(fileName, bytes, kFormatHead, kPngLimit)) return TImageFormat::None;
  return DetectImageFormat(bytes.data(), bytes.size());
}

bool ReadGif89TransparentColor(const uint8_t* data, size_t size, plat::TColor& color) {
  plat::ByteReader r(data, size < kGifHead ? size : kGifHead);
  auto head = r.Bytes(13);
  if (!r.Ok() || DetectImageFormat(head.data(), head.size()) != TImageFormat::Gif89) return false;
  const uint8_t flags = head[10];
  if (!(flags & 0x80)) return false;
  const size_t entries = size_t(2) << (flags & 7);
  // The table as the GIF reader holds it: 256 entries, black where the file
  // gives none, so an index beyond a small table names black.
  uint8_t table[3 * 256] = {};
  if (!r.Read(table, 3 * entries)) return false;
  auto ext = r.Bytes(7);
  if (!r.Ok() || ext[0] != 0x21 || ext[1] != 0xF9 || !(ext[3] & 1)) return false;
  const uint8_t* entry = table + 3 * size_t(ext[6]);
  color = plat::TColor(entry[0] | (entry[1] << 8) | (entry[2] << 16));
  return true;
}

bool ReadPngTransparentColor(const uint8_t* data, size_t size, plat::TColor& color) {
  plat::ByteReader r(data, size);
  auto signature = r.Bytes(8);
  if (!r.Ok() || DetectImageFormat(signature.data(), signature.size()) != TImageFormat::Png) return false;
  int colorType = -1;
  bool havePalette = false;
  plat::TColor first = 0;
  // Each chunk moves the reader forward by at least its 12 bytes of frame,
  // so a crafted length can end the walk but never turn it back.
  while (r.Remaining() >= 8) {
    const uint32_t length = BigEndian32(r);
    const std::string_view type(reinterpret_cast<const char*>(r.Bytes(4).data()), 4);
    if (type == "IHDR") {
      auto header = plat::ByteReader(r).Bytes(13);
      if (header.empty()) return false;
      colorType = header[9];
      if (colorType != 3) return false;
    } else if (type == "PLTE" && colorType == 3) {
      auto entry = plat::ByteReader(r).Bytes(3);
      if (entry.empty()) return false;
      first = plat::TColor(entry[0] | (entry[1] << 8) | (entry[2] << 16));
      havePalette = true;
    } else if (type == "tRNS" && colorType == 3) {
      auto alpha = plat::ByteReader(r).Bytes(1);
      if (alpha.empty()) return false;
      if (alpha[0] < 127 && havePalette) {
        color = first;
        return true;
      }
    } else if (type == "IEND" || type == "IDAT") {
      return false;
    }
    if (uint64_t(length) + 4 > r.Remaining() || !r.Skip(size_t(length) + 4)) return false;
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
  return plat::ReadRegularFileHead(fileName, bytes, kGifHead, kPngLimit) &&
         ReadGif89TransparentColor(bytes.data(), bytes.size(), color);
}

bool GetPngTransparentColor(std::string_view fileName, plat::TColor& color) {
  std::vector<uint8_t> bytes;
  return plat::ReadRegularFile(fileName, bytes, kPngLimit) && ReadPngTransparentColor(bytes.data(), bytes.size(), color);
}

}  // namespace hv
