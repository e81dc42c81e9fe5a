/*
 * Implements the pixel store. Both constructors go through Allocate, which normalises the depth,
 * enforces the size limits, sizes the one pixel vector that depth uses and installs a starting
 * colour table for indexed depths. Pixel reads and writes convert between stored values and RGB
 * through that table. Resize and ConvertTo build a fresh surface and move it over this one.
 */
#include "platform/gfx/Surface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/gfx/Object.h"

namespace plat {

std::vector<RGBQUAD> MonochromeColors() { return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}}; }

std::vector<RGBQUAD> VgaColors() {
  static const uint8_t rgb[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                     {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                     {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  std::vector<RGBQUAD> t;
  // The table is written as RGB and stored in RGBQUAD field order, which puts blue first.
  for (auto& c : rgb) t.push_back(RGBQUAD{c[2], c[1], c[0], 0});
  return t;
}

std::vector<RGBQUAD> GrayColors(int count) {
  std::vector<RGBQUAD> t;
  for (int i = 0; i < count; ++i) {
    // Evenly spaced from 0 to 255. For example, count 4 gives 0, 85, 170 and 255, and count 1
    // gives black only.
    auto v = uint8_t(count > 1 ? i * 255 / (count - 1) : 0);
    t.push_back(RGBQUAD{v, v, v, 0});
  }
  return t;
}

namespace {
// An 8-bit table that can show any colour roughly: a 6 x 6 x 6 cube and 40 greys.
std::vector<RGBQUAD> CubeColors() {
  // Cube levels are multiples of 51 (0 to 255), giving 216 entries. The 40 greys run from 6 to 248
  // and skip black and white, which the cube already holds, for 256 entries in all.
  std::vector<RGBQUAD> t;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) t.push_back(RGBQUAD{uint8_t(b * 51), uint8_t(g * 51), uint8_t(r * 51), 0});
  for (int i = 0; i < 40; ++i) {
    auto v = uint8_t((i + 1) * 255 / 41);
    t.push_back(RGBQUAD{v, v, v, 0});
  }
  return t;
}

int NormalBits(int bpp) {
  // For example, 0 or less becomes 1, 2 becomes 4, 15 becomes 16, and anything above 24 becomes
  // 32.
  if (bpp <= 1) return 1;
  if (bpp <= 4) return 4;
  if (bpp <= 8) return 8;
  if (bpp <= 16) return 16;
  if (bpp <= 24) return 24;
  return 32;
}
}  // namespace

Surface::Surface(int width, int height, int bitsPerPixel) : width_(width), height_(height), bpp_(bitsPerPixel) {
  Allocate(true);
}

Surface::Surface(int width, int height, int bitsPerPixel, Uncleared)
    : width_(width), height_(height), bpp_(bitsPerPixel) {
  Allocate(false);
}

void Surface::Allocate(bool cleared) {
  // Keeps the requested sizes, so an error message shows what was asked for rather than the
  // clamped values.
  const int width = width_, height = height_;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  bpp_ = NormalBits(bpp_);
  // The pixel product is formed in 64 bits. kMaxPixels is 2^26, which is 67,108,864 pixels.
  if (width_ > kMaxSide || height_ > kMaxSide || int64_t(width_) * height_ > kMaxPixels)
    throw EOutOfResources("Bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large");
  size_t n = size_t(width_) * size_t(height_);
  try {
    if (Indexed())
      cleared ? px8_.assign(n, 0) : px8_.resize(n);
    else
      cleared ? px32_.assign(n, 0) : px32_.resize(n);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Out of memory for a bitmap of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
  }
  // Direct depths keep whatever table they had. The constructors leave it empty.
  if (bpp_ == 1)
    colors_ = MonochromeColors();
  else if (bpp_ == 4)
    colors_ = VgaColors();
  else if (bpp_ == 8)
    colors_ = CubeColors();
}

bool Surface::Monochrome() const {
  return bpp_ == 1 && colors_.size() == 2 && colors_[0] == RGBQUAD{0, 0, 0, 0} &&
         colors_[1].rgbRed == 255 && colors_[1].rgbGreen == 255 && colors_[1].rgbBlue == 255;
}

void Surface::SetColors(const std::vector<RGBQUAD>& colors) {
  if (!Indexed()) return;
  colors_ = colors;
  // Cuts or pads the table to 2^bpp entries, with padding zeroed to black. For example, a 4-bit
  // surface given 3 colours gets 13 black entries.
  colors_.resize(size_t(1) << bpp_);
  for (auto& c : colors_) c.rgbReserved = 0;
}

uint32_t Surface::RawToRGB(uint32_t raw) const {
  if (!Indexed()) return raw & 0xFFFFFF;
  // An index outside the table reads as black.
  if (raw >= colors_.size()) return 0;
  const RGBQUAD& q = colors_[raw];
  return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

uint32_t Surface::PixelRGB(int x, int y) const { return RawToRGB(RawPixel(x, y)); }

uint32_t Surface::RawPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Indexed() ? Row8(y)[x] : Row32(y)[x];
}

void Surface::SetRawPixel(int x, int y, uint32_t v) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (Indexed())
    Row8(y)[x] = uint8_t(v & ((1u << bpp_) - 1));
  else
    Row32(y)[x] = v & 0xFFFFFF;
}

int Surface::NearestIndex(uint32_t rgb) const {
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  int best = 0;
  // Ties keep the earlier entry, because only a strictly smaller distance replaces the best one.
  // An exact match ends the search, and an empty table gives 0.
  long bestD = -1;
  for (size_t i = 0; i < colors_.size(); ++i) {
    long dr = colors_[i].rgbRed - r, dg = colors_[i].rgbGreen - g, db = colors_[i].rgbBlue - b;
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = int(i);
      if (d == 0) break;
    }
  }
  return best;
}

uint32_t Surface::ToRaw(uint32_t rgb) const {
  return Indexed() ? uint32_t(NearestIndex(rgb)) : (rgb & 0xFFFFFF);
}

std::unique_ptr<Surface> Surface::Clone() const { return std::make_unique<Surface>(*this); }

void Surface::Resize(int width, int height) {
  Surface n(width, height, bpp_, Uncleared::Pixels);  // every pixel is written below
  // The old table is carried over so indexed values keep their colours. For indexed surfaces,
  // white background means the table entry nearest white. Only the overlapping w x h corner is
  // copied, row by row.
  n.colors_ = colors_;
  if (!Indexed()) std::fill(n.px32_.begin(), n.px32_.end(), 0xFFFFFFu);
  else n.Fill(uint32_t(n.NearestIndex(0xFFFFFF)));
  int w = std::min(width_, n.width_), h = std::min(height_, n.height_);
  for (int y = 0; y < h; ++y) {
    if (Indexed())
      std::memcpy(n.Row8(y), Row8(y), size_t(w));
    else
      std::memcpy(n.Row32(y), Row32(y), size_t(w) * 4);
  }
  *this = std::move(n);
}

void Surface::ConvertTo(int bitsPerPixel) {
  int nb = NormalBits(bitsPerPixel);
  if (nb == bpp_) return;
  // Each pixel goes through RGB to the nearest entry of the new depth's starting table. For
  // example, converting to 1 bit maps each colour to black or white, whichever is closer.
  Surface n(width_, height_, nb, Uncleared::Pixels);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) n.SetRawPixel(x, y, n.ToRaw(PixelRGB(x, y)));
  *this = std::move(n);
}

void Surface::Fill(uint32_t raw) {
  // Indexed surfaces store only the low 8 bits of raw, and direct surfaces only the low 24.
  if (Indexed())
    std::fill(px8_.begin(), px8_.end(), uint8_t(raw));
  else
    std::fill(px32_.begin(), px32_.end(), raw & 0xFFFFFF);
}

}  // namespace plat
