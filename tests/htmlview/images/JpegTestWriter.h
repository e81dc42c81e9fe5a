#pragma once
// Writes JPEG files for tests through libjpeg, from a colour function.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace jpegtest {

// A JPEG of w x h made by libjpeg: Setup chooses the parameters of the
// compression (after the defaults for Components in ColorSpace), Row fills
// each row of Components bytes a pixel.
template <class S, class R>
std::vector<uint8_t> Compress(int w, int h, int components, J_COLOR_SPACE colorSpace, S setup, R row) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = components;
  c.in_color_space = colorSpace;
  jpeg_set_defaults(&c);
  setup(c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> bytes(size_t(w) * size_t(components));
  for (int y = 0; y < h; ++y) {
    row(y, bytes.data());
    JSAMPROW r = bytes.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> data(out, out + size);
  std::free(out);
  return data;
}

// A JPEG of w x h made by libjpeg from rgb(x, y) (or grey when components is
// 1), baseline or progressive.
template <class F>
std::vector<uint8_t> MakeJpeg(int w, int h, int components, F rgb, int quality = 95, bool progressive = false) {
  return Compress(
      w, h, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB,
      [&](jpeg_compress_struct& c) {
        jpeg_set_quality(&c, quality, TRUE);
        if (progressive) jpeg_simple_progression(&c);
      },
      [&](int y, uint8_t* row) {
        for (int x = 0; x < w; ++x) {
          uint32_t v = rgb(x, y);
          if (components == 1) {
            row[size_t(x)] = uint8_t(v);
          } else {
            row[size_t(x) * 3] = uint8_t(v >> 16);
            row[size_t(x) * 3 + 1] = uint8_t(v >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(v);
          }
        }
      });
}

// How a CMYK JPEG stores its inks.
enum class CmykKind {
  Plain,          // as they are, no Adobe marker
  AdobeInverted,  // inverted (0 is full ink) with Adobe's marker, as print programs write them
  AdobeYcck,      // inverted and colour-transformed to YCCK, with Adobe's marker
};

// A CMYK JPEG of w x h made by libjpeg from inks(x, y): cyan, magenta,
// yellow, black from the high byte down, 255 being full ink.
template <class F>
std::vector<uint8_t> MakeCmykJpeg(int w, int h, CmykKind kind, F inks) {
  return Compress(
      w, h, 4, JCS_CMYK,
      [&](jpeg_compress_struct& c) {
        jpeg_set_colorspace(&c, kind == CmykKind::AdobeYcck ? JCS_YCCK : JCS_CMYK);
        c.write_Adobe_marker = kind == CmykKind::Plain ? FALSE : TRUE;
        jpeg_set_quality(&c, 95, TRUE);
      },
      [&](int y, uint8_t* row) {
        for (int x = 0; x < w; ++x) {
          const uint32_t v = inks(x, y);
          for (int i = 0; i < 4; ++i) {
            const uint8_t ink = uint8_t(v >> (24 - 8 * i));
            row[size_t(x) * 4 + size_t(i)] = kind == CmykKind::Plain ? ink : uint8_t(255 - ink);
          }
        }
      });
}

}  // namespace jpegtest
