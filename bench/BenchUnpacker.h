#pragma once
// The installer's archive component set up as the medium has it, for the
// benchmarks that extract the benchmark archive with it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchArchive.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Form.h"

namespace bench_archive {

// On a form of its own: the medium's Install.uzl, files overwritten (and,
// with keepFolders, the archive's folders kept), the archive's password. It
// counts the files it starts.
class BenchUnpacker {
 public:
  explicit BenchUnpacker(bool keepFolders = false)
      : form_(std::make_unique<plat::TForm>(nullptr)), zip_(new inst::TZipUnpacker(form_.get())) {
    zip_->SetDLLDirectory(plat::WindowsPath(KELVARO_MEDIUM_DIR).path);
    zip_->ExtrOptions = {inst::ExtrOverWrite};
    if (keepFolders) zip_->ExtrOptions = {inst::ExtrOverWrite, inst::ExtrDirNames};
    zip_->SetPassword(kPassword);
    zip_->OnProgress = [this](plat::TObject*, inst::ProgressType t, const std::string&, int) {
      files_ += t == inst::ProgrFileStart;
    };
  }

  // The archive to read and the folder, already there, to extract into.
  void Aim(const fs::path& archive, const fs::path& out) {
    zip_->SetZipFilename(plat::WindowsPath(archive.string()).path);
    zip_->ExtrBaseDir = plat::WindowsPath(out.string()).path;
  }

  // One extraction; whether it succeeded and started `expectedFiles` files.
  bool Extract(int expectedFiles) {
    files_ = 0;
    zip_->ExtractFiles();
    return zip_->LastResult() == 0 && files_ == expectedFiles;
  }

  // One extraction an iteration into `out`, made afresh outside the timing; a
  // failed one ends the benchmark with an error. Leaves the benchmark folder
  // the current one again (the component enters its target).
  void ExtractEachIteration(benchmark::State& state, const fs::path& archive, const fs::path& out,
                            int expectedFiles) {
    for (auto _ : state) {
      state.PauseTiming();
      fs::remove_all(out);
      fs::create_directories(out);
      state.ResumeTiming();
      Aim(archive, out);
      if (!Extract(expectedFiles)) state.SkipWithError("extraction failed");
    }
    fs::current_path(Root());
  }

 private:
  std::unique_ptr<plat::TForm> form_;
  inst::TZipUnpacker* zip_;  // owned by form_
  int files_ = 0;
};

}  // namespace bench_archive
