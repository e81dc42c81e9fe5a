// The paint path of the view and the window, each beside its own baseline:
// - one 1024 x 768 screen of a small page of nested tables and pictures,
//   painted through the windows' clip regions, beside the same document drawn
//   off-screen with one plain rectangle as the clip and copied to a screen;
// - a page of 40 000 text fields loaded and painted, then painted again with
//   the first field focused, beside 10 000 (linear: 4);
// - copying a full 1024 x 768 window to a frame buffer of the usual 32-bit
//   format, beside a memcpy of the same bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "ViewScreen.h"
#include "htmlview/document/FormControlObj.h"
#include "htmlview/document/SectionList.h"
#include "htmlview/view/HtmlView.h"
#include "htmlview/view/PaintPanel.h"
#include "htmlview/view/ScrollBar32.h"
#include "platform/gfx/Gfx.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SdlPixelCopy.h"

namespace {

namespace fs = std::filesystem;

using bench::kScreenHeight;
using bench::kScreenWidth;
using bench::TScreen;

fs::path Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("bench_view_paint_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The small table page beside the help pictures it shows; its Windows path.
std::string TablePage() {
  static const std::string path = [] {
    const fs::path src = fs::path(KELVARO_SOURCE_DIR);
    fs::copy_file(src / "bench/pages/tables.htm", Folder() / "tables.htm", fs::copy_options::overwrite_existing);
    for (const char* picture : {"kelvaro.gif", "karte.bmp", "landschaft.jpg", "pfeil.gif"})
      fs::copy_file(src / "medium/help" / picture, Folder() / picture, fs::copy_options::overwrite_existing);
    return plat::WindowsPath((Folder() / "tables.htm").string()).path;
  }();
  return path;
}

// A page of Fields text inputs, one per paragraph; its Windows path.
std::string FieldsPage(int Fields) {
  const fs::path file = Folder() / ("fields" + std::to_string(Fields) + ".htm");
  if (!fs::exists(file)) {
    std::string html = "<FORM ACTION=suche.htm>";
    for (int i = 0; i < Fields; ++i) html += "<P>Feld " + std::to_string(i) + " <INPUT NAME=f" + std::to_string(i) + ">\n";
    std::ofstream(file, std::ios::binary) << html << "</FORM>";
  }
  return plat::WindowsPath(file.string()).path;
}

void BM_ScreenTablePage(benchmark::State& state) {
  TScreen screen;
  screen.view->LoadHtmlFile(TablePage());
  screen.form->PaintNow();
  for (auto _ : state) {
    screen.view->Invalidate();
    screen.form->PaintNow();
  }
}

// The same screen drawn with no region anywhere, each window at its place on one
// bitmap with a plain rectangle as the clip: the frame, the scroll bars that show,
// and what the paint panel does (an off-screen bitmap of its size, the background,
// the document, the copy to the screen).
void BM_DrawTablePagePlainClip(benchmark::State& state) {
  TScreen screen;
  screen.view->LoadHtmlFile(TablePage());
  screen.form->PaintNow();
  hv::THtmlView& view = *screen.view;
  hv::TPaintPanel& panel = *view.GetPaintPanel();
  const int w = panel.Width(), h = panel.Height();
  plat::TBitmap target;
  target.SetSize(kScreenWidth, kScreenHeight);
  plat::TCanvas& screenCanvas = target.Canvas();
  plat::HDC dc = screenCanvas.Handle();
  for (auto _ : state) {
    screenCanvas.Pen().SetColor(panel.Color());
    screenCanvas.Brush().SetStyle(plat::bsClear);
    screenCanvas.Rectangle(0, 0, view.Width(), view.Height());
    for (plat::TWinControl* bar : {static_cast<plat::TWinControl*>(view.VScrollBar()),
                                   static_cast<plat::TWinControl*>(view.HScrollBar())}) {
      if (!bar->Visible()) continue;
      plat::SetWindowOrgEx(dc, -bar->Left(), -bar->Top(), nullptr);
      bar->PaintWindow(&screenCanvas);
      plat::SetWindowOrgEx(dc, 0, 0, nullptr);
    }
    plat::TBitmap offscreen;
    offscreen.SetSize(w, h);
    plat::TCanvas& canvas = offscreen.Canvas();
    canvas.Brush().SetColor(panel.Color());
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.FillRect(plat::Rect(0, 0, w, h));
    view.Document().Draw(canvas, plat::Rect(view.MarginWidth(), 1, w, h), 2000,
                         view.MarginWidth() - view.HScrollBar()->Position(), view.MarginHeight());
    plat::BitBlt(dc, panel.Left(), panel.Top(), w, h, canvas.Handle(), 0, 0, plat::SRCCOPY);
    benchmark::DoNotOptimize(screenCanvas.Pixels(w / 2, h / 2));
  }
  state.counters["bars"] = double(view.VScrollBar()->Visible()) + double(view.HScrollBar()->Visible());
}

void LoadFields(benchmark::State& state, int Fields) {
  const std::string page = FieldsPage(Fields);
  TScreen screen;
  for (auto _ : state) {
    screen.view->LoadHtmlFile(page);
    screen.form->PaintNow();
    // A field with the focus keeps every control of the page focusable: those not
    // on the screen are put aside, still showing, and the screen is painted again.
    screen.view->Document().AllFormControls.front()->WindowControl()->SetFocus();
    screen.form->PaintNow();
    benchmark::DoNotOptimize(screen.view->DocHeight());
  }
  state.counters["controls"] = static_cast<double>(screen.view->Document().AllFormControls.size());
}
void BM_LoadFields10000(benchmark::State& s) { LoadFields(s, 10000); }
void BM_LoadFields40000(benchmark::State& s) { LoadFields(s, 40000); }

// A window's picture: every pixel differs from its neighbours.
std::unique_ptr<plat::Surface> WindowPicture() {
  auto s = std::make_unique<plat::Surface>(kScreenWidth, kScreenHeight, 32);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) s->Row32(y)[x] = uint32_t(x * 7 + y * 13) & 0xFFFFFF;
  return s;
}

void BM_PresentWindow(benchmark::State& state) {
  const auto picture = WindowPicture();
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
  if (!frame) {
    state.SkipWithError("no SDL surface");
    return;
  }
  for (auto _ : state) {
    plat::CopyToSdlSurface(*picture, plat::Rect(0, 0, kScreenWidth, kScreenHeight), frame);
    benchmark::DoNotOptimize(frame->pixels);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenWidth * kScreenHeight * 4);
  SDL_FreeSurface(frame);
}

void BM_MemcpyWindowBytes(benchmark::State& state) {
  const auto picture = WindowPicture();
  std::vector<uint32_t> frame(size_t(kScreenWidth) * kScreenHeight);
  for (auto _ : state) {
    std::memcpy(frame.data(), picture->Row32(0), frame.size() * 4);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenWidth * kScreenHeight * 4);
}

BENCHMARK(BM_ScreenTablePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTablePagePlainClip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFields10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LoadFields40000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PresentWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyWindowBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::StartHeadless();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({
      {"BM_ScreenTablePage", "BM_DrawTablePagePlainClip", "table page screen over its drawing with a plain clip", 1.2},
      {"BM_LoadFields40000", "BM_LoadFields10000", "40 000 over 10 000 text fields, loaded and painted (linear: 4)", 4.5},
      {"BM_PresentWindow", "BM_MemcpyWindowBytes", "full-window present over a memcpy of its bytes", 1.5},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
