// The archive component's reading of the entry headers, which sizes entries
// streamed with a data descriptor from the central directory: on the 10 000
// file archive (every entry streamed, a central directory of about 700 kB)
// and on a sparse archive of 1 GB whose end record claims a directory that
// fills the whole hole. Prints the wall times, then the peak memory of one
// header read of each in a fresh process of this program, and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchArchive.h"
#include "Interleaving.h"
#include "ProcStatus.h"
#include "installer/ZipMessage.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Form.h"

namespace fs = std::filesystem;

namespace {

void Put(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// One streamed entry, then a hole to 1 GB, then an end record that claims
// the hole as its central directory.
fs::path MakeSparseArchive() {
  const fs::path zip = bench_archive::Root() / "sparse.zip";
  if (fs::exists(zip)) return zip;
  fs::create_directories(bench_archive::Root());
  std::string head;
  Put(head, 0x04034B50, 4);
  Put(head, 20, 2);
  Put(head, 0x0008, 2);  // sizes after the data
  Put(head, 0, 2);
  Put(head, 0, 4);
  Put(head, 0, 4);
  Put(head, 0, 4);
  Put(head, 0, 4);
  const std::string name = "Spiel.dat";
  Put(head, static_cast<std::uint32_t>(name.size()), 2);
  Put(head, 0, 2);
  head += name + std::string(4096, 'd');
  const std::uint64_t end = (1ull << 30) - 22;
  std::string record;
  Put(record, 0x06054B50, 4);
  Put(record, 0, 4);
  Put(record, 1, 2);
  Put(record, 1, 2);
  Put(record, static_cast<std::uint32_t>(end - head.size()), 4);
  Put(record, static_cast<std::uint32_t>(head.size()), 4);
  Put(record, 0, 2);
  const fs::path part = bench_archive::Root() / "sparse-part.zip";
  std::ofstream(part, std::ios::binary) << head;
  fs::resize_file(part, end);
  std::ofstream(part, std::ios::binary | std::ios::app) << record;
  fs::rename(part, zip);
  return zip;
}

fs::path Sparse() {
  static const fs::path archive = MakeSparseArchive();
  return archive;
}

fs::path Normal() {
  static const fs::path archive = bench_archive::MakeSmallArchive();
  return archive;
}

// One header read; the number of entries found, -1 when it raised.
int ReadHeaders(inst::TZipUnpacker& zip, const fs::path& archive) {
  try {
    zip.SetZipFilename(plat::WindowsPath(archive.string()).path);
  } catch (const plat::EStreamError&) {
    return -1;
  }
  return zip.EntryCount();
}

struct Unpacker {
  std::unique_ptr<plat::TForm> form = std::make_unique<plat::TForm>(nullptr);
  inst::TZipUnpacker* zip = new inst::TZipUnpacker(form.get());  // the form frees it
  Unpacker() {
    inst::SetZipMessageSink([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  }
};

void BM_HeadersNormal(benchmark::State& state) {
  Unpacker u;
  const fs::path archive = Normal();
  for (auto _ : state)
    if (ReadHeaders(*u.zip, archive) != bench_archive::kSmallFiles + bench_archive::kSmallFolders)
      state.SkipWithError("entries missing");
}

void BM_HeadersSparse(benchmark::State& state) {
  Unpacker u;
  const fs::path archive = Sparse();
  for (auto _ : state)
    if (ReadHeaders(*u.zip, archive) != -1) state.SkipWithError("the damaged archive was taken");
}

void Timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_HeadersNormal)->Apply(Timed);
BENCHMARK(BM_HeadersSparse)->Apply(Timed);

// In a fresh process: the rise of the peak resident size during one header read, in bytes.
int MeasureOne(const std::string& which) {
  const fs::path archive = which == "sparse" ? Sparse() : Normal();
  Unpacker u;
  int entries = 0;
  const bench::TMemoryGrowth growth = bench::MemoryGrowthOf([&] { entries = ReadHeaders(*u.zip, archive); });
  if (!growth.Known()) return 1;
  std::printf("%lld %d\n", growth.Peak, entries);
  return 0;
}

long long PeakIn(const char* self, const std::string& which, int& entries) {
  const std::string cmd = std::string("'") + self + "' --peak-of=" + which;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  long long peak = -1;
  if (std::fscanf(p, "%lld %d", &peak, &entries) != 2) peak = -1;
  return pclose(p) == 0 ? peak : -1;
}

void ReportPeaks(const char* self) {
  int normalEntries = 0, sparseEntries = 0;
  const long long normal = PeakIn(self, "normal", normalEntries);
  const long long sparse = PeakIn(self, "sparse", sparseEntries);
  std::printf("peak memory of one header read: 10 000 file archive %.1f kB (%d entries), "
              "1 GB sparse archive %.1f kB (%s)",
              normal / 1024.0, normalEntries, sparse / 1024.0, sparseEntries < 0 ? "refused as damaged" : "taken");
  if (normal > 0 && sparse >= 0) std::printf(", ratio %.3f (target <= 2.00)", double(sparse) / double(normal));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--peak-of=", 10) == 0) return MeasureOne(argv[1] + 10);
  Normal();
  Sparse();
  InitializeInterleaved(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReportPeaks(fs::read_symlink("/proc/self/exe").c_str());
  return 0;
}
