// Hostile and damaged archives: a clear failure message, nothing written
// outside the current folder, no partial file, no crash.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "unzlib/UnzHarness.h"
#include "unzlib/ZipBuilder.h"

namespace ztest {
namespace {

// Each test gets a fresh library and temporary folder; extraction runs inside out/ with the
// archive beside it at a.zip, and SetUp stops the test when the library did not load.
class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Loaded());
    std::filesystem::create_directory(dir / "out");
  }
  std::string Archive(const std::string& bytes) {
    WriteFile(dir / "a.zip", bytes);
    return dir / "a.zip";
  }
  // Everything below the temporary folder other than the archive and out/.
  std::vector<std::string> Outside() {
    std::vector<std::string> v;
    for (const std::string& n : ListFolder(dir.path()))
      if (n != "a.zip" && n != "out") v.push_back(n);
    return v;
  }

  UnzLibrary lib;
  TempFolder dir;
};

struct NameCase {
  const char* stored;
  const char* flat;  // name written without folders; nullptr: refused
  const char* kept;  // path written with folders; nullptr: refused
};

// Flat mode keeps only the last component, so "../x" still lands as out/x; with folders, any climb
// out of out/ or drive prefix is refused, "." steps vanish and backslashes count as separators;
// ".." alone names no file and is refused in both modes.
const NameCase kNames[] = {
    {"../x", "x", nullptr},
    {"..\\x", "x", nullptr},
    {"C:\\x", "x", nullptr},
    {"C:x", "x", nullptr},
    {"a/../../x", "x", nullptr},
    {"sub\\..\\..\\x", "x", nullptr},
    {"..", nullptr, nullptr},
    {"a/./b.txt", "b.txt", "a/b.txt"},
    {"a\\b\\c.txt", "c.txt", "a/b/c.txt"},
};

TEST_F(BadInput, NamesNeverLeaveTheCurrentFolder) {
  for (const NameCase& c : kNames) {
    for (const bool keep : {false, true}) {
      SCOPED_TRACE(std::string(c.stored) + (keep ? " with folders" : " flat"));
      // Recreated per case so a file from the previous case is not taken for this one's.
      std::filesystem::remove_all(dir / "out");
      std::filesystem::create_directory(dir / "out");
      const std::string archive = Archive(BuildZip({{c.stored, "payload"}}).bytes);
      CurrentFolder cd(dir / "out");
      UnzOptions o;
      o.dirNames = keep;
      const UnzRun run = lib.Run(archive, o);
      const char* expected = keep ? c.kept : c.flat;
      if (expected) {
        EXPECT_EQ(run.result, 0) << run.Failures();
        EXPECT_EQ(ReadFile(dir / ("out/" + std::string(expected))), "payload");
      } else {
        EXPECT_TRUE(run.HasError(inst::UnzErrUnsafeName)) << run.Failures();
        EXPECT_TRUE(ListFolder(dir / "out").empty());
      }
      // Checked in both modes, refused or not: nothing may appear beside a.zip and out/.
      EXPECT_TRUE(Outside().empty());
      // Even a refused entry ends with a closed batch.
      EXPECT_EQ(run.events.back().kind, inst::UnzEventBatchEnd);
    }
  }
}

TEST_F(BadInput, AbsoluteNameIsWrittenFlatOrRefused) {
  const std::string victim = dir / "victim";
  // The stored name is the absolute path of a file beside out/.
  const std::string archive = Archive(BuildZip({{victim, "payload"}}).bytes);
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  UnzRun run = lib.Run(archive, o);
  // Flat mode drops the folders and writes only the name's last part, out/victim.
  EXPECT_EQ(ReadFile(dir / "out/victim"), "payload");
  o.dirNames = true;
  run = lib.Run(archive, o);
  EXPECT_TRUE(run.HasError(inst::UnzErrUnsafeName));
  // With folders kept the name is refused, and the absolute target is never created.
  EXPECT_FALSE(Exists(victim));
}

TEST_F(BadInput, PlantedLinksAreNotFollowed) {
  std::filesystem::create_directory(dir / "elsewhere");
  WriteFile(dir / "elsewhere/target", "orig");
  // out/sub is a link to a folder outside, out/x a link to a file there; neither may lead a write
  // out of out/.
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "out/sub");
  std::filesystem::create_symlink(dir / "elsewhere/target", dir / "out/x");
  const std::string archive = Archive(BuildZip({{"sub/y", "new"}, {"x", "new"}}).bytes);
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  o.dirNames = true;
  const UnzRun run = lib.Run(archive, o);
  // sub/y must fail rather than be created through the link, and elsewhere keeps only its original
  // file with its original text.
  EXPECT_TRUE(run.HasError(inst::UnzErrCreateFile)) << run.Failures();
  EXPECT_EQ(ListFolder(dir / "elsewhere"), std::vector<std::string>{"target"});
  EXPECT_EQ(ReadFile(dir / "elsewhere/target"), "orig");
  // The link itself is replaced by the extracted file.
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "out/x"));
  EXPECT_EQ(ReadFile(dir / "out/x"), "new");
}

struct DamageCase {
  const char* label;
  std::string (*make)();
  std::set<int> errors;  // acceptable error numbers of the failure message
  const char* survivor;  // a good entry that must still come out, or nullptr
};

std::string Garbage() { return RandomBytes(5000, 7); }
std::string Empty() { return ""; }
std::string NoEntries() { return BuildZip({}).bytes; }
// Two 40000-byte random entries cut at half lose the central directory and the end record.
std::string Truncated() {
  const std::string z = BuildZip({{"a.bin", RandomBytes(40000, 1)}, {"b.bin", RandomBytes(40000, 2)}}).bytes;
  return z.substr(0, z.size() / 2);
}
// Ten bytes off the end fall inside the end record, whose fixed part is 22 bytes when there is no
// archive comment.
std::string CutTail() {
  const std::string z = BuildZip({{"a.bin", RandomBytes(40000, 1)}}).bytes;
  return z.substr(0, z.size() - 10);
}
// Compressed size (local 18, central 20) and uncompressed size (local 22, central 24) all claim
// 0x7FFFFFF0 bytes in a file of little more than 1000.
std::string SizesPastEnd() {
  ZipBuilt z = BuildZip({{"a.bin", RandomBytes(1000, 3)}});
  Patch32(z.bytes, z.localOffsets[0] + 18, 0x7FFFFFF0);
  Patch32(z.bytes, z.localOffsets[0] + 22, 0x7FFFFFF0);
  Patch32(z.bytes, z.centralOffsets[0] + 20, 0x7FFFFFF0);
  Patch32(z.bytes, z.centralOffsets[0] + 24, 0x7FFFFFF0);
  return z.bytes;
}
// Only the local header's sizes change; the central record keeps the true ones.
std::string LocalSizesPastEnd() {
  ZipBuilt z = BuildZip({{"a.bin", RandomBytes(1000, 3)}});
  Patch32(z.bytes, z.localOffsets[0] + 18, 0x7FFFFFF0);
  Patch32(z.bytes, z.localOffsets[0] + 22, 0x7FFFFFF0);
  return z.bytes;
}
// The local header of the first entry says something else than its central record.
std::string LocalDiffers(std::size_t field, std::uint32_t value, bool wide) {
  ZipBuilt z = BuildZip({{"bad.bin", RandomBytes(1000, 3)}, {"good.txt", "fine"}});
  // field is an offset into the first entry's local header; wide writes 32 bits, otherwise 16.
  if (wide) Patch32(z.bytes, z.localOffsets[0] + field, value);
  else Patch16(z.bytes, z.localOffsets[0] + field, value);
  return z.bytes;
}
std::string LocalName() {
  ZipBuilt z = BuildZip({{"bad.bin", RandomBytes(1000, 3)}, {"good.txt", "fine"}});
  // Byte 30 is the first byte of the local name, so the local header says "cad.bin" while the
  // central record still says "bad.bin".
  z.bytes[z.localOffsets[0] + 30] = 'c';
  return z.bytes;
}
// Local header offsets: 8 method, 6 flags (1 sets the encryption bit), 14 CRC-32, 22 uncompressed
// size, here 999 against the real 1000.
std::string LocalMethod() { return LocalDiffers(8, 8, false); }
std::string LocalEncryption() { return LocalDiffers(6, 1, false); }
std::string LocalCrc() { return LocalDiffers(14, 0x12345678, true); }
std::string LocalSize() { return LocalDiffers(22, 999, true); }
// A streamed local header may leave its compressed size empty, but the size it
// does give must still be the central record's.
std::string StreamedLocalSize() {
  ZipBuilt z = BuildZip({{"bad.bin", RandomBytes(1000, 3)}, {"good.txt", "fine"}});
  // Flags become 8, the bit for sizes given after the data, which also clears any other flag;
  // compressed size 0 is then allowed, but uncompressed 999 still differs from 1000.
  Patch16(z.bytes, z.localOffsets[0] + 6, 8);
  Patch32(z.bytes, z.localOffsets[0] + 18, 0);
  Patch32(z.bytes, z.localOffsets[0] + 22, 999);
  return z.bytes;
}
// The last entry's sizes, in both headers, reach into the central directory.
std::string DataIntoCentral() {
  ZipBuilt z = BuildZip({{"good.txt", "fine"}, {"bad.bin", RandomBytes(1000, 3)}});
  for (std::size_t at : {z.localOffsets[1] + 18, z.localOffsets[1] + 22, z.centralOffsets[1] + 20,
                         z.centralOffsets[1] + 24})
    Patch32(z.bytes, at, 1020);
  return z.bytes;
}
std::string LocalHeaderMissing() {
  ZipBuilt z = BuildZip({{"bad.bin", RandomBytes(1000, 3)}, {"good.txt", "fine"}});
  // The first byte of the local signature is replaced, so the central record points at no header.
  z.bytes[z.localOffsets[0]] = 'X';
  return z.bytes;
}
std::string CrcMismatch() {
  ZipBuilt z = BuildZip({{"bad.bin", RandomBytes(50000, 4)}, {"good.txt", "fine"}});
  // One byte of the first entry's data, 40000 bytes in, is changed after its CRC was recorded.
  z.bytes[z.dataOffsets[0] + 40000] ^= 0x55;
  return z.bytes;
}
std::string UnknownMethod() {
  // The third field is the method; 6 is one the library does not extract.
  return BuildZip({{"imploded.bin", RandomBytes(3000, 5), 6}, {"good.txt", "fine"}}).bytes;
}

// Damage that keeps the directory from being read leaves nothing; damage to the first entry alone
// must still let good.txt out.
const DamageCase kDamage[] = {
    {"garbage", Garbage, {inst::UnzErrOpenArchive}, nullptr},
    {"empty_file", Empty, {inst::UnzErrOpenArchive}, nullptr},
    {"no_entries", NoEntries, {inst::UnzErrOpenArchive}, nullptr},
    {"truncated", Truncated, {inst::UnzErrOpenArchive, inst::UnzErrDamaged}, nullptr},
    {"cut_tail", CutTail, {inst::UnzErrOpenArchive, inst::UnzErrDamaged}, nullptr},
    {"sizes_past_end", SizesPastEnd, {inst::UnzErrOpenArchive, inst::UnzErrDamaged}, nullptr},
    {"local_sizes_past_end", LocalSizesPastEnd, {inst::UnzErrOpenArchive, inst::UnzErrDamaged}, nullptr},
    {"local_name", LocalName, {inst::UnzErrDamaged}, "good.txt"},
    {"local_method", LocalMethod, {inst::UnzErrDamaged}, "good.txt"},
    {"local_encryption", LocalEncryption, {inst::UnzErrDamaged}, "good.txt"},
    {"local_crc", LocalCrc, {inst::UnzErrDamaged}, "good.txt"},
    {"local_size", LocalSize, {inst::UnzErrDamaged}, "good.txt"},
    {"streamed_local_size", StreamedLocalSize, {inst::UnzErrDamaged}, "good.txt"},
    {"local_header_missing", LocalHeaderMissing, {inst::UnzErrDamaged}, "good.txt"},
    {"data_into_central", DataIntoCentral, {inst::UnzErrDamaged}, "good.txt"},
    {"crc_mismatch", CrcMismatch, {inst::UnzErrCrc}, "good.txt"},
    {"unknown_method", UnknownMethod, {inst::UnzErrUnsupported}, "good.txt"},
};

TEST_F(BadInput, DamagedArchivesFailClearlyAndLeaveNoPartialFile) {
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(dir / "out");
    std::filesystem::create_directory(dir / "out");
    const std::string archive = Archive(c.make());
    CurrentFolder cd(dir / "out");
    const UnzRun run = lib.Run(archive, UnzOptions{});
    ASSERT_FALSE(run.events.empty());
    bool failed = false;
    // Every error event must carry one of the case's numbers and a non-empty text, and at least
    // one must appear.
    for (const UnzEvent& e : run.events)
      if (e.kind == inst::UnzEventError) {
        EXPECT_EQ(c.errors.count(e.error), 1u) << e.error << ": " << e.text;
        EXPECT_FALSE(e.text.empty());
        failed = true;
      }
    EXPECT_TRUE(failed);
    EXPECT_NE(run.result, 0);
    EXPECT_EQ(run.events.back().kind, inst::UnzEventBatchEnd);
    const std::vector<std::string> left = ListFolder(dir / "out");
    // The damaged entry leaves no partial file: out/ holds just the survivor, or nothing.
    if (c.survivor) {
      EXPECT_EQ(left, std::vector<std::string>{c.survivor});
    } else {
      EXPECT_TRUE(left.empty());
    }
  }
}

TEST_F(BadInput, TestModeReportsDamageAndWritesNothing) {
  const std::string archive = Archive(CrcMismatch());
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  // Test mode checks the entries without writing any of them, yet still reports the CRC error.
  o.test = true;
  const UnzRun run = lib.Run(archive, o);
  EXPECT_TRUE(run.HasError(inst::UnzErrCrc));
  EXPECT_TRUE(ListFolder(dir / "out").empty());
}

TEST_F(BadInput, ReadOnlyFolderIsReported) {
  const std::string archive = Archive(BuildZip({{"a.txt", "abc"}, {"sub/b.txt", "def"}}).bytes);
  // Run in a child so the dropped rights and the folder's mode do not carry over to later tests;
  // the child returns which check failed, 1 to 4, or 0.
  const int code = InChild([&] {
    DropFileRights();
    ::chmod((dir / "out").c_str(), 0555);
    CurrentFolder cd(dir / "out");
    // Both modes must fail: flat only creates files, while with folders sub/ must be made as well.
    for (const bool keep : {false, true}) {
      UnzOptions o;
      o.dirNames = keep;
      const UnzRun run = lib.Run(archive, o);
      if (!run.HasError(inst::UnzErrCreateFile)) return 1;
      if (run.result != inst::UnzErrCreateFile) return 2;
      if (!ListFolder(dir / "out").empty()) return 3;
      if (run.events.back().kind != inst::UnzEventBatchEnd) return 4;
    }
    return 0;
  });
  EXPECT_EQ(code, 0);
}

TEST_F(BadInput, FullDiskStopsAndLeavesNoPartialFile) {
  const std::string archive =
      Archive(BuildZip({{"small.txt", "abc"}, {"big.bin", RandomBytes(300000, 6)}, {"after.txt", "x"}}).bytes);
  const int code = InChild([&] {
    // A file size limit makes writes fail as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // 100000 bytes lets small.txt (3 bytes) through but stops big.bin's 300000 random bytes part
    // way; with SIGXFSZ ignored the write returns an error instead of ending the process.
    const rlimit limit{100000, 100000};
    setrlimit(RLIMIT_FSIZE, &limit);
    CurrentFolder cd(dir / "out");
    const UnzRun run = lib.Run(archive, UnzOptions{});
    if (!run.HasError(inst::UnzErrDiskFull)) return 1;
    if (run.result != inst::UnzErrDiskFull) return 2;
    // The run stops there: no partial big.bin remains and after.txt is not extracted.
    if (ListFolder(dir / "out") != std::vector<std::string>{"small.txt"}) return 3;
    if (run.events.back().kind != inst::UnzEventBatchEnd) return 4;
    return 0;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace ztest
