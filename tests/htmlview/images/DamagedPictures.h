#pragma once
// Picture files whose headers promise more than the files hold: an
// uncompressed BMP shorter than its rows, RLE BMPs that end early or move
// over what they never paint, JPEGs that end inside or right before their
// scans (some closed with an end-of-image marker). Small files that would
// cost a great deal if they were decoded as they claim.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "JpegTestWriter.h"

namespace damaged {

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The headers of a BMP of W x H at Bits per pixel with Compression, a
// colour table of Entries (zeroed) and room for Data, followed by Data.
inline Bytes Bmp(int w, int h, int bits, uint32_t compression, size_t entries, const Bytes& data) {
  const size_t pixels = 14 + 40 + entries * 4;
  Bytes d(pixels);
  d[0] = 'B';
  d[1] = 'M';
  Put32(d, 2, uint32_t(pixels + data.size()));
  Put32(d, 10, uint32_t(pixels));
  Put32(d, 14, 40);
  Put32(d, 18, uint32_t(w));
  Put32(d, 22, uint32_t(h));
  d[26] = 1;
  d[28] = uint8_t(bits);
  Put32(d, 30, compression);
  Put32(d, 34, uint32_t(data.size()));
  Put32(d, 46, uint32_t(entries));
  d.insert(d.end(), data.begin(), data.end());
  return d;
}

// An 8-bit BMP of W x H (compression 0 or the RLE8 code 1) with a grey
// colour table, followed by Data as its pixel data.
inline Bytes Bmp8(int w, int h, uint32_t compression, const Bytes& data) {
  Bytes d = Bmp(w, h, 8, compression, 256, data);
  for (size_t i = 0; i < 256; ++i)
    for (size_t c = 0; c < 3; ++c) d[54 + 4 * i + c] = uint8_t(i);
  return d;
}

// The 1,278-byte file that claims 8000 x 8000 pixels: 200 bytes of rows.
inline Bytes HugeShortBmp() { return Bmp8(8000, 8000, 0, Bytes(200, 7)); }

// A grey JPEG of W x H made by libjpeg at its default quality.
inline Bytes Jpeg(int w, int h) {
  return jpegtest::MakeJpeg(w, h, 1, [](int x, int y) { return uint32_t((x * 7 + y * 13) & 0xFF); }, 75);
}

// Where the entropy-coded data of a JPEG begins (just behind its scan
// header); 0 when there is no scan.
inline size_t ScanDataStart(const Bytes& j) {
  for (size_t i = 2; i + 3 < j.size(); ++i)
    if (j[i] == 0xFF && j[i + 1] == 0xDA) return i + 2 + (size_t(j[i + 2]) << 8 | j[i + 3]);
  return 0;
}

// A 16 x 16 JPEG whose frame header claims W x H, cut right after its scan
// header: about 600 bytes that announce a picture of any size.
inline Bytes JpegCutAfterScanHeader(int w, int h) {
  Bytes j = Jpeg(16, 16);
  for (size_t i = 2; i + 8 < j.size(); ++i)
    if (j[i] == 0xFF && j[i + 1] == 0xC0) {
      j[i + 5] = uint8_t(h >> 8);
      j[i + 6] = uint8_t(h);
      j[i + 7] = uint8_t(w >> 8);
      j[i + 8] = uint8_t(w);
      break;
    }
  j.resize(ScanDataStart(j));
  return j;
}

// A real W x H JPEG cut halfway through its scan data.
inline Bytes JpegCutInItsScan(int w, int h) {
  Bytes j = Jpeg(w, h);
  const size_t scan = ScanDataStart(j);
  j.resize(scan + (j.size() - scan) / 2);
  return j;
}

// An RLE BMP (4 bits with compression 2, or 8 bits with compression 1) of
// W x H with a two-entry table (black, white), followed by Codes.
inline Bytes RleBmp(int bits, int w, int h, const Bytes& codes) {
  Bytes d = Bmp(w, h, bits, bits == 8 ? 1 : 2, 2, codes);
  for (size_t c = 0; c < 3; ++c) d[58 + c] = 255;
  return d;
}

// 120 bytes claiming 8192 x 8192: 28 runs of 255 pixels, then the
// end-of-picture code.
inline Bytes RleEndingEarly(int bits) {
  Bytes codes;
  for (int i = 0; i < 28; ++i) codes.insert(codes.end(), {255, 1});
  codes.insert(codes.end(), {0, 1});
  return RleBmp(bits, 8192, 8192, codes);
}

// Claims 8192 x 8192 and paints one run per 255 rows, moving up over the
// rest to past the top row.
inline Bytes RleOfMoves(int bits) {
  Bytes codes;
  for (int row = 0; row < 8192; row += 255) codes.insert(codes.end(), {8, 1, 0, 2, 0, 255});
  return RleBmp(bits, 8192, 8192, codes);
}

// W x H pixels of noise, as a grey JPEG (baseline or progressive) that only
// a few of its bytes can stand for.
inline Bytes NoiseJpeg(int w, int h, bool progressive) {
  return jpegtest::MakeJpeg(w, h, 1, [](int x, int y) { return uint32_t((x * 7919 + y * 104729) * 2654435761u >> 24); },
                            75, progressive);
}

// Cut halfway through its first scan's data and closed with an end-of-image
// marker, as a copy broken off early would be.
inline Bytes CutWithEndMarker(Bytes j) {
  const size_t scan = ScanDataStart(j);
  size_t end = scan;
  while (end + 1 < j.size() && !(j[end] == 0xFF && j[end + 1] != 0 && (j[end + 1] < 0xD0 || j[end + 1] > 0xD7))) ++end;
  j.resize(scan + (end - scan) / 2);
  j.insert(j.end(), {0xFF, 0xD9});
  return j;
}

// A 64 x 64 JPEG whose frame header claims 6400 x 6400, cut with an
// end-of-image marker.
inline Bytes JpegClaimingMoreCutWithEndMarker(bool progressive) {
  Bytes j = NoiseJpeg(64, 64, progressive);
  for (size_t i = 2; i + 8 < j.size(); ++i)
    if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2)) {
      j[i + 5] = 6400 >> 8;
      j[i + 6] = 6400 & 0xFF;
      j[i + 7] = 6400 >> 8;
      j[i + 8] = 6400 & 0xFF;
      break;
    }
  return CutWithEndMarker(j);
}

}  // namespace damaged
