// The callback protocol and the parameter record: steps, stopping, exceptions
// through the call, overwrite rules, file specs and the limits of the texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <utime.h>

#include "unzlib/UnzHarness.h"
#include "unzlib/ZipBuilder.h"

namespace ztest {
namespace {

class Protocol : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Loaded());
    std::filesystem::create_directory(dir / "out");
  }
  std::string Archive(const std::vector<ZipBuildEntry>& entries) {
    WriteFile(dir / "a.zip", BuildZip(entries).bytes);
    return dir / "a.zip";
  }
  std::vector<std::string> Out() { return ListFolder(dir / "out"); }

  UnzLibrary lib;
  TempFolder dir;
};

TEST_F(Protocol, OneStepPerFull32KBWritten) {
  const std::size_t sizes[] = {0, 32767, 32768, 65536, 100000};
  std::vector<ZipBuildEntry> entries;
  for (std::size_t s : sizes) entries.push_back({"f" + std::to_string(s), RandomBytes(s, 1)});
  const std::string archive = Archive(entries);
  // The run writes relative to the current folder, so `cd` has to be alive for the whole run for
  // the files to land in `out`.
  CurrentFolder cd(dir / "out");
  const UnzRun run = lib.Run(archive, UnzOptions{});
  ASSERT_EQ(run.result, 0) << run.Failures();
  std::vector<int> steps;
  for (const UnzEvent& e : run.events) {
    // Each NewFile opens a new counter, and every later Step adds to the newest counter, so steps
    // are credited to the entry announced most recently.
    if (e.kind == inst::UnzEventNewFile) steps.push_back(0);
    if (e.kind == inst::UnzEventStep) ++steps.back();
    // Step and BatchEnd events carry neither a text nor a size; only NewFile and message events
    // fill those fields.
    if (e.kind == inst::UnzEventStep || e.kind == inst::UnzEventBatchEnd) {
      EXPECT_EQ(e.text, "");
      EXPECT_EQ(e.size, 0);
    }
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 0, 1, 2, 3}));
}

// A stored entry of `size` bytes, all of them a hole in the file, with its
// sizes in ZIP64 fields and ZIP64 end records, as a writer has them for an
// entry of 4 GiB and more.
void WriteSparseZip64(const std::string& path, const std::string& name, std::uint64_t size) {
  // This is the local header: signature, version 45, no flags, method 0 (stored), a zero time and
  // date, and the CRC.
  std::string head;
  Put32(head, 0x04034B50);
  Put16(head, 45);
  Put16(head, 0);
  Put16(head, 0);
  Put32(head, 0);
  Put32(head, 0);  // the CRC of the hole is never asked for here
  // Both 32-bit sizes are 0xFFFFFFFF, which sends a ZIP64 reader to the extra field for the real
  // sizes.
  Put32(head, 0xFFFFFFFF);
  Put32(head, 0xFFFFFFFF);
  Put16(head, static_cast<std::uint32_t>(name.size()));
  // The extra field is 20 bytes long: a 4-byte header for id 1, then the 16 bytes of two 64-bit
  // sizes, uncompressed first and then compressed.
  Put16(head, 20);
  head += name;
  Put16(head, 0x0001);
  Put16(head, 16);
  Put64(head, size);
  Put64(head, size);
  // The central header starts right after the data. For "gross.bin" the head is 30 + 9 + 20 = 59
  // bytes, so `centralAt` is 59 + size.
  const std::uint64_t centralAt = head.size() + size;
  std::string tail;
  // This is the central header: 46 fixed bytes, then the name, then the same 20-byte ZIP64 extra
  // field.
  Put32(tail, 0x02014B50);
  Put16(tail, 45);
  Put16(tail, 45);
  Put16(tail, 0);
  Put16(tail, 0);
  Put32(tail, 0);
  Put32(tail, 0);
  Put32(tail, 0xFFFFFFFF);
  Put32(tail, 0xFFFFFFFF);
  Put16(tail, static_cast<std::uint32_t>(name.size()));
  Put16(tail, 20);
  Put16(tail, 0);
  Put16(tail, 0);
  Put16(tail, 0);
  Put32(tail, 0);
  // The local header offset is 0, because the only entry starts the file.
  Put32(tail, 0);
  tail += name;
  Put16(tail, 0x0001);
  Put16(tail, 16);
  Put64(tail, size);
  Put64(tail, size);
  // `centralSize` is taken before any end record is appended, so it covers only the central
  // header: 46 + 9 + 20 = 75 bytes.
  const std::uint64_t centralSize = tail.size();
  const std::uint64_t zip64At = centralAt + centralSize;
  // This is the ZIP64 end record. Its size field of 44 counts the fixed bytes that follow that
  // field, and the record points to one entry on one disk.
  Put32(tail, 0x06064B50);
  Put64(tail, 44);
  Put16(tail, 45);
  Put16(tail, 45);
  Put32(tail, 0);
  Put32(tail, 0);
  Put64(tail, 1);
  Put64(tail, 1);
  Put64(tail, centralSize);
  Put64(tail, centralAt);
  // The ZIP64 locator gives the end record's offset and one disk in total.
  Put32(tail, 0x07064B50);
  Put32(tail, 0);
  Put64(tail, zip64At);
  Put32(tail, 1);
  // The classic end record keeps the central size, which fits in 32 bits, but gives its offset as
  // 0xFFFFFFFF, so a reader must go through the ZIP64 records.
  Put32(tail, 0x06054B50);
  Put32(tail, 0);
  Put16(tail, 1);
  Put16(tail, 1);
  Put32(tail, static_cast<std::uint32_t>(centralSize));
  Put32(tail, 0xFFFFFFFF);
  Put16(tail, 0);
  WriteFile(path, head);
  // Growing the file to `centralAt` fills the data with zeros without writing them, so the
  // multi-gigabyte entry stays a hole; the tail is then appended at exactly `centralAt`.
  std::filesystem::resize_file(path, centralAt);
  std::ofstream(path, std::ios::binary | std::ios::app) << tail;
}

TEST_F(Protocol, ANewFileGivesItsWholeSizePast2GiB) {
  // (2<<30)-1 is 2147483647, which is INT32_MAX, so `size` and `size64` agree. 2<<30 is the first
  // size the int field cannot hold, and 5 GiB + 3 is past 4 GiB as well.
  for (const std::uint64_t size : {(std::uint64_t(2) << 30) - 1, std::uint64_t(2) << 30, (std::uint64_t(5) << 30) + 3}) {
    SCOPED_TRACE(size);
    WriteSparseZip64(dir / "gross.zip", "gross.bin", size);
    CurrentFolder cd(dir / "out");
    UnzOptions o;
    o.test = true;
    // Answering -1 at NewFile stops the run before any data is read, which is why the zero CRC
    // never matters.
    o.answer = [](const UnzEvent& e) { return e.kind == inst::UnzEventNewFile ? -1 : 0; };
    const UnzRun run = lib.Run(dir / "gross.zip", o);
    ASSERT_EQ(run.Count(inst::UnzEventNewFile), 1) << run.Failures();
    const UnzEvent& e = run.events.front();
    EXPECT_EQ(e.text, "gross.bin");
    EXPECT_EQ(e.size64, static_cast<std::int64_t>(size));
    // The 32-bit field gives what it can hold.
    EXPECT_EQ(e.size, static_cast<int>(std::min<std::uint64_t>(size, INT32_MAX)));
  }
}

// The run stops on the second Step, after 65536 of big.bin's 200000 bytes, and must return
// UnzErrCancelled with that Step as its last event.
TEST_F(Protocol, StopsAtTheCallThatAnswersMinusOne) {
  const std::string archive = Archive({{"first.txt", "done"}, {"big.bin", RandomBytes(200000, 2)}, {"last.txt", "x"}});
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  int stepsSeen = 0;
  // Because `&&` short-circuits, `stepsSeen` counts only Step events, so its final value of 2 also
  // shows that no further Step was reported.
  o.answer = [&](const UnzEvent& e) { return e.kind == inst::UnzEventStep && ++stepsSeen == 2 ? -1 : 0; };
  const UnzRun run = lib.Run(archive, o);
  EXPECT_EQ(run.result, inst::UnzErrCancelled);
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events.back().kind, inst::UnzEventStep) << "nothing is reported after the stop";
  EXPECT_EQ(stepsSeen, 2);
  // first.txt was finished before the stop and stays; the partial big.bin is gone, and last.txt
  // was never begun.
  EXPECT_EQ(Out(), std::vector<std::string>{"first.txt"});
}

TEST_F(Protocol, StopAtNewFileWritesNothingOfIt) {
  const std::string archive = Archive({{"a.txt", "a"}, {"b.txt", "b"}});
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  // Stopping at b.txt's announcement leaves a.txt written and never creates b.txt.
  o.answer = [](const UnzEvent& e) { return e.kind == inst::UnzEventNewFile && e.text == "b.txt" ? -1 : 0; };
  const UnzRun run = lib.Run(archive, o);
  EXPECT_EQ(run.result, inst::UnzErrCancelled);
  EXPECT_EQ(Out(), std::vector<std::string>{"a.txt"});
}

TEST_F(Protocol, ExceptionFromCallbackLeavesTheCallAndNoPartialFile) {
  const std::string archive = Archive({{"big.bin", RandomBytes(100000, 3)}});
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  // The first Step, 32768 bytes into big.bin, throws. The exception must leave `lib.Run` unchanged
  // in type, and the half-written file must not remain.
  o.answer = [](const UnzEvent& e) -> int {
    if (e.kind == inst::UnzEventStep) throw std::runtime_error("handler failed");
    return 0;
  };
  EXPECT_THROW(lib.Run(archive, o), std::runtime_error);
  EXPECT_TRUE(Out().empty());
}

TEST_F(Protocol, OverwriteRules) {
  const std::string archive = Archive({{"a.txt", "new"}});
  CurrentFolder cd(dir / "out");
  WriteFile(dir / "out/a.txt", "old");
  // With overwrite off and quiet off, the existing file is kept and an Info event with
  // UnzErrExists reports the clash.
  UnzOptions keep;
  keep.overwrite = false;
  keep.quiet = false;
  UnzRun run = lib.Run(archive, keep);
  EXPECT_EQ(ReadFile(dir / "out/a.txt"), "old");
  bool noticed = false;
  for (const UnzEvent& e : run.events) noticed |= e.kind == inst::UnzEventInfo && e.error == inst::UnzErrExists;
  EXPECT_TRUE(noticed);
  // Default options replace the existing file without asking.
  run = lib.Run(archive, UnzOptions{});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(ReadFile(dir / "out/a.txt"), "new");
}

TEST_F(Protocol, UpdateAndFreshenCompareTimes) {
  // Entries are dated 17 May 2020.
  const std::string archive = Archive({{"older.txt", "new"}, {"newer.txt", "new"}, {"missing.txt", "new"}});
  CurrentFolder cd(dir / "out");
  // The helper writes "old" and sets both the access and modification times to midnight local time
  // on 1 January of `year`; 2010 is before the entries' date and 2030 after it.
  auto place = [&](const char* name, int year) {
    WriteFile(dir / ("out/" + std::string(name)), "old");
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mday = 1;
    const utimbuf times{mktime(&t), mktime(&t)};
    utime((dir / ("out/" + std::string(name))).c_str(), &times);
  };
  // In both modes older.txt is replaced and newer.txt is kept. Only update creates the absent
  // missing.txt; freshen leaves it absent.
  struct Mode {
    bool update, freshen;
    const char *older, *newer;
    bool missingMade;
  } modes[] = {{true, false, "new", "old", true}, {false, true, "new", "old", false}};
  for (const Mode& m : modes) {
    // missing.txt is removed before each pass, so the freshen pass does not see the file the
    // update pass made.
    std::filesystem::remove(dir / "out/missing.txt");
    place("older.txt", 2010);
    place("newer.txt", 2030);
    UnzOptions o;
    // Overwrite is off, so only the update and freshen rules decide which files are replaced.
    o.overwrite = false;
    o.update = m.update;
    o.freshen = m.freshen;
    const UnzRun run = lib.Run(archive, o);
    EXPECT_EQ(run.result, 0) << run.Failures();
    EXPECT_EQ(ReadFile(dir / "out/older.txt"), m.older);
    EXPECT_EQ(ReadFile(dir / "out/newer.txt"), m.newer);
    EXPECT_EQ(Exists(dir / "out/missing.txt"), m.missingMade);
  }
}

TEST_F(Protocol, SpecsChooseEntries) {
  const std::string archive = Archive({{"a.TXT", "1"}, {"b.bin", "2"}, {"sub/c.txt", "3"}, {"sub/d.bin", "4"}});
  // The first case shows that "*.txt" matches regardless of case and inside folders, and files
  // land flat without dirNames. The second case, `sub\?.bin`, uses a backslash as the folder
  // separator and `?` for one character. The third case shows that a spec matching nothing does
  // not fail the run.
  struct {
    std::vector<std::string> specs;
    std::vector<std::string> chosen;
  } cases[] = {{{"*.txt"}, {"a.TXT", "c.txt"}}, {{"sub\\?.bin"}, {"d.bin"}}, {{"b*", "nothing"}, {"b.bin"}}};
  int n = 0;
  for (const auto& c : cases) {
    // Each case extracts into its own folder, spec0 to spec2, so the outcomes do not mix.
    const std::string folder = dir / ("spec" + std::to_string(n++));
    std::filesystem::create_directory(folder);
    CurrentFolder cd(folder);
    UnzOptions o;
    o.specs = c.specs;
    EXPECT_EQ(lib.Run(archive, o).result, 0);
    EXPECT_EQ(ListFolder(folder), c.chosen) << c.specs[0];
  }
}

TEST_F(Protocol, UnknownRecordIsRefusedUntouched) {
  const std::string archive = Archive({{"a.txt", "1"}});
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  // The record's Marker is changed to a value the library does not accept. It must be refused with
  // UnzErrParams before any event or file appears, and so must a value-initialised record passed
  // straight to Exec.
  o.adjust = [](inst::UnzExecParams& p) { p.Marker = 8; };
  const UnzRun run = lib.Run(archive, o);
  EXPECT_EQ(run.result, inst::UnzErrParams);
  EXPECT_TRUE(run.events.empty());
  EXPECT_TRUE(Out().empty());
  EXPECT_EQ(lib.Exec(*std::make_unique<inst::UnzExecParams>()), inst::UnzErrParams);
}

// Texts in buffers without their NUL are read no further than the buffer:
// the sanitizer build catches a single byte beyond.
TEST_F(Protocol, UnterminatedTextsAreCutAtTheirBuffers) {
  // The archive's password is 80 characters, while the buffer holds UnzPasswordBufferSize letters
  // with no terminator. Success means the library takes the text only up to one byte short of the
  // buffer.
  const std::string password(80, 'p');
  ASSERT_TRUE(Shell("cd " + dir.path() + " && printf data > f.txt && zip -q -P " + password + " p.zip f.txt"));
  CurrentFolder cd(dir / "out");
  auto pw = std::make_unique<char[]>(inst::UnzPasswordBufferSize);
  std::memset(pw.get(), 'p', inst::UnzPasswordBufferSize);  // 81 letters, no NUL
  auto spec = std::make_unique<char[]>(inst::UnzSpecBufferSize);
  // A spec buffer of all '*' with no terminator still selects f.txt.
  std::memset(spec.get(), '*', inst::UnzSpecBufferSize);
  UnzOptions o;
  o.adjust = [&](inst::UnzExecParams& p) {
    p.PasswordText = pw.get();
    p.SpecTexts[0] = spec.get();
    p.SpecCount = 1;
  };
  UnzRun run = lib.Run(dir / "p.zip", o);
  EXPECT_EQ(run.result, 0) << run.Failures();
  EXPECT_EQ(ReadFile(dir / "out/f.txt"), "data");

  // A name filling its whole buffer is cut to 255 characters and not found.
  auto name = std::make_unique<char[]>(inst::UnzNameBufferSize);
  // A name of all 'n' filling its buffer is read as 255 characters. The open error's text holds
  // that run of 255 but never 256.
  std::memset(name.get(), 'n', inst::UnzNameBufferSize);
  o.adjust = [&](inst::UnzExecParams& p) { p.ZipNameText = name.get(); };
  run = lib.Run(dir / "p.zip", o);
  ASSERT_TRUE(run.HasError(inst::UnzErrOpenArchive));
  EXPECT_NE(run.events.front().text.find(std::string(255, 'n')), std::string::npos);
  EXPECT_EQ(run.events.front().text.find(std::string(256, 'n')), std::string::npos);
}

TEST_F(Protocol, SpecCountIsHeldToTheTable) {
  const std::string archive = Archive({{"a.txt", "1"}, {"b.bin", "2"}});
  CurrentFolder cd(dir / "out");
  auto spec = std::make_unique<char[]>(inst::UnzSpecBufferSize);
  std::strcpy(spec.get(), "*.txt");
  UnzOptions o;
  // SpecCount far above UnzMaxSpecs is held to the table size: the spec in the last slot still
  // applies, so a.txt is written and b.bin is not.
  o.adjust = [&](inst::UnzExecParams& p) {
    p.SpecTexts[inst::UnzMaxSpecs - 1] = spec.get();  // the last slot counts
    p.SpecCount = inst::UnzMaxSpecs + 1000;           // slots beyond the table do not
  };
  const UnzRun run = lib.Run(archive, o);
  EXPECT_EQ(run.result, 0) << run.Failures();
  EXPECT_EQ(Out(), std::vector<std::string>{"a.txt"});
}

TEST_F(Protocol, LongMessagesAreCutToTheRecord) {
  const std::string longName(300, 'L');
  // There is a 300-character folder entry and a "../" name that reaches outside the output folder.
  // With dirNames, at least one of them must fail, and every event text must stay shorter than
  // UnzMessageTextSize.
  const std::string archive = Archive({{longName + "/", ""}, {"../" + longName, "x"}});
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  o.dirNames = true;
  const UnzRun run = lib.Run(archive, o);
  ASSERT_TRUE(run.HasError(inst::UnzErrUnsafeName) || run.HasError(inst::UnzErrCreateFile)) << run.Failures();
  for (const UnzEvent& e : run.events) EXPECT_LT(e.text.size(), static_cast<std::size_t>(inst::UnzMessageTextSize));
}

// The version entry point must report the same parameter-record version the tests were built with.
TEST_F(Protocol, VersionEntryPoint) { EXPECT_EQ(lib.Version(), inst::UnzParamsVersion); }

}  // namespace
}  // namespace ztest
