// Decoding a large still and a large animated GIF, made at start, with the
// view's reader (full load: frames as screen bitmaps, frame 1 composed) and,
// beside it, giflib's DGifSlurp plus mapping every frame through its colour
// table to 32-bit pixels that are kept until the file is closed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "../tests/htmlview/images/GifTestWriter.h"
#include "htmlview/images/GifImage.h"

#ifdef KELVARO_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

using gifw::Bytes;

Bytes Palette256() {
  Bytes t;
  for (int i = 0; i < 256; ++i) t.insert(t.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  return t;
}

// Smooth shading with some noise: compresses like a photograph-ish picture.
Bytes Picture(int w, int h, int phase, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes px(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 96 + 64 * std::sin((x + phase) * 0.02) + 48 * std::cos((y - phase) * 0.03);
      px[size_t(y) * size_t(w) + size_t(x)] = uint8_t(int(v) + int(rng() % 8));
    }
  return px;
}

const Bytes& StillGif() {
  static const Bytes gif = [] {
    gifw::Builder b(2000, 1500, 8, Palette256());
    gifw::Frame f;
    f.Width = 2000;
    f.Height = 1500;
    f.Pixels = Picture(2000, 1500, 0, 1);
    return b.Image(f).Finish();
  }();
  return gif;
}

const Bytes& AnimatedGif() {
  static const Bytes gif = [] {
    gifw::Builder b(640, 480, 8, Palette256());
    b.Netscape(0);
    for (int i = 0; i < 40; ++i) {
      gifw::Frame f;
      f.Width = 640;
      f.Height = 480;
      f.Control = true;
      f.Delay = 5;
      f.Disposal = 1;
      f.Pixels = Picture(640, 480, i * 8, unsigned(i + 2));
      b.Image(f);
    }
    return b.Finish();
  }();
  return gif;
}

void Ours(benchmark::State& state, const Bytes& gif) {
  for (auto _ : state) {
    hv::TGIFImage image;
    bool ok = image.LoadBytes(gif.data(), gif.size(), false);
    if (!ok) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.FrameCount);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gif.size()));
}

#ifdef KELVARO_HAVE_GIFLIB
struct TMemoryInput {
  const Bytes* Data;
  size_t Pos;
};

int ReadMemory(GifFileType* file, GifByteType* out, int count) {
  auto* in = static_cast<TMemoryInput*>(file->UserData);
  size_t n = std::min(size_t(count), in->Data->size() - in->Pos);
  std::memcpy(out, in->Data->data() + in->Pos, n);
  in->Pos += n;
  return int(n);
}

void Giflib(benchmark::State& state, const Bytes& gif) {
  for (auto _ : state) {
    TMemoryInput in{&gif, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&in, ReadMemory, &error);
    if (!file || DGifSlurp(file) != GIF_OK) {
      state.SkipWithError("giflib failed");
      break;
    }
    // Every frame's pixels are kept, as the view keeps every frame's bitmap.
    std::vector<std::vector<uint32_t>> frames(size_t(file->ImageCount));
    for (int i = 0; i < file->ImageCount; ++i) {
      const SavedImage& s = file->SavedImages[i];
      const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : file->SColorMap;
      uint32_t lut[256] = {};
      for (int c = 0; map && c < map->ColorCount && c < 256; ++c)
        lut[c] = (uint32_t(map->Colors[c].Red) << 16) | (uint32_t(map->Colors[c].Green) << 8) | map->Colors[c].Blue;
      size_t n = size_t(s.ImageDesc.Width) * size_t(s.ImageDesc.Height);
      std::vector<uint32_t>& rgb = frames[size_t(i)];
      rgb.resize(n);
      for (size_t k = 0; k < n; ++k) rgb[k] = lut[s.RasterBits[k]];
      benchmark::DoNotOptimize(rgb.data());
    }
    DGifCloseFile(file, &error);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gif.size()));
}
#endif

// The pictures are made before any timing starts.
[[maybe_unused]] const bool kMade = (StillGif(), AnimatedGif(), true);

void BM_GifStill_Viewer(benchmark::State& state) { Ours(state, StillGif()); }
void BM_GifAnimated_Viewer(benchmark::State& state) { Ours(state, AnimatedGif()); }
BENCHMARK(BM_GifStill_Viewer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifAnimated_Viewer)->Unit(benchmark::kMillisecond);
#ifdef KELVARO_HAVE_GIFLIB
void BM_GifStill_Giflib(benchmark::State& state) { Giflib(state, StillGif()); }
void BM_GifAnimated_Giflib(benchmark::State& state) { Giflib(state, AnimatedGif()); }
BENCHMARK(BM_GifStill_Giflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifAnimated_Giflib)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
