// Extracting a 200 MB archive (50 files, half compressible text, half random
// data, traditional encryption as install.dat has it) through TZipUnpacker
// and Install.uzl, beside Debian's unzip on the same archive into the same
// kind of folder. Prints the ratio of the two wall times at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchArchive.h"
#include "RatioReporter.h"
#include "installer/ZipMessage.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Form.h"

namespace fs = std::filesystem;

namespace {

using bench_archive::kPassword;
using bench_archive::Root;
using bench_archive::kFiles;
using bench_archive::kFileSize;

const fs::path& Archive() {
  static const fs::path archive = bench_archive::MakeArchive();
  return archive;
}

fs::path FreshTarget(const char* name) {
  const fs::path out = Root() / name;
  fs::remove_all(out);
  fs::create_directories(out);
  return out;
}

void BM_ZipUnpacker(benchmark::State& state) {
  inst::SetZipMessageSink([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  const fs::path archive = Archive();
  auto form = std::make_unique<plat::TForm>(nullptr);
  auto* zip = new inst::TZipUnpacker(form.get());
  zip->SetDLLDirectory(plat::WindowsPath(KELVARO_MEDIUM_DIR).path);
  zip->ExtrOptions = {inst::ExtrOverWrite};
  zip->SetPassword(kPassword);
  int files = 0;
  zip->OnProgress = [&](plat::TObject*, inst::ProgressType t, const std::string&, int) { files += t == inst::ProgrFileStart; };
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = FreshTarget("out-component");
    files = 0;
    state.ResumeTiming();
    zip->SetZipFilename(plat::WindowsPath(archive.string()).path);
    zip->ExtrBaseDir = plat::WindowsPath(out.string()).path;
    zip->ExtractFiles();
    if (zip->LastResult() != 0 || files != kFiles) state.SkipWithError("extraction failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
  fs::current_path(Root());
}

void BM_UnzipTool(benchmark::State& state) {
  const fs::path archive = Archive();
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = FreshTarget("out-unzip");
    const std::string cmd = "unzip -qq -o -P '" + std::string(kPassword) + "' '" + archive.string() + "' -d '" + out.string() + "'";
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("unzip failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
}

BENCHMARK(BM_ZipUnpacker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UnzipTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter("BM_ZipUnpacker", "BM_UnzipTool", "TZipUnpacker + Install.uzl / unzip -o -P wall time", 1.2);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Root() / "out-component", ec);
  fs::remove_all(Root() / "out-unzip", ec);
  return 0;
}
