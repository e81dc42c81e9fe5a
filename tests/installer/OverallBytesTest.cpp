// The overall figure ("insgesamt") and its bar go by the bytes of all
// entries: at every event of a real extraction they show no more than the
// bytes on disk, and they are full once the last byte is written.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

#include "UserFiles.h"
#include "controls/DcScroll.h"
#include "installer/ZipUnpack.h"

namespace installer_test {
namespace {

// Bytes the library has written below `folder`: its files, and the files
// without a name that it is still writing there.
std::uintmax_t BytesOnDisk(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file()) bytes += e.file_size();
  for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
    const std::string target = fs::read_symlink(fd.path(), ec).string();
    if (!ec && target.rfind(folder.string() + "/", 0) == 0 && target.ends_with(" (deleted)"))
      bytes += fs::file_size(fd.path(), ec);
  }
  return bytes;
}

int ShownPercent() {
  const std::string caption = Form1->Label3->Caption();
  const std::string prefix = "insgesamt: ";
  EXPECT_EQ(caption.rfind(prefix, 0), 0u) << caption;
  return std::stoi(caption.substr(prefix.size()));
}

struct Seen {
  inst::ProgressType type;
  int shown;
  std::uintmax_t onDisk;
  int file;  // 1 = the first file
};

class OverallBytes : public UserFiles {
 protected:
  // Installs the entries into a new folder, noting the display after each event.
  std::vector<Seen> Install(const std::vector<ztest::ZipBuildEntry>& entries) {
    SetTarget("C:\\Spiele\\Neu");
    UseArchive(ztest::BuildZip(entries).bytes);
    std::vector<Seen> seen;
    int file = 0;
    auto handler = Form1->ZipUnpacker1->OnProgress;
    Form1->ZipUnpacker1->OnProgress = [&, handler](plat::TObject* s, inst::ProgressType t, const std::string& name,
                                                   std::int64_t size) {
      if (t == inst::ProgrFileStart) ++file;
      handler(s, t, name, size);
      seen.push_back({t, ShownPercent(), BytesOnDisk(OnC("Spiele/Neu")), file});
      EXPECT_EQ(Form1->DcScroll1->Position(), seen.back().shown);
    };
    ClickStart();
    EXPECT_EQ(Form1->Label4->Caption(), "Datentransfer abgeschlossen.");
    return seen;
  }
};

void ExpectByBytes(const std::vector<Seen>& seen, const std::vector<ztest::ZipBuildEntry>& entries) {
  std::uintmax_t total = 0;
  for (const auto& e : entries) total += e.data.size();
  ASSERT_FALSE(seen.empty());
  int last = 0;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const Seen& s = seen[i];
    SCOPED_TRACE(testing::Message() << "event " << i << " of file " << s.file << ": " << s.shown << "% with "
                                    << s.onDisk << " of " << total << " bytes on disk");
    EXPECT_LE(static_cast<std::uintmax_t>(s.shown), s.onDisk * 100 / total);
    EXPECT_GE(s.shown, last);
    last = s.shown;
    // Until the last file is written, the figure is not full.
    if (s.onDisk < total) {
      EXPECT_LT(s.shown, 100);
    }
    // A file that begins finds the ones before it complete on disk and counted.
    if (s.type == inst::ProgrFileStart) {
      std::uintmax_t before = 0;
      for (int f = 0; f + 1 < s.file; ++f) before += entries[static_cast<std::size_t>(f)].data.size();
      EXPECT_EQ(s.onDisk, before);
      EXPECT_EQ(static_cast<std::uintmax_t>(s.shown), before * 100 / total);
    }
  }
  EXPECT_EQ(seen.back().type, inst::ProgrBatchEnd);
  EXPECT_EQ(seen.back().onDisk, total);
  EXPECT_EQ(seen.back().shown, 100);
}

TEST_F(OverallBytes, TwoFilesOfDifferentSizes) {
  const std::vector<ztest::ZipBuildEntry> entries = {{"klein.txt", Pattern(40000, 1)},
                                                     {"gross.dat", Pattern(2000000, 2)}};
  ExpectByBytes(Install(entries), entries);
}

class OverallBytesRandom : public OverallBytes, public ::testing::WithParamInterface<int> {};

TEST_P(OverallBytesRandom, AnyMixOfSizes) {
  std::mt19937 random(static_cast<unsigned>(4762 + GetParam()));
  std::vector<ztest::ZipBuildEntry> entries;
  const int files = 1 + static_cast<int>(random() % 5);
  for (int f = 0; f < files; ++f) {
    // Empty files, whole steps and odd sizes.
    const std::size_t kinds[] = {0, 32768 * (1 + random() % 6), random() % 400000};
    entries.push_back({"datei" + std::to_string(f) + ".dat", Pattern(kinds[random() % 3], static_cast<char>(f))});
  }
  if (entries.back().data.empty()) entries.back().data = "x";
  ExpectByBytes(Install(entries), entries);
}

INSTANTIATE_TEST_SUITE_P(Seeds, OverallBytesRandom, ::testing::Range(0, 4));

}  // namespace
}  // namespace installer_test
