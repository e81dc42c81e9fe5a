#include "htmlview/images/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Dc.h"

namespace hv {

namespace {

// Warnings that mean the picture's data is damaged: it ends early, or its
// coded data does not fit its tables. Such a picture is refused rather than
// shown with grey or garbled rows. Bytes between segments and a bad colour
// profile lose no pixel and pass.
bool IsDamage(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
      return true;
    default:
      return false;
  }
}

// One decompression. libjpeg reports fatal errors (and here damage) by
// jumping back to the call that was running; each call below sets its own
// jump point in a frame that holds nothing to destroy, so everything else is
// ordinary C++ and the destructor frees libjpeg's memory whatever happened.
class TJpegSession {
public:
  TJpegSession(const uint8_t* data, size_t size) {
    info_.err = jpeg_std_error(&errors_.base);
    errors_.base.error_exit = ErrorExit;
    errors_.base.emit_message = StopAtDamage;
    errors_.base.output_message = NoMessage;
    created_ = Create(data, size);
  }
  ~TJpegSession() {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  TJpegSession(const TJpegSession&) = delete;
  TJpegSession& operator=(const TJpegSession&) = delete;

  jpeg_decompress_struct& Info() { return info_; }

  bool ReadHeader() {
    if (!created_ || setjmp(errors_.jump)) return false;
    return jpeg_read_header(&info_, TRUE) == JPEG_HEADER_OK;
  }
  bool Start() {
    if (setjmp(errors_.jump)) return false;
    return jpeg_start_decompress(&info_) == TRUE;
  }
  // Rows decoded, 0 when decoding failed.
  int ReadRows(JSAMPROW* rows, int count) {
    if (setjmp(errors_.jump)) return 0;
    return int(jpeg_read_scanlines(&info_, rows, JDIMENSION(count)));
  }
  bool Finish() {
    if (setjmp(errors_.jump)) return false;
    return jpeg_finish_decompress(&info_) == TRUE;
  }
  // A colour map of Count entries from libjpeg's image pool, for EntryOf
  // (i) to fill with red, green, blue.
  template <class F>
  bool SetColorMap(int count, F entryOf) {
    if (setjmp(errors_.jump)) return false;
    JSAMPARRAY map = (*info_.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info_), JPOOL_IMAGE,
                                                JDIMENSION(count), 3);
    for (int i = 0; i < count; ++i) {
      const plat::PALETTEENTRY e = entryOf(i);
      map[0][i] = e.peRed, map[1][i] = e.peGreen, map[2][i] = e.peBlue;
    }
    info_.colormap = map;
    info_.actual_number_of_colors = count;
    return true;
  }

private:
  struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
  };
  [[noreturn]] static void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
  }
  static void StopAtDamage(j_common_ptr info, int level) {
    if (level < 0 && IsDamage(info->err->msg_code)) ErrorExit(info);
  }
  static void NoMessage(j_common_ptr) {}

  bool Create(const uint8_t* data, size_t size) {
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&info_);
    jpeg_mem_src(&info_, data, static_cast<unsigned long>(size));
    return true;
  }

  jpeg_decompress_struct info_{};
  ErrorManager errors_{};
  bool created_ = false;
};

// Every block of a component is coded in at least one bit of its first
// scan (Huffman codes are at least one bit long), so the bytes bound the
// blocks a picture can really hold; a frame header that claims more is a lie
// and is refused before any memory is spent on it.
constexpr uint64_t kBlocksPerByte = 8;

bool BytesCanHoldTheBlocks(const jpeg_decompress_struct& info, size_t size) {
  int maxH = 1, maxV = 1;
  for (int c = 0; c < info.num_components; ++c) {
    maxH = std::max(maxH, info.comp_info[c].h_samp_factor);
    maxV = std::max(maxV, info.comp_info[c].v_samp_factor);
  }
  uint64_t blocks = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& comp = info.comp_info[c];
    const uint64_t w = (uint64_t(info.image_width) * uint64_t(comp.h_samp_factor) + uint64_t(maxH) - 1) / uint64_t(maxH);
    const uint64_t h = (uint64_t(info.image_height) * uint64_t(comp.v_samp_factor) + uint64_t(maxV) - 1) / uint64_t(maxV);
    blocks += ((w + 7) / 8) * ((h + 7) / 8);
  }
  return blocks <= kBlocksPerByte * uint64_t(size);
}

bool IsCmyk(const jpeg_decompress_struct& info) {
  return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// A bitmap of the decoder's own format (24 bits, or 8 on a palette of the
// picture's), or one made like the screen's.
enum class TTarget { Own, Screen };

// What a decoding gives back.
struct Decoded {
  std::unique_ptr<plat::TBitmap> bitmap;
  std::vector<plat::PALETTEENTRY> palette;  // the colours of the decoded indexes (8 bits only)
  std::vector<uint8_t> toTarget;            // decoded index -> the screen bitmap's; empty: the same
};

// Rows handed to libjpeg at once; it fills as many as its buffers hold.
constexpr int kRowsPerCall = 16;

// The bitmap the rows are decoded into, its pixels left uncleared since
// every one is written. Null when it cannot be had.
plat::Surface* MakeTarget(TTarget target, bool eightBits, int width, int height, Decoded& out) noexcept {
  try {
    auto bitmap = std::make_unique<plat::TBitmap>();
    plat::HBITMAP handle = target == TTarget::Screen ? plat::CreateUnclearedBitmap(width, height, false)
                                                     : plat::CreateUnclearedDib(width, height, eightBits ? 8 : 24);
    if (!handle) return nullptr;
    bitmap->SetHandle(handle);
    out.bitmap = std::move(bitmap);
    plat::Surface* surface = out.bitmap->GetSurface();
    return surface && surface->Width() == width && surface->Height() == height ? surface : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// How the decoded indexes become the target's: the screen bitmap keeps the
// indexes when its table is the picture's, else takes each entry's nearest
// colour, as a copy onto the screen would.
void MapIndexes(TTarget target, const plat::Surface& surface, Decoded& out) {
  if (target != TTarget::Screen) return;
  std::vector<plat::RGBQUAD> table(256, plat::RGBQUAD{0, 0, 0, 0});
  for (size_t i = 0; i < out.palette.size() && i < table.size(); ++i)
    table[i] = plat::RGBQUAD{out.palette[i].peBlue, out.palette[i].peGreen, out.palette[i].peRed, 0};
  if (surface.Colors() == table) return;
  out.toTarget.assign(256, 0);
  for (size_t i = 0; i < out.palette.size() && i < out.toTarget.size(); ++i) {
    const plat::PALETTEENTRY& e = out.palette[i];
    out.toTarget[i] = uint8_t(surface.ToRaw(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue));
  }
}

// libjpeg's fourth byte of a pixel is 0xFF; the bitmap keeps it 0.
void ClearFourthBytes(uint32_t* row, int width) {
  for (int x = 0; x < width; ++x) row[x] &= 0x00FFFFFFu;
}

void MapRow(uint8_t* row, int width, const std::vector<uint8_t>& toTarget) {
  for (int x = 0; x < width; ++x) row[x] = toTarget[row[x]];
}

// CMYK rows become RGB: each channel is what its ink and the black leave of
// the light. Files with Adobe's marker store the inks inverted (0 is full
// ink), as print programs write them; others store them as they are.
class TCmykRows {
public:
  TCmykRows(int width, bool inverted) : width_(width), inverted_(inverted), rows_(size_t(width) * 4 * kRowsPerCall) {}
  JSAMPROW Row(int k) { return rows_.data() + size_t(k) * size_t(width_) * 4; }

  void ToRgb(int k, plat::Surface& surface, int y) {
    const uint8_t* p = Row(k);
    if (!surface.Indexed()) {
      uint32_t* out = surface.Row32(y);
      for (int x = 0; x < width_; ++x, p += 4) out[x] = Rgb(p);
      return;
    }
    // An indexed screen: each colour's nearest entry, looked up once per
    // colour at 5 bits a channel.
    if (nearest_.empty()) nearest_.assign(size_t(1) << 15, -1);
    uint8_t* out = surface.Row8(y);
    for (int x = 0; x < width_; ++x, p += 4) {
      const uint32_t rgb = Rgb(p);
      const size_t key = ((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x03E0) | ((rgb >> 3) & 0x001F);
      if (nearest_[key] < 0) nearest_[key] = int16_t(surface.ToRaw(rgb));
      out[x] = uint8_t(nearest_[key]);
    }
  }

private:
  uint32_t Rgb(const uint8_t* p) const {
    auto light = [&](uint8_t ink) {
      const uint32_t i = inverted_ ? ink : 255u - ink, k = inverted_ ? p[3] : 255u - p[3];
      return (i * k + 127) / 255;
    };
    return light(p[0]) << 16 | light(p[1]) << 8 | light(p[2]);
  }
  int width_;
  bool inverted_;
  std::vector<uint8_t> rows_;
  std::vector<int16_t> nearest_;
};

// Sets the output colours: CMYK as it is (converted row by row), the
// bitmap's own layout on direct colour, else greys or quantised colours.
bool ChooseOutput(TJpegSession& session, const plat::Surface& surface, const std::vector<plat::PALETTEENTRY>& wanted) {
  jpeg_decompress_struct& info = session.Info();
  if (IsCmyk(info)) {
    info.out_color_space = JCS_CMYK;
    return true;
  }
  if (!surface.Indexed()) {
    // Blue, green, red and a spare byte: the bitmap's own pixel layout.
    info.out_color_space = JCS_EXT_BGRX;
    return true;
  }
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  if (grey) return true;
  info.quantize_colors = TRUE;
  if (wanted.empty()) {
    info.desired_number_of_colors = 256;
    info.two_pass_quantize = TRUE;
    return true;
  }
  return session.SetColorMap(int(wanted.size()), [&](int i) { return wanted[size_t(i)]; });
}

// The colours of the decoded indexes, known once decompression has started.
void TakePalette(const jpeg_decompress_struct& info, Decoded& out) {
  if (info.quantize_colors) {
    out.palette.resize(size_t(info.actual_number_of_colors));
    for (int i = 0; i < info.actual_number_of_colors; ++i)
      out.palette[size_t(i)] = plat::PALETTEENTRY{info.colormap[0][i], info.colormap[1][i], info.colormap[2][i], 0};
  } else {
    out.palette.resize(256);
    for (int i = 0; i < 256; ++i) out.palette[size_t(i)] = plat::PALETTEENTRY{uint8_t(i), uint8_t(i), uint8_t(i), 0};
  }
}

bool Decode(const uint8_t* data, size_t size, TTarget target, const TJpegOptions& options, Decoded& out) {
  std::vector<plat::PALETTEENTRY> wanted;
  if (options.Palette) {
    wanted.resize(256);
    wanted.resize(plat::GetPaletteEntries(options.Palette, 0, 256, wanted.data()));
  }
  TJpegSession session(data, size);
  jpeg_decompress_struct& info = session.Info();
  if (!session.ReadHeader() || info.image_width == 0 || info.image_height == 0 ||
      uint64_t(info.image_width) * info.image_height > kMaxJpegPixels || !BytesCanHoldTheBlocks(info, size))
    return false;
  const int width = int(info.image_width), height = int(info.image_height);
  const bool cmyk = IsCmyk(info);
  // CMYK has no quantiser in libjpeg: its picture of its own keeps direct colour.
  plat::Surface* surface = MakeTarget(target, options.EightBits && !cmyk, width, height, out);
  if (!surface || !ChooseOutput(session, *surface, wanted) || !session.Start()) return false;
  if (int(info.output_width) != width || int(info.output_height) != height) return false;
  const bool direct = !surface->Indexed();
  if (!direct && !cmyk) {
    TakePalette(info, out);
    MapIndexes(target, *surface, out);
  }
  std::unique_ptr<TCmykRows> cmykRows;
  if (cmyk) cmykRows = std::make_unique<TCmykRows>(width, info.saw_Adobe_marker == TRUE);
  JSAMPROW rows[kRowsPerCall];
  while (info.output_scanline < info.output_height) {
    const int first = int(info.output_scanline);
    const int count = std::min(kRowsPerCall, height - first);
    for (int k = 0; k < count; ++k)
      rows[k] = cmyk ? cmykRows->Row(k)
                : direct ? reinterpret_cast<JSAMPROW>(surface->Row32(first + k))
                         : surface->Row8(first + k);
    const int got = session.ReadRows(rows, count);
    if (got <= 0) return false;
    // Each row is touched again while it is still in the cache.
    for (int k = 0; k < got; ++k) {
      if (cmyk)
        cmykRows->ToRgb(k, *surface, first + k);
      else if (direct)
        ClearFourthBytes(surface->Row32(first + k), width);
      else if (!out.toTarget.empty())
        MapRow(surface->Row8(first + k), width, out.toTarget);
    }
  }
  return session.Finish();
}

}  // namespace

std::unique_ptr<plat::TBitmap> DecodeJpeg(const uint8_t* data, size_t size, const TJpegOptions& options) {
  if (!data || size < 2) return nullptr;
  Decoded d;
  if (!Decode(data, size, TTarget::Own, options, d)) return nullptr;
  if (options.EightBits && !d.palette.empty()) d.bitmap->SetPalette(plat::CreatePalette(d.palette));
  return std::move(d.bitmap);
}

bool ReadJpegSize(const uint8_t* data, size_t size, int& width, int& height) {
  if (!data || size < 2) return false;
  TJpegSession session(data, size);
  if (!session.ReadHeader()) return false;
  width = int(std::min<JDIMENSION>(session.Info().image_width, JDIMENSION(1) << 30));
  height = int(std::min<JDIMENSION>(session.Info().image_height, JDIMENSION(1) << 30));
  return true;
}

std::unique_ptr<plat::TBitmap> DecodeJpegForScreen(const uint8_t* data, size_t size, plat::HPALETTE palette) {
  if (!data || size < 2) return nullptr;
  TJpegOptions options;
  options.Palette = palette;
  Decoded d;
  if (!Decode(data, size, TTarget::Screen, options, d)) return nullptr;
  return std::move(d.bitmap);
}

}  // namespace hv
