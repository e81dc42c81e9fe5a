#pragma once
// The pixel store under every bitmap. Direct surfaces (16/24/32 bits per pixel as
// declared) keep one uint32_t 0x00RRGGBB per pixel; indexed surfaces (1, 4 and 8 bits)
// keep one byte per pixel holding an index into their colour table. Rows are
// top-down and unpacked, so a 1-bit surface has one byte (0 or 1) per pixel.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/gfx/Color.h"

namespace plat {

class Surface {
 public:
  // Largest side and pixel count accepted; more is refused with EOutOfResources.
  static constexpr int kMaxSide = 32768;
  static constexpr int64_t kMaxPixels = int64_t(1) << 26;

  // Bits per pixel 1, 4, 8 (indexed) or 16, 24, 32 (direct). Indexed surfaces start
  // with a black-and-white (1 bit), the 16 VGA (4 bit) or a grey ramp (8 bit) table.
  // Negative sizes count as 0. Throws EOutOfResources when too large to allocate.
  Surface(int width, int height, int bitsPerPixel);
  // The same with the pixels left as the allocator gives them, for callers
  // that write every pixel before anything reads one.
  enum class Uncleared { Pixels };
  Surface(int width, int height, int bitsPerPixel, Uncleared);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bpp_; }
  bool Indexed() const { return bpp_ <= 8; }
  // True for a 1-bit surface whose table is black then white (a monochrome bitmap).
  bool Monochrome() const;

  uint32_t* Row32(int y) { return px32_.data() + size_t(y) * size_t(width_); }
  const uint32_t* Row32(int y) const { return px32_.data() + size_t(y) * size_t(width_); }
  uint8_t* Row8(int y) { return px8_.data() + size_t(y) * size_t(width_); }
  const uint8_t* Row8(int y) const { return px8_.data() + size_t(y) * size_t(width_); }
  void* Row(int y) { return Indexed() ? static_cast<void*>(Row8(y)) : static_cast<void*>(Row32(y)); }

  std::vector<RGBQUAD>& Colors() { return colors_; }
  const std::vector<RGBQUAD>& Colors() const { return colors_; }
  // Replaces the colour table (cut or padded with black to 2^bpp entries).
  void SetColors(const std::vector<RGBQUAD>& colors);

  // The 0x00RRGGBB colour of a pixel; 0 outside the surface.
  uint32_t PixelRGB(int x, int y) const;
  // The stored value: index for indexed surfaces, 0x00RRGGBB for direct ones.
  uint32_t RawPixel(int x, int y) const;
  void SetRawPixel(int x, int y, uint32_t v);
  // The stored value nearest to an RGB colour (the index of the nearest table entry).
  uint32_t ToRaw(uint32_t rgb) const;
  // Index of the nearest colour-table entry (squared distance, first wins).
  int NearestIndex(uint32_t rgb) const;
  uint32_t RawToRGB(uint32_t raw) const;

  std::unique_ptr<Surface> Clone() const;
  // Changes the size (new pixels white) or the depth (pixels converted through RGB).
  void Resize(int width, int height);
  void ConvertTo(int bitsPerPixel);
  void Fill(uint32_t raw);

 private:
  int width_ = 0, height_ = 0, bpp_ = 32;
  // Growing leaves new elements default-initialised, so an uncleared
  // surface costs no pass over its memory.
  template <class T>
  struct DefaultInit : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = DefaultInit<U>;
    };
    DefaultInit() = default;
    template <class U>
    DefaultInit(const DefaultInit<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
      ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
  };
  void Allocate(bool cleared);
  std::vector<uint32_t, DefaultInit<uint32_t>> px32_;
  std::vector<uint8_t, DefaultInit<uint8_t>> px8_;
  std::vector<RGBQUAD> colors_;
};

// The standard colour tables.
std::vector<RGBQUAD> MonochromeColors();
std::vector<RGBQUAD> VgaColors();
std::vector<RGBQUAD> GrayColors(int count);

}  // namespace plat
