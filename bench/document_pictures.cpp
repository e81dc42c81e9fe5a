// Pictures of a page: one animation tick over a page of twenty animated
// GIFs of which two are on screen (only those two may be composed), and the
// decoding of a 2000 x 1500 photograph-like JPEG (made at start with
// libjpeg-turbo's cjpeg) through the view's loader beside libjpeg-turbo's own
// djpeg on the same file. Both decodes are timed by the wall clock, file read
// included; djpeg is started directly (no shell) and writes to /dev/null.
// Their repetitions run in random interleaved order and the ratio is taken
// of the medians, so a busy machine slows both alike. Last, the memory a page
// of damaged pictures adds while it loads and after: four copies each of a
// 1,278-byte BMP that claims 8000 x 8000 pixels and of a JPEG that claims
// 6400 x 6400 and ends after its scan header.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/htmlview/images/DamagedPictures.h"
#include "../tests/htmlview/images/GifTestWriter.h"
#include "Interleaving.h"
#include "ProcStatus.h"
#include "RatioReporter.h"
#include "htmlview/document/DocumentHost.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/document/text/ImageObj.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/ImageLoad.h"
#include "htmlview/images/SharedImages.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Screen.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Strings.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = fs::temp_directory_path() / ("kelvaro-bench-pictures-" + std::to_string(getpid()));
  return folder;
}

class THost : public hv::TDocumentHost {
 public:
  plat::TObject* Viewer() override { return &viewer; }
  plat::TWinControl* PaintPanel() override { return nullptr; }
  void ControlFocused(hv::TFormControlObj*) override {}
  void BackgroundColorChanged(hv::TSectionList&) override {}
  std::string ResolvePath(std::string_view Name) override { return (Folder() / std::string(Name)).string(); }
  void ShowLayoutError(const std::string&) override {}
  plat::TObject viewer;
};

// A 64 x 64 animation of eight frames of 20 ms, part of it transparent.
gifw::Bytes Animation() {
  gifw::Bytes table;
  for (int i = 0; i < 4; ++i) table.insert(table.end(), {uint8_t(i * 80), uint8_t(255 - i * 60), uint8_t(i * 30)});
  gifw::Builder b(64, 64, 2, table);
  b.TableBitsHint = 2;
  b.Netscape(0);
  for (int k = 0; k < 8; ++k) {
    gifw::Frame f;
    f.Width = f.Height = 64;
    f.Pixels.resize(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) f.Pixels[size_t(y * 64 + x)] = uint8_t((x / 8 + y / 8 + k) % 4);
    f.Control = true;
    f.Delay = 2;
    f.Transparent = true;
    f.TransparentIndex = 3;
    b.Image(f);
  }
  return b.Finish();
}

uint64_t clockNow = 1000000;

void BM_AnimationTick_TwoOfTwentyOnScreen(benchmark::State& state) {
  THost host;
  hv::TSectionList doc(&host);
  plat::TStringList anchors;
  hv::TParsedHead head;
  std::string html;
  for (int i = 0; i < 20; ++i) html += "<IMG SRC=anim" + std::to_string(i) + ".gif><BR>";
  hv::ParseHtmlBuffer(doc, anchors, html.data(), int32_t(html.size()), nullptr, nullptr, nullptr, head);
  plat::TBitmap surface;
  surface.SetSize(800, 600);
  int32_t maxWidth = 0, charIndex = 0;
  doc.Layout(surface.Canvas(), 0, 600, maxWidth, charIndex);
  // The screen shows the first two lines.
  doc.Draw(surface.Canvas(), plat::Rect(0, 0, 800, 100), 600, 0, 0);
  int onScreen = 0;
  for (hv::TGIFImage* g : doc.AnimatedGifs) onScreen += g->DrawnSinceTick ? 1 : 0;
  int steps = 0;
  for (auto _ : state) {
    clockNow += 50;  // one timer period: every picture on screen is due
    doc.AnimationTick();
  }
  for (hv::TGIFImage* g : doc.AnimatedGifs)
    if (!g->DrawnSinceTick && g->CurrentFrame != 1) ++steps;  // must stay 0
  state.counters["on_screen"] = onScreen;
  state.counters["offscreen_stepped"] = steps;
  doc.ClearContents();
}
BENCHMARK(BM_AnimationTick_TwoOfTwentyOnScreen)->Unit(benchmark::kMicrosecond);

const fs::path kPhoto = Folder() / "photo.jpg";

// Repetitions of each decode; their median stands for it.
constexpr int kDecodeRepetitions = 15;
constexpr double kDecodeMinSeconds = 0.2;

void BM_JpegDecode_Viewer(benchmark::State& state) {
  for (auto _ : state) {
    auto bitmap = hv::LoadBitmapFile(kPhoto.string(), true);
    if (!bitmap) {
      state.SkipWithError("the photograph does not decode");
      break;
    }
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_JpegDecode_Viewer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(kDecodeMinSeconds)
    ->Repetitions(kDecodeRepetitions)
    ->ReportAggregatesOnly(true);

extern "C" char** environ;

// Runs djpeg on the photograph; false when it cannot be started or fails.
bool RunDjpeg() {
  std::string program = "djpeg", outfile = "-outfile", sink = "/dev/null", photo = kPhoto.string();
  char* argv[] = {program.data(), outfile.data(), sink.data(), photo.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, "djpeg", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_JpegDecode_Djpeg(benchmark::State& state) {
  for (auto _ : state)
    if (!RunDjpeg()) {
      state.SkipWithError("djpeg failed");
      break;
    }
}
BENCHMARK(BM_JpegDecode_Djpeg)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(kDecodeMinSeconds)
    ->Repetitions(kDecodeRepetitions)
    ->ReportAggregatesOnly(true);

void BM_DamagedPicturesPage(benchmark::State& state) {
  THost host;
  plat::TStringList anchors;
  hv::TParsedHead head;
  std::string html;
  for (int i = 0; i < 4; ++i)
    html += "<IMG SRC=gross" + std::to_string(i) + ".bmp><IMG SRC=foto" + std::to_string(i) + ".jpg>";
  plat::TBitmap surface;
  surface.SetSize(800, 600);
  bench::TMemoryGrowth growth;
  int errors = 0;
  for (auto _ : state) {
    // Every load reads the files: nothing of the page before stays cached.
    if (hv::ImageCache) hv::ImageCache->PurgeUnused();
    hv::TSectionList doc(&host);
    growth = bench::MemoryGrowthOf([&] {
      hv::ParseHtmlBuffer(doc, anchors, html.data(), int32_t(html.size()), nullptr, nullptr, nullptr, head);
      int32_t maxWidth = 0, charIndex = 0;
      doc.Layout(surface.Canvas(), 0, 600, maxWidth, charIndex);
      doc.Draw(surface.Canvas(), plat::Rect(0, 0, 800, 600), 600, 0, 0);
    });
    errors = 0;
    for (int i = 0; i < doc.Count(); ++i)
      if (auto* section = dynamic_cast<hv::TSection*>(doc.Items(i)))
        for (int k = 0; k < section->Images.Count(); ++k)
          errors += section->Images.Items(k)->Picture == hv::ErrorImage ? 1 : 0;
    doc.ClearContents();
  }
  state.counters["error_pictures"] = errors;
  // Raw figures: what stays may be less than before (freed memory), and
  // both are -1 byte where the system does not tell.
  state.counters["peak_MB"] = double(growth.Peak) / (1 << 20);
  state.counters["kept_MB"] = double(growth.Kept) / (1 << 20);
}
BENCHMARK(BM_DamagedPicturesPage)->Unit(benchmark::kMillisecond)->Iterations(3);

bool MakeFiles() {
  fs::create_directories(Folder());
  const gifw::Bytes anim = Animation();
  for (int i = 0; i < 20; ++i)
    std::ofstream(Folder() / ("anim" + std::to_string(i) + ".gif"), std::ios::binary)
        .write(reinterpret_cast<const char*>(anim.data()), std::streamsize(anim.size()));
  auto write = [](const fs::path& file, const damaged::Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  for (int i = 0; i < 4; ++i) {
    write(Folder() / ("gross" + std::to_string(i) + ".bmp"), damaged::HugeShortBmp());
    write(Folder() / ("foto" + std::to_string(i) + ".jpg"), damaged::JpegCutAfterScanHeader(6400, 6400));
  }
  // A photograph-like picture: smooth shading with some noise, as a PPM
  // that libjpeg-turbo's cjpeg compresses.
  const fs::path ppm = Folder() / "photo.ppm";
  {
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n2000 1500\n255\n";
    uint32_t seed = 7;
    std::string row(2000 * 3, '\0');
    for (int y = 0; y < 1500; ++y) {
      for (int x = 0; x < 2000; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int noise = int(seed >> 28);
        row[size_t(x) * 3] = char(std::min(255, 90 + x / 16 + noise));
        row[size_t(x) * 3 + 1] = char(std::min(255, 60 + y / 10 + noise));
        row[size_t(x) * 3 + 2] = char(std::min(255, 40 + (x + y) / 24 + noise));
      }
      out.write(row.data(), std::streamsize(row.size()));
    }
  }
  const std::string make = "cjpeg -quality 90 -outfile '" + kPhoto.string() + "' '" + ppm.string() + "'";
  return std::system(make.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  plat::SetScreenBitsForTesting(24);
  hv::InitializeSharedImages();
  plat::SetClockSource([] { return clockNow; });
  if (!MakeFiles()) std::fprintf(stderr, "cjpeg is missing: no photograph to decode\n");
  InitializeInterleaved(argc, argv);
  RatioReporter reporter("BM_JpegDecode_Viewer", "BM_JpegDecode_Djpeg", "JPEG 2000x1500: viewer / djpeg wall time",
                         1.3);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  plat::SetClockSource(nullptr);
  hv::FinalizeSharedImages();
  fs::remove_all(Folder());
  return 0;
}
