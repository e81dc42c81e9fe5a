/*
 * Converts between surfaces and PNG data through libpng, with I/O callbacks on byte vectors.
 * EncodePng writes each pixel as 8-bit RGB into memory, and the SavePng overloads encode first and
 * then write the whole vector to a file. LoadPng reads the file into memory, reduces any PNG
 * layout to packed RGB and stores each pixel as 0xRRGGBB in a 32-bit surface. A libpng error jumps
 * back to the setjmp in each function, which frees the libpng structures and returns an empty
 * result.
 */
#include "platform/gfx/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/gfx/Bitmap.h"

namespace plat {

namespace {
// Write callback: the io pointer is the vector registered at png_set_write_fn, so each encoded
// chunk is appended to it.
void WriteToVector(png_structp png, png_bytep data, png_size_t n) {
  auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  v->insert(v->end(), data, data + n);
}
void NoFlush(png_structp) {}
}  // namespace

std::vector<uint8_t> EncodePng(const Surface& S) {
  std::vector<uint8_t> out;
  if (S.Width() == 0 || S.Height() == 0) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row(size_t(S.Width()) * 3);
  // Any libpng error during encoding lands here and yields an empty vector rather than partial
  // output.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &out, WriteToVector, NoFlush);
  png_set_IHDR(png, info, png_uint_32(S.Width()), png_uint_32(S.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < S.Height(); ++y) {
    for (int x = 0; x < S.Width(); ++x) {
      // PNG RGB wants red first, taken from bits 16..23, so 0x123456 becomes the bytes 0x12, 0x34,
      // 0x56.
      uint32_t c = S.PixelRGB(x, y);
      row[size_t(x) * 3] = uint8_t(c >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(c >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool SavePng(const Surface& S, const std::string& Path) {
  std::vector<uint8_t> data = EncodePng(S);
  if (data.empty()) return false;
  FILE* f = std::fopen(Path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // A failing fclose also fails the save, since buffered bytes may not have reached the file.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool SavePng(TBitmap& B, const std::string& Path) {
  Surface* s = B.GetSurface();
  return s && !B.Empty() && SavePng(*s, Path);
}

bool SavePng(HDC Dc, const std::string& Path) {
  Surface* s = GetDCSurface(Dc);
  return s && SavePng(*s, Path);
}

namespace {
struct ReadBuffer {
  const std::vector<uint8_t>* data;
  size_t pos;
};
void ReadFromVector(png_structp png, png_bytep out, png_size_t n) {
  auto* rb = static_cast<ReadBuffer*>(png_get_io_ptr(png));
  // Reading past the buffer end raises png_error, which jumps to LoadPng's setjmp and returns
  // null.
  if (rb->pos + n > rb->data->size()) png_error(png, "truncated");
  std::memcpy(out, rb->data->data() + rb->pos, n);
  rb->pos += n;
}
}  // namespace

std::unique_ptr<Surface> LoadPng(const std::string& Path) {
  std::vector<uint8_t> data;
  {
    FILE* f = std::fopen(Path.c_str(), "rb");
    if (!f) return nullptr;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    std::fclose(f);
  }
  // Files under 8 bytes or without the PNG signature are refused before libpng is set up.
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return nullptr;
  ReadBuffer rb{&data, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::unique_ptr<Surface> result;
  std::vector<uint8_t> row;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    result.reset();
    return nullptr;
  }
  png_set_read_fn(png, &rb, ReadFromVector);
  png_read_info(png, info);
  // These transforms expand palette and low-depth grey, cut 16-bit samples to 8 bits, turn grey
  // into RGB and drop alpha. After png_read_update_info, each row is therefore 3 bytes per pixel.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_strip_alpha(png);
  png_read_update_info(png, info);
  int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
  // Oversized images, and any row layout other than packed RGB, are refused before the surface is
  // allocated.
  if (w > Surface::kMaxSide || h > Surface::kMaxSide || int64_t(w) * h > Surface::kMaxPixels ||
      png_get_rowbytes(png, info) != size_t(w) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
  }
  result = std::make_unique<Surface>(w, h, 32);
  row.resize(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    uint32_t* out = result->Row32(y);
    for (int x = 0; x < w; ++x)
      out[x] = uint32_t(row[size_t(x) * 3]) << 16 | uint32_t(row[size_t(x) * 3 + 1]) << 8 | row[size_t(x) * 3 + 2];
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace plat
