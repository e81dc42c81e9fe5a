// Device-independent bitmaps: layouts, copying in and out of bitmaps, drawing, and
// the BMP file format.
#include "platform/gfx/Dib.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/gfx/DcInternal.h"

namespace plat {

namespace {

// Filled in two steps: Layout sets the header fields and colour table, then LayoutFromInfo or
// ReadBmpLayout points data and size at the pixels. DibPixel and WalkRle only read it. height is
// always positive once Layout succeeds, and topDown keeps the sign. For up to 8 bits the table
// holds exactly 2^bits entries.
struct DibLayout {
  int width = 0, height = 0, bits = 0;
  bool topDown = false;
  DWORD compression = BI_RGB;
  // Red, green and blue masks, in that order; DibPixel shifts the first one's channel to bits
  // 16..23.
  uint32_t masks[3] = {0, 0, 0};
  std::vector<RGBQUAD> table;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t rowBytes = 0;
  int firstRow = 0;          // the first DIB row that data holds
  std::vector<uint8_t> rle;  // RLE pictures decoded into indexes, bottom row first
};

// The count of trailing zero bits, i.e. how far the field sits from bit 0: 0x03E0 gives 5; an
// empty mask gives 0.
int MaskShift(uint32_t m) {
  if (!m) return 0;
  int s = 0;
  while (!(m & 1)) m >>= 1, ++s;
  return s;
}
// Scales the masked field to 0..255 with rounding. For mask 0x7C00 (max 31), a field of 16 gives
// (16*255+15)/31 = 132 and 31 gives 255. An empty mask yields 0 rather than dividing by zero.
uint32_t MaskChannel(uint32_t v, uint32_t m) {
  if (!m) return 0;
  int s = MaskShift(m);
  uint32_t max = m >> s;
  return uint32_t((uint64_t((v & m) >> s) * 255 + max / 2) / max);
}

// How the codes of an RLE picture end.
enum class RleEnd {
  Complete,  // the end-of-picture code once the last row has begun, or a move past the last row
  Early,     // the end-of-picture code before the last row
  Cut,       // the data ends first
};

// Walks the codes of an RLE picture, handing each pixel to Put with its
// place; stops at the end-of-picture code, past the last row, or where the
// data ends. Every code is read through the bounds-checked reader.
template <typename TPut>
RleEnd WalkRle(const DibLayout& d, TPut Put) {
  const size_t h = size_t(d.height);
  const bool rle8 = d.compression == BI_RLE8;
  size_t x = 0, y = 0;
  ByteReader codes(d.data, d.size);
  // Each code is two bytes: a count n and a value c. A zero count turns c into an escape.
  while (y < h) {
    const uint8_t n = codes.U8(), c = codes.U8();
    if (!codes.Ok()) return RleEnd::Cut;
    // Encoded run: n copies of c for RLE8, or c's high and low nibbles alternating for RLE4. x is
    // capped at width so a long run stops advancing past the row; DecodeRle drops the x == width
    // pixel.
    if (n > 0) {
      for (int k = 0; k < n && x < size_t(d.width) + 1; ++k, ++x)
        Put(x, y, rle8 ? c : uint8_t((k & 1) ? (c & 15) : (c >> 4)));
    } else if (c == 0) {
      // End of line: back to column 0 of the next row, in bottom-up order.
      x = 0, ++y;
    } else if (c == 1) {
      // End of picture. With h = 4, it is Complete when it comes at row 3 and Early at row 2 or
      // before.
      return y + 1 >= h ? RleEnd::Complete : RleEnd::Early;
    } else if (c == 2) {
      // A move right and up; a move that lands at or past row h ends the loop, which then returns
      // Complete.
      const uint8_t dx = codes.U8(), dy = codes.U8();
      if (!codes.Ok()) return RleEnd::Cut;
      x += dx, y += dy;
    } else {
      // Absolute run of c pixels. RLE4 packs two per byte, so 5 pixels take 3 bytes.
      const size_t bytes = rle8 ? c : (size_t(c) + 1) / 2;
      std::span<const uint8_t> run = codes.Bytes(bytes);
      if (!codes.Ok()) return RleEnd::Cut;
      for (size_t k = 0; k < c; ++k, ++x) Put(x, y, rle8 ? run[k] : uint8_t((k & 1) ? (run[k / 2] & 15) : (run[k / 2] >> 4)));
      // Absolute runs are padded to 16 bits; the padding may be missing at the very end.
      if (bytes & 1) codes.Skip(std::min<size_t>(1, codes.Remaining()));
    }
  }
  return RleEnd::Complete;
}

// The most pixels the codes of an RLE picture can paint per byte: a run of
// 255 in two bytes. Moves and line ends paint none.
constexpr uint64_t kRlePixelsPerByte = 128;

// Expands the codes into a zero-filled width × height index grid stored bottom row first, the
// order DibPixel indexes with dibRow. Pixels skipped by moves or an early end stay index 0. Layout
// has already capped width × height at Surface::kMaxPixels.
void DecodeRle(DibLayout& d) {
  const size_t w = size_t(d.width), h = size_t(d.height);
  d.rle.assign(w * h, 0);
  WalkRle(d, [&](size_t x, size_t y, uint8_t v) {
    if (x < w && y < h) d.rle[y * w + x] = v;
  });
}

// 1 bit: monochrome; 4 bits: the VGA colours; otherwise the colours an 8-bit Surface starts with,
// read from an empty surface made only for that.
std::vector<RGBQUAD> DefaultTable(int bits) {
  if (bits == 1) return MonochromeColors();
  if (bits == 4) return VgaColors();
  Surface tmp(0, 0, 8);
  return tmp.Colors();
}

// Checks a header and finds the colour table; false with a reason when unusable.
bool Layout(const BITMAPINFOHEADER& h, const uint8_t* table, size_t tableBytes, size_t quadSize, UINT usage,
            const DeviceContext* dc, DibLayout& d, std::string& err) {
  d.width = h.biWidth;
  d.topDown = h.biHeight < 0;
  // Computed in 64 bits so negating a negative biHeight cannot overflow int.
  int64_t hh = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
  d.bits = h.biBitCount;
  d.compression = h.biCompression;
  if (h.biWidth < 0 || hh > Surface::kMaxSide || h.biWidth > Surface::kMaxSide) {
    err = "Bitmap size out of range";
    return false;
  }
  d.height = int(hh);
  // Too many pixels throws EOutOfResources instead of returning false. SetDIBits, CreateDIBSection
  // and DrawDib catch it; DecodeBmp lets it through.
  if (int64_t(d.width) * d.height > Surface::kMaxPixels)
    throw EOutOfResources("Bitmap of " + std::to_string(d.width) + " x " + std::to_string(d.height) +
                          " pixels is too large");
  switch (d.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: err = "Unsupported bit count " + std::to_string(d.bits); return false;
  }
  bool rle = d.compression == BI_RLE8 || d.compression == BI_RLE4;
  // RLE8 needs 8 bits and RLE4 4 bits, bitfields need 16 or 32, codes past BI_BITFIELDS are
  // refused, and RLE pictures must be bottom-up.
  if ((d.compression == BI_RLE8 && d.bits != 8) || (d.compression == BI_RLE4 && d.bits != 4) ||
      (d.compression == BI_BITFIELDS && d.bits != 16 && d.bits != 32) || d.compression > BI_BITFIELDS ||
      (rle && d.topDown)) {
    err = "Unsupported compression";
    return false;
  }
  d.rowBytes = size_t(DibRowBytes(d.width, d.bits));
  if (d.bits <= 8) {
    // Entry count: biClrUsed capped at 2^bits (0 means 2^bits), then cut to what the table bytes
    // hold. Those bytes are 2 per entry for DIB_PAL_COLORS and quadSize otherwise; 40 bytes of
    // 4-byte quads allow 10 entries.
    size_t n = h.biClrUsed ? std::min<size_t>(h.biClrUsed, size_t(1) << d.bits) : size_t(1) << d.bits;
    size_t have = quadSize ? tableBytes / (usage == DIB_PAL_COLORS ? 2 : quadSize) : 0;
    n = std::min(n, have);
    HPALETTE pal = dc ? dc->st.palette : nullptr;
    ByteReader entries(table, tableBytes);
    for (size_t i = 0; i < n; ++i) {
      if (usage == DIB_PAL_COLORS) {
        size_t idx = entries.U16();
        // A palette index resolved through the context's selected palette; no palette or an index
        // past its end gives black.
        PALETTEENTRY e = pal && idx < pal->entries.size() ? pal->entries[idx] : PALETTEENTRY{};
        d.table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
      } else {
        std::span<const uint8_t> q = entries.Bytes(quadSize);
        if (q.size() < 3) break;
        d.table.push_back(RGBQUAD{q[0], q[1], q[2], 0});
      }
    }
    // With no readable entries the standard table is used. Resizing then pads with black or cuts
    // to 2^bits, so every index the pixel data can hold has an entry.
    if (d.table.empty()) d.table = DefaultTable(d.bits);
    d.table.resize(size_t(1) << d.bits);
  } else if (d.compression == BI_BITFIELDS) {
    // The three 32-bit masks need 12 bytes.
    if (tableBytes < 12) {
      err = "Missing colour masks";
      return false;
    }
    ByteReader masks(table, tableBytes);
    for (uint32_t& mask : d.masks) mask = masks.U32();
  } else if (d.bits == 16) {
    // The 16-bit default is 5-5-5, with bit 15 unused.
    d.masks[0] = 0x7C00, d.masks[1] = 0x03E0, d.masks[2] = 0x001F;
  } else if (d.bits == 32) {
    d.masks[0] = 0xFF0000, d.masks[1] = 0xFF00, d.masks[2] = 0xFF;
  }
  return true;
}

// Reads the stored value of a pixel: an index for up to 8 bits, else 0x00RRGGBB.
uint32_t DibPixel(const DibLayout& d, int x, int dibRow) {
  // A decoded RLE picture is read from its index grid, whatever firstRow holds.
  if (!d.rle.empty()) return d.rle[size_t(dibRow) * size_t(d.width) + size_t(x)];
  // Rows before the band the data starts at read as 0.
  if (dibRow < d.firstRow) return 0;
  size_t off = size_t(dibRow - d.firstRow) * d.rowBytes;
  // Rows the data does not reach (a cut-off file) read as zero.
  if (off >= d.size) return 0;
  ByteReader row(d.data + off, d.size - off);
  switch (d.bits) {
    // Most significant bit first: x = 10 reads byte 1 at shift 5. Skip fails past the data, which
    // gives 0.
    case 1: return row.Skip(size_t(x >> 3)) ? (row.U8() >> (7 - (x & 7))) & 1 : 0;
    // The high nibble holds the even column.
    case 4: return row.Skip(size_t(x >> 1)) ? (row.U8() >> ((x & 1) ? 0 : 4)) & 15 : 0;
    case 8: return row.Skip(size_t(x)) ? row.U8() : 0;
    // A little-endian word whose three fields are scaled through MaskChannel into 0x00RRGGBB.
    case 16: {
      row.Skip(size_t(2 * x));
      uint32_t v = row.U16();
      if (!row.Ok()) return 0;
      return MaskChannel(v, d.masks[0]) << 16 | MaskChannel(v, d.masks[1]) << 8 | MaskChannel(v, d.masks[2]);
    }
    case 24: {
      row.Skip(size_t(3 * x));
      std::span<const uint8_t> p = row.Bytes(3);
      // The file stores blue, green, red; blue becomes the low byte, giving 0x00RRGGBB.
      return p.empty() ? 0 : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    default: {
      row.Skip(size_t(4 * x));
      uint32_t v = row.U32();
      if (!row.Ok()) return 0;
      if (d.compression != BI_BITFIELDS) return v & 0xFFFFFF;
      return MaskChannel(v, d.masks[0]) << 16 | MaskChannel(v, d.masks[1]) << 8 | MaskChannel(v, d.masks[2]);
    }
  }
}

// Builds a surface at the DIB's own depth and table, decoding RLE first.
std::unique_ptr<Surface> ToSurface(DibLayout& d) {
  if (d.compression == BI_RLE8 || d.compression == BI_RLE4) DecodeRle(d);
  auto s = std::make_unique<Surface>(d.width, d.height, d.bits);
  if (d.bits <= 8) s->SetColors(d.table);
  for (int y = 0; y < d.height; ++y) {
    // Surface row 0 is the top, so with a bottom-up height of 3 it reads DIB row 2.
    int dibRow = d.topDown ? y : d.height - 1 - y;
    if (s->Indexed()) {
      uint8_t* row = s->Row8(y);
      for (int x = 0; x < d.width; ++x) row[x] = uint8_t(DibPixel(d, x, dibRow));
    } else {
      uint32_t* row = s->Row32(y);
      for (int x = 0; x < d.width; ++x) row[x] = DibPixel(d, x, dibRow);
    }
  }
  return s;
}

// For RLE this is the code length as the header states it; otherwise padded rows × height, or 0
// for an out-of-range size. Every read is bounded by this value.
size_t ImageBytes(const BITMAPINFOHEADER& h) {
  if ((h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4)) return h.biSizeImage;
  int64_t hh = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
  if (h.biWidth < 0 || h.biWidth > Surface::kMaxSide || hh > Surface::kMaxSide) return 0;
  return size_t(DibRowBytes(h.biWidth, h.biBitCount)) * size_t(hh);
}

bool LayoutFromInfo(const BITMAPINFO* info, const void* bits, UINT usage, const DeviceContext* dc, DibLayout& d) {
  // Headers shorter than the 40-byte info header are refused.
  if (!info || !bits || info->bmiHeader.biSize < 40) return false;
  std::string err;
  // The table is read from bmiColors, with the declared size of that array as its byte count.
  if (!Layout(info->bmiHeader, reinterpret_cast<const uint8_t*>(info->bmiColors), sizeof info->bmiColors, 4, usage, dc,
              d, err))
    return false;
  d.data = static_cast<const uint8_t*>(bits);
  d.size = ImageBytes(info->bmiHeader);
  return true;
}

// Writes one surface row into a DIB row of the given depth and table.
void PackRow(const Surface& s, int y, int bits, const std::vector<RGBQUAD>& table, bool sameTable, uint8_t* out,
             int width) {
  // A scratch surface that exists only so NearestIndex can search the target table.
  Surface lookup(0, 0, bits <= 8 ? bits : 32);
  if (bits <= 8) lookup.SetColors(table);
  // Pixels are ORed in, so the row and its padding start at zero. Columns past the surface width
  // stay zero.
  std::memset(out, 0, size_t(DibRowBytes(width, bits)));
  int n = std::min(width, s.Width());
  for (int x = 0; x < n; ++x) {
    // With the same table an index is copied as stored; otherwise the pixel's RGB is mapped to the
    // output format.
    uint32_t v = (sameTable && bits <= 8) ? s.RawPixel(x, y) : s.PixelRGB(x, y);
    switch (bits) {
      case 1:
        if (!sameTable) v = uint32_t(lookup.NearestIndex(v));
        out[x >> 3] = uint8_t(out[x >> 3] | ((v & 1) << (7 - (x & 7))));
        break;
      case 4:
        if (!sameTable) v = uint32_t(lookup.NearestIndex(v));
        out[x >> 1] = uint8_t(out[x >> 1] | ((v & 15) << ((x & 1) ? 0 : 4)));
        break;
      case 8:
        if (!sameTable) v = uint32_t(lookup.NearestIndex(v));
        out[x] = uint8_t(v);
        break;
      case 16: {
        // Keeps the top 5 bits of each channel: 0xFF8040 gives r=31, g=16, b=8, so the word is
        // 0x7E08, stored low byte first.
        uint32_t r = (v >> 19) & 31, g = (v >> 11) & 31, b = (v >> 3) & 31;
        uint16_t w = uint16_t(r << 10 | g << 5 | b);
        out[2 * x] = uint8_t(w), out[2 * x + 1] = uint8_t(w >> 8);
        break;
      }
      // Blue first, as DibPixel reads it.
      case 24: out[3 * x] = uint8_t(v), out[3 * x + 1] = uint8_t(v >> 8), out[3 * x + 2] = uint8_t(v >> 16); break;
      default:
        out[4 * x] = uint8_t(v), out[4 * x + 1] = uint8_t(v >> 8), out[4 * x + 2] = uint8_t(v >> 16), out[4 * x + 3] = 0;
        break;
    }
  }
}

}  // namespace

// Rows are padded to whole 32-bit words: width 10 at 4 bits gives (40+31)/32 = 2 words, or 8
// bytes. A non-positive width or depth gives 0.
int DibRowBytes(int Width, int BitCount) {
  if (Width <= 0 || BitCount <= 0) return 0;
  return int(((int64_t(Width) * BitCount + 31) / 32) * 4);
}

int GetDIBits(HDC Dc, HBITMAP Bitmap, UINT StartScan, UINT Lines, void* Bits, BITMAPINFO* Info, UINT Usage) {
  if (!Bitmap || !Bitmap->surface || !Info) return 0;
  const Surface& s = *Bitmap->surface;
  BITMAPINFOHEADER& h = Info->bmiHeader;
  const DeviceContext* dc = ValidDC(Dc) ? Dc : nullptr;
  // Query mode: with no Bits and biBitCount 0, the header is filled with the bitmap's own format
  // and the height is returned.
  if (!Bits && h.biBitCount == 0) {
    h.biSize = 40;
    h.biWidth = s.Width();
    h.biHeight = s.Height();
    h.biPlanes = 1;
    h.biBitCount = WORD(s.BitsPerPixel());
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(DibRowBytes(s.Width(), s.BitsPerPixel()) * s.Height());
    h.biClrUsed = 0;
    return s.Height();
  }
  int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  // The colour table: the bitmap's own at its depth, else the selected palette, else a standard one.
  std::vector<RGBQUAD> table;
  bool same = false;
  // The table is chosen in this order: the bitmap's own table at the same depth (indexes then
  // copied raw), a non-default selected palette for 8 bits, or the standard table.
  if (bits <= 8) {
    if (s.Indexed() && s.BitsPerPixel() == bits) {
      table = s.Colors();
      same = true;
    } else if (bits == 8 && dc && dc->st.palette && dc->st.palette != DefaultPalette()) {
      for (auto& e : dc->st.palette->entries) table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    } else {
      table = DefaultTable(bits);
    }
    table.resize(size_t(1) << bits);
    for (size_t i = 0; i < table.size(); ++i) {
      // DIB_PAL_COLORS fills bmiColors with 16-bit identity indexes 0..2^bits-1 instead of
      // colours.
      if (Usage == DIB_PAL_COLORS)
        reinterpret_cast<uint16_t*>(Info->bmiColors)[i] = uint16_t(i);
      else
        Info->bmiColors[i] = table[i];
    }
  }
  // Computed from the caller's width and height, not the bitmap's.
  h.biSizeImage = DWORD(DibRowBytes(h.biWidth, bits)) * DWORD(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  // Without Bits only the header and table are filled.
  if (!Bits) return s.Height();
  if (h.biWidth <= 0 || h.biCompression != BI_RGB) return 0;
  int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  height = std::min(height, s.Height());
  if (StartScan >= UINT(height)) return 0;
  UINT last = std::min<UINT>(UINT(height), StartScan + std::min<UINT>(Lines, UINT(height)));
  size_t rowBytes = size_t(DibRowBytes(h.biWidth, bits));
  auto* out = static_cast<uint8_t*>(Bits);
  for (UINT k = StartScan; k < last; ++k) {
    // Bottom-up output counts from the bottom: scan 0 is the bitmap's last row. Each scan goes to
    // row k - StartScan of Bits.
    int y = h.biHeight < 0 ? int(k) : s.Height() - 1 - int(k);
    PackRow(s, y, bits, table, same, out + size_t(k - StartScan) * rowBytes, h.biWidth);
  }
  return int(last - StartScan);
}

int SetDIBits(HDC Dc, HBITMAP Bitmap, UINT StartScan, UINT Lines, const void* Bits, const BITMAPINFO* Info, UINT Usage) {
  if (!Bitmap || !Bitmap->surface) return 0;
  DibLayout d;
  // A DIB too large to lay out counts as a failure.
  try {
    if (!LayoutFromInfo(Info, Bits, Usage, ValidDC(Dc) ? Dc : nullptr, d)) return 0;
  } catch (const EOutOfResources&) {
    return 0;
  }
  if (d.compression == BI_RLE8 || d.compression == BI_RLE4) DecodeRle(d);
  Surface& s = *Bitmap->surface;
  // When depth and table match exactly, indexes are copied without conversion.
  bool same = d.bits <= 8 && s.Indexed() && s.BitsPerPixel() == d.bits && s.Colors() == d.table;
  // Lines are counted in the DIB's own order; the pointer addresses its first line.
  if (d.rle.empty()) d.firstRow = int(StartScan);
  // Lines past the DIB's height are ignored.
  UINT last = std::min<UINT>(UINT(d.height), StartScan + Lines);
  // A table picture maps each of its entries to the target once, not each
  // pixel: finding the nearest colour of an indexed target is a search.
  std::vector<uint32_t> entryRaw;
  if (d.bits <= 8 && !same) {
    entryRaw.resize(d.table.size());
    for (size_t i = 0; i < d.table.size(); ++i) {
      const RGBQUAD& q = d.table[i];
      entryRaw[i] = s.ToRaw(uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue);
    }
  }
  int n = 0;
  for (UINT k = StartScan; k < last; ++k, ++n) {
    int y = d.topDown ? int(k) : d.height - 1 - int(k);
    if (y >= s.Height()) continue;
    for (int x = 0; x < std::min(d.width, s.Width()); ++x) {
      uint32_t v = DibPixel(d, x, int(k));
      if (same)
        s.SetRawPixel(x, y, v);
      else if (d.bits <= 8)
        s.SetRawPixel(x, y, v < entryRaw.size() ? entryRaw[v] : s.ToRaw(0));
      else
        s.SetRawPixel(x, y, s.ToRaw(v));
    }
  }
  return n;
}

// The bitmap has Dc's compatible depth, not the DIB's. With CBM_INIT its pixels are converted from
// Bits at full height.
HBITMAP CreateDIBitmap(HDC Dc, const BITMAPINFOHEADER* Header, DWORD Init, const void* Bits, const BITMAPINFO* Info,
                       UINT Usage) {
  if (!Header) return nullptr;
  int h = Header->biHeight < 0 ? -Header->biHeight : Header->biHeight;
  HBITMAP b = CreateCompatibleBitmap(Dc, Header->biWidth, h);
  if (b && (Init & CBM_INIT) && Bits && Info) SetDIBits(Dc, b, 0, UINT(h), Bits, Info, Usage);
  return b;
}

// Unlike CreateDIBitmap, the surface keeps the DIB's own depth and table. BitsOut points at the
// surface's row 0, and stays null for an empty size or on failure.
HBITMAP CreateDIBSection(HDC Dc, const BITMAPINFO* Info, UINT Usage, void** BitsOut) {
  if (BitsOut) *BitsOut = nullptr;
  if (!Info) return nullptr;
  DibLayout d;
  std::string err;
  try {
    if (!Layout(Info->bmiHeader, reinterpret_cast<const uint8_t*>(Info->bmiColors), sizeof Info->bmiColors, 4, Usage,
                ValidDC(Dc) ? Dc : nullptr, d, err))
      return nullptr;
    auto s = std::make_unique<Surface>(d.width, d.height, d.bits);
    if (d.bits <= 8) s->SetColors(d.table);
    auto* b = new GdiBitmap(std::move(s));
    b->dib = true;
    if (BitsOut && b->surface->Width() > 0 && b->surface->Height() > 0) *BitsOut = b->surface->Row(0);
    return b;
  } catch (const EOutOfResources&) {
    return nullptr;
  }
}

namespace {
// Shared by StretchDIBits and SetDIBitsToDevice: decodes the DIB into a temporary surface, then
// blits it with the context's brush, clip and stretch mode. lines == UINT(-1) means the whole
// picture is present.
int DrawDib(HDC Dc, int XDest, int YDest, int DestWidth, int DestHeight, int XSrc, int YSrc, int SrcWidth,
            int SrcHeight, const void* Bits, const BITMAPINFO* Info, UINT Usage, DWORD Rop, UINT firstLine,
            UINT lines) {
  if (!ValidDC(Dc) || !Dc->surface()) return 0;
  DibLayout d;
  std::unique_ptr<Surface> src;
  try {
    if (!LayoutFromInfo(Info, Bits, Usage, Dc, d)) return 0;
    if (lines != UINT(-1)) {
      // Only lines [firstLine, firstLine + lines) are present, in DIB order.
      d.firstRow = int(std::min<UINT>(firstLine, UINT(d.height)));
      d.size = size_t(std::min<UINT>(lines, UINT(d.height))) * d.rowBytes;
    }
    src = ToSurface(d);
  } catch (const EOutOfResources&) {
    return 0;
  }
  uint8_t code = uint8_t(Rop >> 16);
  Pattern pat = RealizeBrush(Dc, Dc->st.brush);
  BlitColors colors;
  // A 1-bit DIB draws in its own table's colours, not the context's text and background colours.
  colors.monoRule = false;
  // Bottom-up DIBs count source rows from the bottom.
  int top = d.topDown ? YSrc : d.height - (YSrc + SrcHeight);
  // Logical to device in 64 bits; positions beyond ±2^30 are refused before the narrowing to int.
  int64_t x = int64_t(XDest) + Dc->dx(), y = int64_t(YDest) + Dc->dy();
  if (x < -(int64_t(1) << 30) || x > (int64_t(1) << 30) || y < -(int64_t(1) << 30) || y > (int64_t(1) << 30)) return 0;
  StretchSurface(*Dc->surface(), GetClipArea(Dc), int(x), int(y), DestWidth, DestHeight, *src, XSrc, top, SrcWidth,
                 SrcHeight, code, pat, Dc->st.stretchMode, colors);
  // Success reports the source height as a positive count.
  return SrcHeight < 0 ? -SrcHeight : SrcHeight;
}
}  // namespace

int StretchDIBits(HDC Dc, int XDest, int YDest, int DestWidth, int DestHeight, int XSrc, int YSrc, int SrcWidth,
                  int SrcHeight, const void* Bits, const BITMAPINFO* Info, UINT Usage, DWORD Rop) {
  return DrawDib(Dc, XDest, YDest, DestWidth, DestHeight, XSrc, YSrc, SrcWidth, SrcHeight, Bits, Info, Usage, Rop, 0,
                 UINT(-1));
}

int SetDIBitsToDevice(HDC Dc, int XDest, int YDest, DWORD Width, DWORD Height, int XSrc, int YSrc, UINT StartScan,
                      UINT Lines, const void* Bits, const BITMAPINFO* Info, UINT Usage) {
  // Extents are capped before the conversion to int. Source and destination extents are equal, so
  // nothing is stretched.
  if (Width > (1u << 30) || Height > (1u << 30)) return 0;
  int r = DrawDib(Dc, XDest, YDest, int(Width), int(Height), XSrc, YSrc, int(Width), int(Height), Bits, Info, Usage,
                  SRCCOPY, StartScan, Lines);
  // Success reports every line asked for.
  return r ? int(Lines) : 0;
}

// --- BMP files ---

namespace {

// The layout of a BMP file and where its pixel data lies; throws as DecodeBmp does.
DibLayout ReadBmpLayout(const uint8_t* Data, size_t Size) {
  // Needs the 14-byte file header, at least a 12-byte core header, and the 'BM' tag.
  if (!Data || Size < 14 + 12 || Data[0] != 'B' || Data[1] != 'M') throw EInvalidGraphic("Bitmap image is not valid");
  ByteReader file(Data, Size);
  // The pixel-data offset sits at byte 10.
  file.Skip(10);
  uint32_t offBits = file.U32();
  uint32_t hsize = file.U32();
  if (hsize < 12 || 14 + size_t(hsize) > Size) throw EInvalidGraphic("Bitmap image is not valid");
  BITMAPINFOHEADER h;
  size_t quad = 4;
  // A 12-byte core header has 16-bit sizes and 3-byte table entries.
  if (hsize == 12) {
    h.biWidth = file.U16();
    h.biHeight = file.I16();
    h.biPlanes = file.U16();
    h.biBitCount = file.U16();
    quad = 3;
  } else {
    if (hsize < 40) throw EInvalidGraphic("Bitmap image is not valid");
    h.biWidth = file.I32();
    h.biHeight = file.I32();
    h.biPlanes = file.U16();
    h.biBitCount = file.U16();
    h.biCompression = file.U32();
    h.biSizeImage = file.U32();
    file.Skip(8);  // resolution
    h.biClrUsed = file.U32();
  }
  if (h.biHeight == INT32_MIN) throw EInvalidGraphic("Bitmap image is not valid");
  size_t tableStart = 14 + hsize;
  // Colour masks of BI_BITFIELDS follow a 40-byte header; longer headers hold them inside.
  if (h.biCompression == BI_BITFIELDS && hsize >= 52) tableStart = 14 + 40;
  // The table ends at the pixel offset when that offset lies within the file at or after the
  // table; otherwise it runs to the end of the file.
  size_t tableEnd = offBits >= tableStart && offBits <= Size ? offBits : Size;
  DibLayout d;
  std::string err;
  if (!Layout(h, Data + tableStart, tableEnd > tableStart ? tableEnd - tableStart : 0, quad, DIB_RGB_COLORS, nullptr, d,
              err))
    throw EInvalidGraphic("Bitmap image is not valid: " + err);
  size_t pixels = offBits >= tableStart && offBits < Size ? offBits : tableEnd;
  if (offBits < tableStart || offBits >= Size) {
    // No usable offset: the pixels follow the table.
    size_t tbl = d.bits <= 8 ? d.table.size() * quad : (h.biCompression == BI_BITFIELDS && hsize < 52 ? 12 : 0);
    if (h.biClrUsed && d.bits <= 8) tbl = std::min<size_t>(h.biClrUsed, d.table.size()) * quad;
    pixels = tableStart + tbl;
  }
  if (pixels > Size) pixels = Size;
  d.data = Data + pixels;
  // Everything to the end of the file counts as pixel data; rows it does not reach read as 0.
  d.size = Size - pixels;
  return d;
}

}  // namespace

std::unique_ptr<Surface> DecodeBmp(const uint8_t* Data, size_t Size) {
  DibLayout d = ReadBmpLayout(Data, Size);
  return ToSurface(d);
}

bool BmpDataComplete(const uint8_t* Data, size_t Size) {
  DibLayout d;
  try {
    d = ReadBmpLayout(Data, Size);
  } catch (const std::exception&) {
    return false;
  }
  if (d.compression == BI_RLE8 || d.compression == BI_RLE4) {
    // A picture larger than its codes can paint relies on moves and early
    // ends for the rest, which hold no pixels: it lies about its size.
    if (uint64_t(d.width) * uint64_t(d.height) > kRlePixelsPerByte * d.size) return false;
    // Walks the codes without storing pixels; only an ending of Complete counts.
    return WalkRle(d, [](size_t, size_t, uint8_t) {}) == RleEnd::Complete;
  }
  if (d.height == 0 || d.rowBytes == 0) return true;
  // Complete when the data holds every padded row.
  return d.size / d.rowBytes >= size_t(d.height);
}

bool BmpDimensions(const uint8_t* Data, size_t Size, int& Width, int& Height) {
  try {
    const DibLayout d = ReadBmpLayout(Data, Size);
    Width = d.width;
    // Always positive; the row order is not reported.
    Height = d.height;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::vector<uint8_t> EncodeBmp(const Surface& S) {
  // Indexed surfaces keep their depth, 32-bit surfaces stay 32, and all others are written as 24
  // bits.
  int bits = S.Indexed() ? S.BitsPerPixel() : S.BitsPerPixel() == 32 ? 32 : 24;
  size_t tableSize = bits <= 8 ? (size_t(1) << bits) : 0;
  size_t rowBytes = size_t(DibRowBytes(S.Width(), bits));
  size_t imageSize = rowBytes * size_t(S.Height());
  // 14-byte file header, 40-byte info header, and 4 bytes per table entry.
  size_t off = 14 + 40 + 4 * tableSize;
  std::vector<uint8_t> v;
  v.reserve(off + imageSize);
  v.push_back('B'), v.push_back('M');
  PutLe32(v, uint32_t(off + imageSize));
  PutLe32(v, 0);
  PutLe32(v, uint32_t(off));
  PutLe32(v, 40);
  PutLe32(v, uint32_t(S.Width()));
  // A positive height makes the file bottom-up.
  PutLe32(v, uint32_t(S.Height()));
  PutLe16(v, 1);
  PutLe16(v, uint16_t(bits));
  PutLe32(v, BI_RGB);
  PutLe32(v, uint32_t(imageSize));
  PutLe32(v, 3780), PutLe32(v, 3780);  // 96 dpi
  PutLe32(v, 0), PutLe32(v, 0);
  // The table is padded with black or cut to 2^bits entries.
  std::vector<RGBQUAD> table = S.Colors();
  table.resize(tableSize);
  for (auto& q : table) v.push_back(q.rgbBlue), v.push_back(q.rgbGreen), v.push_back(q.rgbRed), v.push_back(0);
  v.resize(off + imageSize);
  for (int y = 0; y < S.Height(); ++y)
    PackRow(S, S.Height() - 1 - y, bits, table, true, v.data() + off + size_t(y) * rowBytes, S.Width());
  return v;
}

}  // namespace plat
