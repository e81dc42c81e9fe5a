// Decoding a large still and a large animated GIF, made at start, with the
// view's reader (full load: frames as screen bitmaps, frame 1 composed) and,
// beside it, giflib's DGifSlurp plus mapping every frame through its colour
// table to 32-bit pixels that are kept until the file is closed; from files
// and from memory. After the timings, the peak memory of one load from a file
// is measured for each in a fresh process of this program, and the ratios of
// both are printed. Repetitions run interleaved; their medians are compared.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../tests/htmlview/images/GifTestWriter.h"
#include "Interleaving.h"
#include "RatioReporter.h"
#include "htmlview/images/GifImage.h"

#ifdef KELVARO_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

using gifw::Bytes;

// Entry i is (i, 255 - i, i * 7) with the last byte wrapping, so i = 40 gives 40, 215, 24.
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
      // Two waves, along x shifted by +phase and along y by -phase, so a frame with a larger phase
      // shows the same pattern moved; the generator adds 0 to 7 as noise.
      double v = 96 + 64 * std::sin((x + phase) * 0.02) + 48 * std::cos((y - phase) * 0.03);
      px[size_t(y) * size_t(w) + size_t(x)] = uint8_t(int(v) + int(rng() % 8));
    }
  return px;
}

const Bytes& StillGif() {
  // Built once on the first call and kept for the whole process, so every benchmark decodes the
  // same bytes.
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
      // Frame i uses phase i * 8 and seed i + 2, so the frames differ from each other and from the
      // still, which uses seed 1.
      f.Pixels = Picture(640, 480, i * 8, unsigned(i + 2));
      b.Image(f);
    }
    return b.Finish();
  }();
  return gif;
}

namespace fs = std::filesystem;

const fs::path& Folder() {
  // A fixed name rather than one per process: the child processes started by PeakOf open the same
  // files by path.
  static const fs::path folder = fs::temp_directory_path() / "kelvaro-bench-gif";
  return folder;
}
fs::path StillFile() { return Folder() / "still.gif"; }
fs::path AnimatedFile() { return Folder() / "animated.gif"; }

void WriteFiles() {
  fs::create_directories(Folder());
  auto write = [](const fs::path& path, const Bytes& gif) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
  };
  write(StillFile(), StillGif());
  write(AnimatedFile(), AnimatedGif());
}

void OursFromFile(benchmark::State& state, const fs::path& file) {
  // The size is read once, before timing, so the byte rate is that of the file; a new image in
  // each iteration puts its teardown into the time too.
  const int64_t size = int64_t(fs::file_size(file));
  for (auto _ : state) {
    hv::TGIFImage image;
    if (!image.LoadFile(file.string())) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.FrameCount);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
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
  // Gives at most count bytes from the current position, fewer near the end and 0 once everything
  // is read, and moves the position on by what it gave.
  size_t n = std::min(size_t(count), in->Data->size() - in->Pos);
  std::memcpy(out, in->Data->data() + in->Pos, n);
  in->Pos += n;
  return int(n);
}

// Every frame's pixels are kept, as the view keeps every frame's bitmap.
bool SlurpAndMap(GifFileType* file) {
  int error = 0;
  // The function owns the file from here: it returns false on a null handle and closes the file on
  // the failing and on the succeeding path.
  if (!file) return false;
  if (DGifSlurp(file) != GIF_OK) {
    DGifCloseFile(file, &error);
    return false;
  }
  {
    // One pixel vector per frame, each sized by that frame's own width and height.
    std::vector<std::vector<uint32_t>> frames(size_t(file->ImageCount));
    for (int i = 0; i < file->ImageCount; ++i) {
      const SavedImage& s = file->SavedImages[i];
      // A frame's own colour table wins over the global one; the lookup table is zeroed first, so
      // indices past the colour count map to 0.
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
    // Closed while the mapped frames are still alive, so the memory held at the peak includes both
    // giflib's rasters and the 32-bit pixels.
    DGifCloseFile(file, &error);
  }
  return true;
}

void Giflib(benchmark::State& state, const Bytes& gif) {
  for (auto _ : state) {
    TMemoryInput in{&gif, 0};
    int error = 0;
    if (!SlurpAndMap(DGifOpen(&in, ReadMemory, &error))) {
      state.SkipWithError("giflib failed");
      // Leaves the loop at the first error, so a failing decoder ends its benchmark at once.
      break;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(gif.size()));
}

void GiflibFromFile(benchmark::State& state, const fs::path& path) {
  const int64_t size = int64_t(fs::file_size(path));
  for (auto _ : state) {
    int error = 0;
    if (!SlurpAndMap(DGifOpenFileName(path.c_str(), &error))) {
      state.SkipWithError("giflib failed");
      break;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
#endif

// Each timing is repeated; the median of the repetitions stands for it.
void Timed(benchmark::internal::Benchmark* b) {
  // Nine repetitions of at least 0.3 s each, timed by the wall clock and reported only as
  // aggregates, whose medians the reporter compares.
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(9)->ReportAggregatesOnly(true);
}

void BM_GifStillFile_Viewer(benchmark::State& state) { OursFromFile(state, StillFile()); }
void BM_GifAnimatedFile_Viewer(benchmark::State& state) { OursFromFile(state, AnimatedFile()); }
void BM_GifStill_Viewer(benchmark::State& state) { Ours(state, StillGif()); }
void BM_GifAnimated_Viewer(benchmark::State& state) { Ours(state, AnimatedGif()); }
BENCHMARK(BM_GifStillFile_Viewer)->Apply(Timed);
BENCHMARK(BM_GifAnimatedFile_Viewer)->Apply(Timed);
BENCHMARK(BM_GifStill_Viewer)->Apply(Timed);
BENCHMARK(BM_GifAnimated_Viewer)->Apply(Timed);
#ifdef KELVARO_HAVE_GIFLIB
void BM_GifStillFile_Giflib(benchmark::State& state) { GiflibFromFile(state, StillFile()); }
void BM_GifAnimatedFile_Giflib(benchmark::State& state) { GiflibFromFile(state, AnimatedFile()); }
void BM_GifStill_Giflib(benchmark::State& state) { Giflib(state, StillGif()); }
void BM_GifAnimated_Giflib(benchmark::State& state) { Giflib(state, AnimatedGif()); }
BENCHMARK(BM_GifStillFile_Giflib)->Apply(Timed);
BENCHMARK(BM_GifAnimatedFile_Giflib)->Apply(Timed);
BENCHMARK(BM_GifStill_Giflib)->Apply(Timed);
BENCHMARK(BM_GifAnimated_Giflib)->Apply(Timed);
#endif

// --- peak memory of one load from a file, in a process of its own ---

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
  return -1;
}

// Runs in the child: one load, then the rise of the peak resident size over
// what the process held before it, in kB.
int MeasureOneLoad(const std::string& who, const std::string& path) {
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const long before = StatusKb("VmRSS:");
  bool ok = false;
  if (who == "viewer") {
    hv::TGIFImage image;
    ok = image.LoadFile(path);
    // Printed to stdout, where PeakOf reads it; the exit code tells whether the load succeeded.
    std::printf("%ld\n", StatusKb("VmHWM:") - before);
    return ok ? 0 : 1;
  }
#ifdef KELVARO_HAVE_GIFLIB
  int error = 0;
  GifFileType* file = DGifOpenFileName(path.c_str(), &error);
  ok = file && DGifSlurp(file) == GIF_OK;
  std::vector<std::vector<uint32_t>> frames;
  if (ok)
    for (int i = 0; i < file->ImageCount; ++i) {
      const SavedImage& s = file->SavedImages[i];
      const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : file->SColorMap;
      std::vector<uint32_t> rgb(size_t(s.ImageDesc.Width) * size_t(s.ImageDesc.Height));
      for (size_t k = 0; k < rgb.size(); ++k) {
        // The index is taken modulo the colour count, so each lookup lands inside the table.
        const GifColorType& c = map->Colors[s.RasterBits[k] % map->ColorCount];
        rgb[k] = (uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue;
      }
      frames.push_back(std::move(rgb));
    }
  // Measured before the file is closed, while the decoded rasters and the mapped frames are both
  // held.
  std::printf("%ld\n", StatusKb("VmHWM:") - before);
  if (file) DGifCloseFile(file, &error);
#endif
  return ok ? 0 : 1;
}

long PeakOf(const char* self, const std::string& who, const fs::path& file) {
  // The program and the file path go in single quotes so spaces in them survive the shell; the
  // child takes the argc == 3 branch of main.
  const std::string cmd = std::string("'") + self + "' --peak-of=" + who + " '" + file.string() + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  long kb = -1;
  // -1 means no number was read: either the child could not be started or it printed nothing.
  if (std::fscanf(p, "%ld", &kb) != 1) kb = -1;
  pclose(p);
  return kb;
}

void ReportPeaks(const char* self) {
  struct Kind {
    const char* Name;
    fs::path File;
  } kinds[] = {{"still", StillFile()}, {"animated", AnimatedFile()}};
  for (const Kind& k : kinds) {
    const long ours = PeakOf(self, "viewer", k.File), theirs = PeakOf(self, "giflib", k.File);
    std::printf("peak memory of one %s load from a file: viewer %.1f MB, giflib %.1f MB", k.Name, ours / 1024.0,
                theirs / 1024.0);
    // The ratio is printed only when both peaks are positive, so a failed child never yields one.
    if (ours > 0 && theirs > 0) std::printf(", ratio %.3f (target <= 1.50)", double(ours) / double(theirs));
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The child mode is checked first, so a measuring process neither rewrites the files nor runs
  // any benchmark.
  if (argc == 3 && std::strncmp(argv[1], "--peak-of=", 10) == 0) return MeasureOneLoad(argv[1] + 10, argv[2]);
  WriteFiles();  // the pictures are made before any timing starts
  InitializeInterleaved(argc, argv);
  RatioReporter reporter({
      {"BM_GifStillFile_Viewer", "BM_GifStillFile_Giflib", "still GIF from a file: viewer / giflib wall time", 1.0},
      {"BM_GifAnimatedFile_Viewer", "BM_GifAnimatedFile_Giflib", "animated GIF from a file: viewer / giflib wall time",
       1.0},
      {"BM_GifStill_Viewer", "BM_GifStill_Giflib", "still GIF from memory: viewer / giflib wall time", 1.0},
      {"BM_GifAnimated_Viewer", "BM_GifAnimated_Giflib", "animated GIF from memory: viewer / giflib wall time", 1.0},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
#ifdef KELVARO_HAVE_GIFLIB
  // The running executable's own path, so PeakOf starts a copy of this same program.
  ReportPeaks(fs::read_symlink("/proc/self/exe").c_str());
#endif
  return 0;
}
