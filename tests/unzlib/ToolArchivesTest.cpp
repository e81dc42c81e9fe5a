// Archives made by the common tools extract correctly, encrypted or not.
#include <gtest/gtest.h>

#include <map>

#include "unzlib/UnzHarness.h"

namespace ztest {
namespace {

// The password has a '#' and a space, so the commands wrap '%P' in single quotes to hand it to the
// tool as one argument.
const char* const kPassword = "Kel#v4ro pass";

struct ToolCase {
  const char* label;
  const char* command;  // run inside the source folder; writes ../a.zip
  bool encrypted;
};

// gtest prints a failing case by its label instead of its raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.label; }

const ToolCase kTools[] = {
    {"zip_P", "zip -q -r -P '%P' ../a.zip .", true},
    {"7z_ZipCrypto", "7z a -tzip '-p%P' -mem=ZipCrypto ../a.zip .", true},
    {"7z_AES256", "7z a -tzip '-p%P' -mem=AES256 ../a.zip .", true},
    {"python_deflated",
     "python3 -c \"import zipfile,os\n"
     "with zipfile.ZipFile('../a.zip','w',zipfile.ZIP_DEFLATED) as z:\n"
     "  for d,_,fs in os.walk('.'):\n"
     "    for f in fs: z.write(os.path.join(d,f))\"",
     false},
    {"python_stored",
     "python3 -c \"import zipfile,os\n"
     "with zipfile.ZipFile('../a.zip','w',zipfile.ZIP_STORED) as z:\n"
     "  for d,_,fs in os.walk('.'):\n"
     "    for f in fs: z.write(os.path.join(d,f))\"",
     false},
};

class ToolArchives : public ::testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Loaded());
    // The tree gets an empty file, one under 32 KiB, two over it, and one file in sub, so flat and
    // folder extraction and step counts can all be checked.
    Shell("mkdir -p " + dir / "src/sub" + " " + dir / "out");
    files = {{"leer.txt", ""},
             {"klein.txt", TextBytes(100, 1)},
             {"zufall.bin", RandomBytes(70000, 2)},
             {"text.dat", TextBytes(200000, 3)},
             {"sub/tief.txt", TextBytes(5000, 4)}};
    for (const auto& [name, data] : files) WriteFile(dir / ("src/" + name), data);
    std::string cmd = GetParam().command;
    const std::size_t at = cmd.find("%P");
    // Only the first %P is replaced; each command here has at most one.
    if (at != std::string::npos) cmd.replace(at, 2, kPassword);
    ASSERT_TRUE(Shell("cd " + dir / "src" + " && " + cmd)) << cmd;
  }

  UnzLibrary lib;
  TempFolder dir;
  std::map<std::string, std::string> files;
};

TEST_P(ToolArchives, ExtractsFlatWithOneStepPer32KB) {
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  o.password = GetParam().encrypted ? kPassword : "";
  const UnzRun run = lib.Run(dir / "a.zip", o);
  EXPECT_EQ(run.result, 0) << run.Failures();
  EXPECT_EQ(run.Count(inst::UnzEventError), 0) << run.Failures();

  int steps = 0;
  for (const auto& [name, data] : files) {
    // find_last_of gives npos for a name with no '/', and npos + 1 wraps to 0, so such a name
    // stays whole.
    const std::string flat = name.substr(name.find_last_of('/') + 1);
    EXPECT_TRUE(ReadFile(dir / ("out/" + flat)) == data) << flat << " differs";
    // Steps are counted per full 32 KiB: 70000 gives 2, 200000 gives 6, and 100, 5000 and the
    // empty file give 0.
    steps += static_cast<int>(data.size() / inst::UnzStepBytes);
    bool announced = false;
    for (const UnzEvent& e : run.events)
      if (e.kind == inst::UnzEventNewFile && e.text == flat) {
        announced = true;
        EXPECT_EQ(e.size, static_cast<int>(data.size())) << flat;
      }
    EXPECT_TRUE(announced) << flat;
  }
  EXPECT_EQ(run.Count(inst::UnzEventNewFile), 5);
  EXPECT_EQ(run.Count(inst::UnzEventStep), steps);
  ASSERT_FALSE(run.events.empty());
  // BatchEnd comes exactly once and as the very last event.
  EXPECT_EQ(run.events.back().kind, inst::UnzEventBatchEnd);
  EXPECT_EQ(run.Count(inst::UnzEventBatchEnd), 1);
  // Nothing but the files themselves: no temporary leftovers, no folders.
  EXPECT_EQ(ListFolder(dir / "out"),
            (std::vector<std::string>{"klein.txt", "leer.txt", "text.dat", "tief.txt", "zufall.bin"}));
}

TEST_P(ToolArchives, KeepsFoldersWithDirNames) {
  CurrentFolder cd(dir / "out");
  UnzOptions o;
  o.password = GetParam().encrypted ? kPassword : "";
  o.dirNames = true;
  const UnzRun run = lib.Run(dir / "a.zip", o);
  EXPECT_EQ(run.result, 0) << run.Failures();
  for (const auto& [name, data] : files) EXPECT_TRUE(ReadFile(dir / ("out/" + name)) == data) << name << " differs";
  bool reported = false;
  // A NewFile text uses a backslash between folder and file, whatever the host's separator is.
  for (const UnzEvent& e : run.events) reported |= e.kind == inst::UnzEventNewFile && e.text == "sub\\tief.txt";
  EXPECT_TRUE(reported) << "a file in a folder is reported with its folder";
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolArchives, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ToolArchivesPassword, WrongPasswordWritesNothing) {
  UnzLibrary lib;
  ASSERT_TRUE(lib.Loaded());
  // Both archives use "right" as their password, so the run with "wrong" must fail for the
  // traditional scheme and for AES alike. It must leave out empty and still close with BatchEnd.
  for (const char* tool : {"zip -q -P right ../a.zip f.bin", "7z a -tzip -pright -mem=AES256 ../a.zip f.bin"}) {
    TempFolder dir;
    Shell("mkdir -p " + dir / "src" + " " + dir / "out");
    WriteFile(dir / "src/f.bin", RandomBytes(100000, 9));
    ASSERT_TRUE(Shell("cd " + dir / "src" + " && " + tool));
    CurrentFolder cd(dir / "out");
    UnzOptions o;
    o.password = "wrong";
    const UnzRun run = lib.Run(dir / "a.zip", o);
    // The traditional scheme checks a password by one byte only: one wrong
    // password in 256 passes that check, and what it decrypts is then caught
    // by the inflater (as damaged data) or by the checksum.
    EXPECT_TRUE(run.HasError(inst::UnzErrWrongPassword) || run.HasError(inst::UnzErrCrc) ||
                run.HasError(inst::UnzErrDamaged))
        << tool << "\n" << run.Failures();
    EXPECT_NE(run.result, 0);
    EXPECT_TRUE(ListFolder(dir / "out").empty()) << tool;
    EXPECT_EQ(run.events.back().kind, inst::UnzEventBatchEnd);
  }
}

}  // namespace
}  // namespace ztest
