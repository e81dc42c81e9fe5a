// BitBlt SRCCOPY of a 1024 x 768 true-colour picture beside a plain memory copy of
// the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "RatioReporter.h"
#include "platform/gfx/Gfx.h"

using namespace plat;

namespace {
// Each benchmark counts kW * kH * 4 bytes per iteration, 1024 * 768 * 4 = 3 145 728, which fits
// the 32 bits per pixel of both bitmaps.
constexpr int kW = 1024, kH = 768;

// Two memory DCs, each with its own 32-bit bitmap selected in; the destructor puts back the
// objects those selections replaced before it deletes the DCs and then the bitmaps.
struct Pair {
  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  HBITMAP a = CreateBitmap(kW, kH, 1, 32, nullptr), b = CreateBitmap(kW, kH, 1, 32, nullptr);
  HGDIOBJ oa = SelectObject(src, a), ob = SelectObject(dst, b);
  Pair() {
    Surface* s = GetDCSurface(src);
    // Fills the source only: pixel (x, y) gets x * 7 + y * 13 kept to its low 24 bits, so x = 2, y
    // = 1 gives 27 and the top byte stays zero.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) s->Row32(y)[x] = uint32_t(x * 7 + y * 13) & 0xFFFFFF;
  }
  ~Pair() {
    SelectObject(src, oa);
    SelectObject(dst, ob);
    DeleteDC(src);
    DeleteDC(dst);
    DeleteObject(a);
    DeleteObject(b);
  }
};
}  // namespace

static void BM_BitBltSrcCopy(benchmark::State& state) {
  Pair p;
  for (auto _ : state) {
    BitBlt(p.dst, 0, 0, kW, kH, p.src, 0, 0, SRCCOPY);
    // Handing a destination row to DoNotOptimize and then clobbering memory keep the copy from
    // being dropped as unused work.
    benchmark::DoNotOptimize(GetDCSurface(p.dst)->Row32(0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_BitBltSrcCopy);

static void BM_MemcpySameBytes(benchmark::State& state) {
  std::vector<uint32_t> a(size_t(kW) * kH, 1), b(size_t(kW) * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_MemcpySameBytes);

// For comparison: a raster code that reads the target too.
static void BM_BitBltSrcAnd(benchmark::State& state) {
  Pair p;
  for (auto _ : state) {
    BitBlt(p.dst, 0, 0, kW, kH, p.src, 0, 0, SRCAND);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_BitBltSrcAnd);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter("BM_BitBltSrcCopy", "BM_MemcpySameBytes", "BitBlt SRCCOPY 1:1 / memcpy wall time", 1.05);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
