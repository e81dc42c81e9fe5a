// Extracting a 200 MB archive (50 files, half compressible text, half random
// data, traditional encryption as install.dat has it) and an archive of
// 10 000 small files in 50 folders through TZipUnpacker and Install.uzl,
// beside unzip, 7z and bsdtar on the same archives into the same kind of
// folder. Prints the ratios of the wall times at the end.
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

fs::path Archive() {
  static const fs::path archive = bench_archive::MakeArchive();
  return archive;
}

fs::path SmallArchive() {
  static const fs::path archive = bench_archive::MakeSmallArchive();
  return archive;
}

fs::path FreshTarget(const char* name) {
  const fs::path out = Root() / name;
  fs::remove_all(out);
  fs::create_directories(out);
  return out;
}

struct Load {
  fs::path (*archive)();
  int files;
  std::int64_t bytes;
  bool keepFolders;
};
const Load kLarge{&Archive, kFiles, static_cast<std::int64_t>(kFiles) * static_cast<std::int64_t>(kFileSize), false};
const Load kSmall{&SmallArchive, bench_archive::kSmallFiles,
                  static_cast<std::int64_t>(bench_archive::kSmallFiles) * static_cast<std::int64_t>(bench_archive::kSmallFileSize),
                  true};

void Unpacker(benchmark::State& state, const Load& load) {
  inst::SetZipMessageSink([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  const fs::path archive = load.archive();
  auto form = std::make_unique<plat::TForm>(nullptr);
  auto* zip = new inst::TZipUnpacker(form.get());
  zip->SetDLLDirectory(plat::WindowsPath(KELVARO_MEDIUM_DIR).path);
  zip->ExtrOptions = {inst::ExtrOverWrite};
  if (load.keepFolders) zip->ExtrOptions = {inst::ExtrOverWrite, inst::ExtrDirNames};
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
    if (zip->LastResult() != 0 || files != load.files) state.SkipWithError("extraction failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * load.bytes);
  fs::current_path(Root());
}

// A peer tool, run as a whole process; %A the archive, %O the target folder.
void Tool(benchmark::State& state, const Load& load, const std::string& command) {
  const fs::path archive = load.archive();
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = FreshTarget("out-tool");
    std::string cmd = command;
    cmd.replace(cmd.find("%A"), 2, "'" + archive.string() + "'");
    cmd.replace(cmd.find("%O"), 2, "'" + out.string() + "'");
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError(("failed: " + cmd).c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * load.bytes);
}

const std::string kPass = std::string("'") + kPassword + "'";
const std::string kUnzip = "unzip -qq -o -P " + kPass + " %A -d %O";
const std::string k7z = "7z x -y -bd -p" + kPass + " -o%O %A > /dev/null";
const std::string kBsdtar = "bsdtar --passphrase " + kPass + " -xf %A -C %O";

void BM_ZipUnpacker(benchmark::State& state) { Unpacker(state, kLarge); }
void BM_UnzipTool(benchmark::State& state) { Tool(state, kLarge, kUnzip); }
void BM_7zTool(benchmark::State& state) { Tool(state, kLarge, k7z); }
void BM_BsdtarTool(benchmark::State& state) { Tool(state, kLarge, kBsdtar); }
void BM_SmallFiles_ZipUnpacker(benchmark::State& state) { Unpacker(state, kSmall); }
void BM_SmallFiles_UnzipTool(benchmark::State& state) { Tool(state, kSmall, kUnzip); }
void BM_SmallFiles_7zTool(benchmark::State& state) { Tool(state, kSmall, k7z); }
void BM_SmallFiles_BsdtarTool(benchmark::State& state) { Tool(state, kSmall, kBsdtar); }

BENCHMARK(BM_ZipUnpacker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UnzipTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_7zTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_BsdtarTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SmallFiles_ZipUnpacker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SmallFiles_UnzipTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SmallFiles_7zTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SmallFiles_BsdtarTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({
      {"BM_ZipUnpacker", "BM_UnzipTool", "large archive: TZipUnpacker + Install.uzl / unzip wall time", 1.0},
      {"BM_ZipUnpacker", "BM_7zTool", "large archive: TZipUnpacker + Install.uzl / 7z x wall time", 1.0},
      {"BM_ZipUnpacker", "BM_BsdtarTool", "large archive: TZipUnpacker + Install.uzl / bsdtar wall time", 1.0},
      {"BM_SmallFiles_ZipUnpacker", "BM_SmallFiles_UnzipTool", "10 000 small files: Install.uzl / unzip wall time", 1.0},
      {"BM_SmallFiles_ZipUnpacker", "BM_SmallFiles_7zTool", "10 000 small files: Install.uzl / 7z x wall time", 1.0},
      {"BM_SmallFiles_ZipUnpacker", "BM_SmallFiles_BsdtarTool", "10 000 small files: Install.uzl / bsdtar wall time", 1.0},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Root() / "out-component", ec);
  fs::remove_all(Root() / "out-tool", ec);
  return 0;
}
