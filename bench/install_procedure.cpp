// The whole install procedure of the main window, headless and without
// sounds, on the 200 MB archive of the extraction benchmark (50 files, half
// text, half random data, traditional encryption), beside the archive
// component alone extracting the same archive. The progress display runs
// inside every 32 KB step of the library; it must not dominate the time.
// Prints the ratio of the two wall times at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchArchive.h"
#include "BenchUnpacker.h"
#include "RatioReporter.h"
#include "controls/Pathlab.h"
#include "installer/MainForm.h"
#include "installer/Startup.h"
#include "installer/ZipMessage.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Timer.h"

namespace fs = std::filesystem;

namespace {

using bench_archive::kPassword;
using bench_archive::Root;
using bench_archive::kFiles;
using bench_archive::kFileSize;

const fs::path& Archive() {
  static const fs::path archive = [] {
    const fs::path zip = bench_archive::MakeArchive();
    // The installer finds its archive as install.dat in its program folder.
    const fs::path medium = Root() / "medium";
    fs::create_directories(medium);
    std::error_code ec;
    fs::remove(medium / "install.dat", ec);
    fs::create_hard_link(zip, medium / "install.dat", ec);
    if (ec) fs::copy_file(zip, medium / "install.dat");
    return zip;
  }();
  return archive;
}

std::string Win(const fs::path& p) { return plat::WindowsPath(p.string()).path; }

// No target, but its parent: the installer makes the target itself.
void FreshTarget(const fs::path& out) {
  fs::remove_all(out);
  fs::create_directories(out.parent_path());
}

void BM_ZipUnpackerAlone(benchmark::State& state) {
  Archive();
  bench_archive::BenchUnpacker unpacker;
  unpacker.ExtractEachIteration(state, Root() / "medium" / "install.dat", Root() / "out-alone" / "Kelvaro_4762",
                                kFiles);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
}

void BM_InstallProcedure(benchmark::State& state) {
  Archive();
  inst::TForm1* form = inst::Form1;
  form->UseProgramFolder(Win(Root() / "medium") + "\\");
  form->ZipUnpacker1->SetDLLDirectory(Win(KELVARO_MEDIUM_DIR));
  const fs::path out = Root() / "out-install" / "Kelvaro_4762";
  form->PathLabel1->SetCaption(Win(out));
  for (auto _ : state) {
    state.PauseTiming();
    FreshTarget(out);
    state.ResumeTiming();
    form->SB_StartClick(form->SpeedButton2);
    state.PauseTiming();
    // Only the unpacking is measured; the shortcut steps do not run.
    form->Timer3->SetEnabled(false);
    const bool ok = form->Label4->Caption() == "Datentransfer abgeschlossen." &&
                    form->UnpackedFileList().RowCount() == kFiles + 1;
    state.ResumeTiming();
    if (!ok) state.SkipWithError("installation failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
  fs::current_path(Root());
}

BENCHMARK(BM_ZipUnpackerAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_InstallProcedure)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);


}  // namespace

int main(int argc, char** argv) {
  // Headless, and no sound device: the procedure's sounds return at once.
  setenv("KELVARO_HEADLESS", "1", 1);
  setenv("KELVARO_AUDIO", "none", 1);
  inst::SetZipMessageSink([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  plat::Application->Initialize();
  inst::CreateInstallerForms(kPassword);
  inst::Form1->Show();
  plat::Application->ProcessMessages();

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter("BM_InstallProcedure", "BM_ZipUnpackerAlone", "install procedure / TZipUnpacker alone wall time", 1.3);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Root() / "out-alone", ec);
  fs::remove_all(Root() / "out-install", ec);
  return 0;
}
