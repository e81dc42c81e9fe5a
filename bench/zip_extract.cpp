// Extracting a 200 MB archive (50 files, half compressible text, half random
// data, traditional encryption as install.dat has it) and an archive of
// 10 000 small files in 50 folders through TZipUnpacker and Install.uzl,
// beside unzip, 7z and bsdtar on the same archives into the same kind of
// folder. Prints the ratios of the wall times at the end, then the peak
// memory of one extraction of each archive by Install.uzl (the rise it causes
// in a fresh process of this program) beside unzip's (the whole process).
// Each extraction is repeated, the repetitions interleaved, and the medians
// are compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchArchive.h"
#include "BenchUnpacker.h"
#include "Interleaving.h"
#include "RatioReporter.h"
#include "installer/ZipMessage.h"

namespace fs = std::filesystem;

namespace {

using bench_archive::kPassword;
using bench_archive::Root;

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
const Load kLarge{&Archive, bench_archive::kFiles,
                  static_cast<std::int64_t>(bench_archive::kFiles) * static_cast<std::int64_t>(bench_archive::kFileSize),
                  false};
const Load kSmall{&SmallArchive, bench_archive::kSmallFiles,
                  static_cast<std::int64_t>(bench_archive::kSmallFiles) * static_cast<std::int64_t>(bench_archive::kSmallFileSize),
                  true};

void Unpacker(benchmark::State& state, const Load& load) {
  const fs::path archive = load.archive();
  bench_archive::BenchUnpacker unpacker(load.keepFolders);
  unpacker.ExtractEachIteration(state, archive, Root() / "out-component", load.files);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * load.bytes);
}

// A path in single quotes for the shell (the bench's own folders hold no quote).
std::string Quoted(const fs::path& p) {
  std::string q(1, '\'');
  q.append(p.string()).push_back('\'');
  return q;
}

// A peer tool, run as a whole process; %A the archive, %O the target folder.
void Tool(benchmark::State& state, const Load& load, const std::string& command) {
  const fs::path archive = load.archive();
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = FreshTarget("out-tool");
    std::string cmd = command;
    cmd.replace(cmd.find("%A"), 2, Quoted(archive));
    cmd.replace(cmd.find("%O"), 2, Quoted(out));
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

// One extraction a repetition; the median of the repetitions stands for it.
void Timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_ZipUnpacker)->Apply(Timed);
BENCHMARK(BM_UnzipTool)->Apply(Timed);
BENCHMARK(BM_7zTool)->Apply(Timed);
BENCHMARK(BM_BsdtarTool)->Apply(Timed);
BENCHMARK(BM_SmallFiles_ZipUnpacker)->Apply(Timed);
BENCHMARK(BM_SmallFiles_UnzipTool)->Apply(Timed);
BENCHMARK(BM_SmallFiles_7zTool)->Apply(Timed);
BENCHMARK(BM_SmallFiles_BsdtarTool)->Apply(Timed);

// --- peak memory of one extraction ---

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
  return -1;
}

// Runs in a child of its own: one extraction, then the rise of the peak
// resident size over what the process held before it, in kB.
int MeasureOneExtraction(const Load& load) {
  const fs::path archive = load.archive();
  const fs::path out = FreshTarget("out-component");
  bench_archive::BenchUnpacker unpacker(load.keepFolders);
  unpacker.Aim(archive, out);
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const long before = StatusKb("VmRSS:");
  const bool extracted = unpacker.Extract(load.files);
  std::printf("%ld\n", StatusKb("VmHWM:") - before);
  return extracted ? 0 : 1;
}

// One of the measurements above, in a fresh process of this program.
long PeakIn(const char* self, const std::string& what) {
  const std::string cmd = std::string("'") + self + "' --peak-of=" + what;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  long kb = -1;
  if (std::fscanf(p, "%ld", &kb) != 1) kb = -1;
  return pclose(p) == 0 ? kb : -1;
}

// unzip's whole process: its largest resident size as the system counts it.
// Started from a fresh process, since a child counts what it held before it
// became unzip.
int MeasureUnzip(const Load& load) {
  const fs::path archive = load.archive();
  const fs::path out = FreshTarget("out-tool");
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    execlp("unzip", "unzip", "-qq", "-o", "-P", kPassword, archive.c_str(), "-d", out.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

void ReportPeaks(const char* self) {
  struct Kind {
    const char* label;
    const char* which;
  } kinds[] = {{"large archive", "large"}, {"10 000 small files", "small"}};
  for (const Kind& k : kinds) {
    const long ours = PeakIn(self, k.which), theirs = PeakIn(self, std::string("unzip-") + k.which);
    std::printf("%s, peak memory of one extraction: Install.uzl %.1f MB, unzip %.1f MB", k.label, ours / 1024.0,
                theirs / 1024.0);
    if (ours > 0 && theirs > 0) std::printf(", ratio %.3f (target <= 2.00)", double(ours) / double(theirs));
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  inst::SetZipMessageSink([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  if (argc == 2 && std::strncmp(argv[1], "--peak-of=", 10) == 0) {
    const std::string what = argv[1] + 10;
    const Load& load = what.find("small") != std::string::npos ? kSmall : kLarge;
    return what.rfind("unzip-", 0) == 0 ? MeasureUnzip(load) : MeasureOneExtraction(load);
  }
  InitializeInterleaved(argc, argv);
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
  ReportPeaks(fs::read_symlink("/proc/self/exe").c_str());
  std::error_code ec;
  fs::remove_all(Root() / "out-component", ec);
  fs::remove_all(Root() / "out-tool", ec);
  return 0;
}
