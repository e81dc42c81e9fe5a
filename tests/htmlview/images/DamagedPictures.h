#pragma once
// Picture files whose headers promise more than the files hold: an
// uncompressed BMP shorter than its rows, an RLE BMP without its
// end-of-picture code, JPEGs that end inside or right before their scan.
// Small files that would cost a great deal if they were decoded as they claim.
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

// An 8-bit BMP of W x H (compression 0 or the RLE8 code 1) with a grey
// colour table, followed by Data as its pixel data.
inline Bytes Bmp8(int w, int h, uint32_t compression, const Bytes& data) {
  constexpr size_t kPixels = 14 + 40 + 256 * 4;
  Bytes d(kPixels);
  d[0] = 'B';
  d[1] = 'M';
  Put32(d, 2, uint32_t(kPixels + data.size()));
  Put32(d, 10, uint32_t(kPixels));
  Put32(d, 14, 40);
  Put32(d, 18, uint32_t(w));
  Put32(d, 22, uint32_t(h));
  d[26] = 1;
  d[28] = 8;
  Put32(d, 30, compression);
  Put32(d, 34, uint32_t(data.size()));
  for (size_t i = 0; i < 256; ++i)
    for (size_t c = 0; c < 3; ++c) d[54 + 4 * i + c] = uint8_t(i);
  d.insert(d.end(), data.begin(), data.end());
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

}  // namespace damaged
