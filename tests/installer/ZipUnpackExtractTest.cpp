// Extraction through the unzip library: the record, the callbacks, the
// library's loading and the failures the component reports.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "FileRights.h"
#include "installer/UnzLibrary.h"
#include "installer/ZipUnpack.h"
#include "installer/ZipUnpackFixture.h"
#include "platform/sys/FileRoutines.h"
#include "unzlib/ZipBuilder.h"

namespace ztest {
namespace {

// One OnProgress call as the fixture records it.
struct Progress {
  inst::ProgressType type;
  std::string name;
  std::int64_t size;
};

// The target folder "ziel" exists, the library comes from the medium, overwriting is on, and the
// base folder ends in a backslash. Each OnProgress call is recorded first and then handed to
// onProgress, so a test can act in the middle of an extraction.
class ZipUnpackExtract : public ZipUnpackFixture {
 protected:
  void SetUp() override {
    ZipUnpackFixture::SetUp();
    std::filesystem::create_directory(Host("ziel"));
    zip->SetDLLDirectory(MediumWin());
    zip->ExtrOptions = {inst::ExtrOverWrite};
    zip->ExtrBaseDir = Win("ziel") + "\\";
    zip->OnProgress = [this](plat::TObject* sender, inst::ProgressType t, const std::string& n, std::int64_t s) {
      EXPECT_EQ(sender, zip);
      progress.push_back({t, n, s});
      if (onProgress) onProgress(t);
    };
  }
  // The component as the installer leaves it after each extraction.
  void ExpectIdle() {
    // After every extraction: the busy and cancel flags are back to 0, the library is unloaded,
    // the spec list is empty, and the text pointers and the spec count in the exec parameters are
    // cleared.
    EXPECT_EQ(zip->ExtractBusy, 0);
    EXPECT_EQ(zip->CancelRequested, 0);
    EXPECT_EQ(inst::UnzLibHandle, nullptr);
    EXPECT_EQ(zip->FSpecArgs()->Count(), 0);
    EXPECT_EQ(zip->ExecParams().PasswordText, nullptr);
    EXPECT_EQ(zip->ExecParams().ZipNameText, nullptr);
    EXPECT_EQ(zip->ExecParams().SpecCount, 0);
  }
  // Counts the recorded events of one type.
  int Count(inst::ProgressType t) const {
    int n = 0;
    for (const Progress& p : progress) n += p.type == t;
    return n;
  }

  std::vector<Progress> progress;
  std::function<void(inst::ProgressType)> onProgress;
};

TEST_F(ZipUnpackExtract, TheMediumsArchiveWithItsPassword) {
  // The build setting the archive was packed with.
  std::string password = Slurp(KELVARO_BINARY_DIR "/medium-build/archive-password");
  while (!password.empty() && password.back() == '\n') password.pop_back();
  zip->SetPassword(password);
  zip->SetZipFilename(MediumWin() + "\\install.dat");
  ASSERT_EQ(zip->EntryCount(), 7);
  zip->ExtractFiles();
  EXPECT_EQ(zip->LastResult(), 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
  ExpectIdle();
  EXPECT_EQ(Count(inst::ProgrFileStart), 7);
  ASSERT_FALSE(progress.empty());
  // The last event is the batch end, reported with the name " ".
  EXPECT_EQ(progress.back().type, inst::ProgrBatchEnd);
  EXPECT_EQ(progress.back().name, " ");
  for (const Progress& p : progress)
    if (p.type == inst::ProgrFileStart) {
      // Each reported start size matches the size of the file left on disk.
      EXPECT_EQ(std::filesystem::file_size(Host("ziel/" + p.name)), static_cast<std::uintmax_t>(p.size));
    }
  EXPECT_EQ(Slurp(Host("ziel/Kelvaro_4762.ico")), Slurp(KELVARO_SOURCE_DIR "/medium/game/Kelvaro_4762.ico"));
  EXPECT_EQ(std::filesystem::file_size(Host("ziel/Grafik.dat")), 6u * 1024 * 1024);
  // The target folder became and stays the current folder.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Host("ziel")));
}

TEST_F(ZipUnpackExtract, CancelDuringTheSecondStep) {
  zip->SetZipFilename(WriteArchive("a.zip", BuildZip({{"gross.bin", std::string(200000, 'g')}, {"b", "b"}}).bytes));
  int steps = 0;
  onProgress = [&](inst::ProgressType t) {
    // Set at the second step event; the callback then answers -1 to the library, which stops
    // without further events and without leaving either file in the target.
    if (t == inst::ProgrStep && ++steps == 2) zip->CancelRequested = 1;
  };
  zip->ExtractFiles();
  EXPECT_EQ(steps, 2) << "no event after the callback answered -1";
  EXPECT_EQ(zip->LastResult(), inst::UnzErrCancelled);
  ExpectIdle();
  EXPECT_FALSE(std::filesystem::exists(Host("ziel/gross.bin")));
  EXPECT_FALSE(std::filesystem::exists(Host("ziel/b")));
}

TEST_F(ZipUnpackExtract, NoNestedExtraction) {
  zip->SetZipFilename(WriteArchive("a.zip", BuildZip({{"a", "1"}, {"b", "2"}}).bytes));
  int nested = 0;
  onProgress = [&](inst::ProgressType t) {
    // Only the first file start tries the nested call; nested++ keeps the later ones out.
    if (t != inst::ProgrFileStart || nested++) return;
    const std::size_t before = progress.size();
    // While ExtractBusy is 1 the inner call returns at once and adds no event.
    zip->ExtractFiles();
    EXPECT_EQ(progress.size(), before);
    EXPECT_EQ(zip->ExtractBusy, 1);
  };
  zip->ExtractFiles();
  EXPECT_EQ(Count(inst::ProgrFileStart), 2);
  ExpectIdle();
}

TEST_F(ZipUnpackExtract, SpecLinesAreHandedOverAndCleared) {
  zip->SetZipFilename(WriteArchive("a.zip", BuildZip({{"a.txt", "1"}, {"b.bin", "2"}, {"c.dat", "3"}}).bytes));
  plat::TStringList specs;
  specs.Add("*.txt");
  specs.Add("*.bin");
  // The lines are copied into the component's own list, so the caller's list keeps its two lines.
  zip->SetFSpecArgs(&specs);
  EXPECT_EQ(specs.Count(), 2) << "the lines are copied";
  int seenCount = -1;
  std::string first, second;
  onProgress = [&](inst::ProgressType t) {
    if (t != inst::ProgrFileStart || seenCount >= 0) return;
    seenCount = zip->ExecParams().SpecCount;
    first = zip->ExecParams().SpecTexts[0];
    second = zip->ExecParams().SpecTexts[1];
  };
  zip->ExtractFiles();
  EXPECT_EQ(seenCount, 2);
  EXPECT_EQ(first, "*.txt");
  EXPECT_EQ(second, "*.bin");
  EXPECT_EQ(Count(inst::ProgrFileStart), 2);
  // c.dat matches neither pattern and is not extracted.
  EXPECT_FALSE(std::filesystem::exists(Host("ziel/c.dat")));
  ExpectIdle();
}

TEST_F(ZipUnpackExtract, LongTextsAreCutToTheirBuffers) {
  const std::string password(80, 'p');
  ASSERT_EQ(std::system(("cd " + Host("") + " && printf data > f.txt && zip -q -P " + password +
                         " p.zip f.txt >/dev/null")
                            .c_str()),
            0);
  zip->SetPassword(password + std::string(220, 'q'));
  // A 300-character password is kept to 255.
  EXPECT_EQ(zip->Password().size(), 255u);
  // UnzMaxSpecs + 3 lines in all; only the first UnzMaxSpecs reach the library, each cut to 255,
  // so never.txt is not handed over.
  for (int i = 0; i < inst::UnzMaxSpecs + 2; ++i) zip->FSpecArgs()->Add(std::string(300, '*'));
  zip->FSpecArgs()->Add("never.txt");
  zip->SetZipFilename(Win("p.zip"));
  std::size_t passwordSeen = 0, specSeen = 0;
  int countSeen = 0;
  onProgress = [&](inst::ProgressType t) {
    if (t != inst::ProgrFileStart) return;
    passwordSeen = std::strlen(zip->ExecParams().PasswordText);
    specSeen = std::strlen(zip->ExecParams().SpecTexts[inst::UnzMaxSpecs - 1]);
    countSeen = zip->ExecParams().SpecCount;
  };
  zip->ExtractFiles();
  EXPECT_EQ(zip->LastResult(), 0);
  EXPECT_EQ(passwordSeen, 80u);
  EXPECT_EQ(specSeen, 255u);
  EXPECT_EQ(countSeen, inst::UnzMaxSpecs);
  EXPECT_EQ(Slurp(Host("ziel/f.txt")), "data");
  ExpectIdle();
}

// The host path passes 255 characters, yet the name the library reads is between 1 and 255
// characters and still opens the archive.
TEST_F(ZipUnpackExtract, ArchiveDeeperThanItsNameBufferIsExtracted) {
  // A real archive whose host path is longer than the name buffer: the name
  // the library gets still fits, and reaches the archive.
  const std::string folders = std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(60, 'f');
  std::filesystem::create_directories(Host(folders));
  const std::string name = WriteArchive(folders + "/archiv.zip", BuildZip({{"a", "1"}}).bytes);
  ASSERT_GT(Host(folders + "/archiv.zip").size(), 255u);
  zip->SetZipFilename(name);
  std::size_t seen = 0;
  onProgress = [&](inst::ProgressType t) {
    if (t == inst::ProgrFileStart) seen = std::strlen(zip->ExecParams().ZipNameText);
  };
  int error = 0;
  // Keeps the last message code, so any error report during extraction shows up as a nonzero code.
  zip->OnMessage = [&](plat::TObject*, int code, const std::string&) { error = code; };
  zip->ExtractFiles();
  EXPECT_GT(seen, 0u);
  EXPECT_LT(seen, 256u);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(zip->LastResult(), 0);
  EXPECT_EQ(Slurp(Host("ziel/a")), "1");
  ExpectIdle();
}

// An option set with the flags it must produce: -1 for a set flag, 0 for a clear one.
struct FlagCase {
  inst::ExtrOpts options;
  bool verbose, trace;
  std::int32_t test, verboseFlag, update, freshen, dirNames, overwrite;
};

TEST_F(ZipUnpackExtract, FillExecParams) {
  using namespace inst;
  // Trace also sets VerboseFlag, as the third row shows; with Freshen and Update together, only
  // UpdateFlag is set.
  const FlagCase cases[] = {
      {{ExtrOverWrite}, false, false, 0, 0, 0, 0, 0, -1},
      {{ExtrDirNames, ExtrTest}, true, false, -1, -1, 0, 0, -1, 0},
      {{ExtrFreshen}, false, true, 0, -1, 0, -1, 0, 0},
      {{ExtrFreshen, ExtrUpdate}, false, false, 0, 0, -1, 0, 0, 0},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.options.Bits());
    zip->ExtrOptions = c.options;
    zip->Verbose = c.verbose;
    zip->Trace = c.trace;
    zip->FillExecParams();
    const UnzExecParams& p = zip->ExecParams();
    EXPECT_EQ(p.WindowHandle, reinterpret_cast<void*>(form->Handle()));
    EXPECT_EQ(p.OwnerComponent, static_cast<plat::TObject*>(zip));
    // Version 140, QuietFlag -1 and Marker 7 do not depend on the options.
    EXPECT_EQ(p.ParamsVersion, 140);
    EXPECT_EQ(p.CallbackAddr, &TZipUnpacker::UnzipCallback);
    EXPECT_EQ(p.TraceFlag, c.trace ? -1 : 0);
    EXPECT_EQ(p.QuietFlag, -1);
    EXPECT_EQ(p.TestFlag, c.test);
    EXPECT_EQ(p.VerboseFlag, c.verboseFlag);
    EXPECT_EQ(p.UpdateFlag, c.update);
    EXPECT_EQ(p.FreshenFlag, c.freshen);
    EXPECT_EQ(p.DirNamesFlag, c.dirNames);
    EXPECT_EQ(p.OverwriteFlag, c.overwrite);
    EXPECT_EQ(p.Marker, 7);
  }
}

// Kind 1 becomes a file start with name and size, kind 2 a step, kind 3 the batch end; kinds 4 and
// 5 go to OnMessage with their error number.
TEST_F(ZipUnpackExtract, CallbackRelaysEventsAndAnswersCancel) {
  std::vector<std::pair<int, std::string>> relayed;
  zip->OnMessage = [&](plat::TObject* sender, int code, const std::string& text) {
    EXPECT_EQ(sender, zip);
    relayed.push_back({code, text});
  };
  inst::UnzCallbackInfo info{};
  info.OwnerComponent = static_cast<plat::TObject*>(zip);
  auto call = [&](int kind, const char* text, std::int64_t size, int error = 0) {
    info.EventKind = kind;
    // The 32-bit field is capped at INT32_MAX; the callback has to take the size from EntrySize64.
    info.EntrySize = static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
    info.EntrySize64 = size;
    info.ErrorNumber = error;
    // strncpy fills the rest of the buffer with zeros, so a shorter text leaves no tail of the one
    // before.
    std::strncpy(info.MessageText, text, sizeof info.MessageText - 1);
    return inst::TZipUnpacker::UnzipCallback(&info);
  };
  EXPECT_EQ(call(1, "Spiel.exe", 1234), 0);
  EXPECT_EQ(call(1, "Film.dat", std::int64_t(5) << 30), 0);
  // A step is reported with the name " " and size 0, whatever the library sent.
  EXPECT_EQ(call(2, "ignored", 99), 0);
  EXPECT_EQ(call(3, "ignored", 99), 0);
  EXPECT_EQ(call(5, "Schreibfehler\r\n", 0, 9), 0);
  EXPECT_EQ(call(4, "Hinweis", 0, 11), 0);
  ASSERT_EQ(progress.size(), 4u);
  EXPECT_EQ(progress[0].type, inst::ProgrFileStart);
  EXPECT_EQ(progress[0].name, "Spiel.exe");
  EXPECT_EQ(progress[0].size, 1234);
  // Past 2 GiB the whole size, which the 32-bit field cannot hold.
  EXPECT_EQ(progress[1].size, std::int64_t(5) << 30);
  EXPECT_EQ(progress[2].type, inst::ProgrStep);
  EXPECT_EQ(progress[2].name, " ");
  EXPECT_EQ(progress[2].size, 0);
  EXPECT_EQ(progress[3].type, inst::ProgrBatchEnd);
  ASSERT_EQ(relayed.size(), 2u);
  EXPECT_EQ(relayed[0].first, 9);
  // CR and LF each become a NUL, so the text keeps its length of 15.
  EXPECT_EQ(relayed[0].second, std::string("Schreibfehler\0\0", 15));
  EXPECT_EQ(relayed[1].second, "Hinweis");

  // With a cancel requested, a step answers -1.
  zip->CancelRequested = 1;
  EXPECT_EQ(call(2, "", 0), -1);
  plat::TObject stranger;
  info.OwnerComponent = &stranger;
  // An owner that is not the component is rejected with EInvalidCast.
  EXPECT_THROW(call(2, "", 0), plat::EInvalidCast);
}

TEST(StripLineEnd, Cases) {
  // Every CR and LF, not only a trailing one, becomes a NUL, and the length stays the same.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"\n", std::string(1, '\0')},
      {"text\r\n", std::string("text\0\0", 6)},
      {"text\n", std::string("text\0", 5)},
      {"ab\nc", std::string("ab\0c", 4)},
      {"plain", "plain"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(inst::StripLineEnd(in), out) << in;
}

// A missing archive reports one message, leaves LastResult at 0 and starts no extraction.
TEST_F(ZipUnpackExtract, MissingArchive) {
  zip->SetZipFilename(Win("fehlt.zip"));
  zip->ExtractFiles();
  EXPECT_EQ(messages, std::vector<std::string>{"Error - no zip file specified"});
  EXPECT_EQ(zip->LastResult(), 0);
  EXPECT_TRUE(progress.empty());
  ExpectIdle();
}

// A missing file and a file that will not load give the same message; a loadable library without
// the entry points gives one message for each missing function; none of them extracts anything.
TEST_F(ZipUnpackExtract, LibraryProblems) {
  zip->SetZipFilename(WriteArchive("a.zip", BuildZip({{"a", "1"}}).bytes));
  std::filesystem::create_directory(Host("lib"));
  zip->SetDLLDirectory(Win("lib"));
  struct {
    const char* content;  // what lies at lib/Install.uzl, nullptr: nothing
    std::vector<std::string> expected;
  } cases[] = {
      {nullptr, {"Install.uzl not found"}},
      {"not a library", {"Install.uzl not found"}},
      {"libz", {"UnzLibExec function not found in Install.uzl", "GetUnzLibVersion function not found in Install.uzl"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content ? c.content : "none");
    // Removed first so each case finds only its own file.
    std::filesystem::remove(Host("lib/Install.uzl"));
    if (c.content && std::string(c.content) == "libz") {
      // Any real library without the entry points.
      std::filesystem::copy_file(ZLIB_LIBRARY_FILE, Host("lib/Install.uzl"));
    } else if (c.content) {
      WriteArchive("lib/Install.uzl", c.content);
    }
    messages.clear();
    zip->ExtractFiles();
    EXPECT_EQ(messages, c.expected);
    EXPECT_TRUE(progress.empty());
    EXPECT_FALSE(std::filesystem::exists(Host("ziel/a")));
    ExpectIdle();
  }
}

TEST_F(ZipUnpackExtract, LibraryWithoutItsVersionEntryStillExtracts) {
  zip->SetZipFilename(WriteArchive("a.zip", BuildZip({{"a", "1"}}).bytes));
  std::filesystem::create_directory(Host("lib"));
  std::filesystem::copy_file(UNZ_EXEC_ONLY_FILE, Host("lib/Install.uzl"));
  zip->SetDLLDirectory(Win("lib"));
  zip->ExtractFiles();
  EXPECT_EQ(messages, std::vector<std::string>{"GetUnzLibVersion function not found in Install.uzl"});
  ASSERT_EQ(Count(inst::ProgrFileStart), 1);
  EXPECT_EQ(progress[0].name, "nur.txt");
  EXPECT_EQ(progress.back().type, inst::ProgrBatchEnd);
  EXPECT_EQ(Slurp(Host("ziel/nur.txt")), "allein");
  ExpectIdle();
}

// A target folder that cannot be entered, or is not there at all, gets
// nothing, and nothing goes to the folder that was current instead.
TEST_F(ZipUnpackExtract, FolderThatCannotBeEnteredOrIsMissingGetsNothing) {
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "cannot be entered");
    messages.clear();
    zip->SetZipFilename(WriteArchive("a.zip", BuildZip({{"a", "1"}}).bytes));
    // The current folder is the test root, so a file written to the wrong place would show as
    // Host("a").
    std::filesystem::current_path(Host(""));
    if (missing) {
      zip->ExtrBaseDir = Win("fehlt") + "\\";
      zip->ExtractFiles();
    } else {
      // Without the owner's execute right the folder cannot be entered.
      std::filesystem::permissions(Host("ziel"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
      installer_test::WithoutFileRights rights;
      zip->ExtractFiles();
    }
    // Rights restored before the checks, so later cases and the cleanup can reach the folder.
    std::filesystem::permissions(Host("ziel"), std::filesystem::perms::owner_all);
    // Both cases report the base folder with its trailing backslash.
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot enter " + zip->ExtrBaseDir});
    EXPECT_NE(zip->LastResult(), 0);
    EXPECT_TRUE(progress.empty());
    EXPECT_FALSE(std::filesystem::exists(Host("a")));
    EXPECT_FALSE(std::filesystem::exists(Host("ziel/a")));
    EXPECT_FALSE(std::filesystem::exists(Host("fehlt")));
    ExpectIdle();
  }
}

// With Trace set, loading reports "UNZ DLL Loaded"; both entry points are resolved, and unloading
// clears the handle.
TEST_F(ZipUnpackExtract, TraceReportsTheLoad) {
  zip->Trace = true;
  zip->LoadUnzipLibrary();
  EXPECT_NE(inst::UnzLibHandle, nullptr);
  EXPECT_NE(inst::UnzLibExec, nullptr);
  EXPECT_NE(inst::GetUnzLibVersion, nullptr);
  EXPECT_EQ(messages, std::vector<std::string>{"UNZ DLL Loaded"});
  zip->UnloadUnzipLibrary();
  EXPECT_EQ(inst::UnzLibHandle, nullptr);
}

// A handler that throws at the first step is caught inside ExtractFiles: the run ends with one
// fatal message and leaves the target empty.
TEST_F(ZipUnpackExtract, ExceptionInAHandlerIsCaught) {
  zip->SetZipFilename(WriteArchive("a.zip", BuildZip({{"gross.bin", std::string(100000, 'g')}}).bytes));
  onProgress = [](inst::ProgressType t) {
    if (t == inst::ProgrStep) throw std::runtime_error("handler");
  };
  zip->FSpecArgs()->Add("*");
  EXPECT_NO_THROW(zip->ExtractFiles());
  EXPECT_EQ(messages, std::vector<std::string>{"Fatal DLL Error: abort exception"});
  ExpectIdle();
  EXPECT_TRUE(std::filesystem::is_empty(Host("ziel")));
}

}  // namespace
}  // namespace ztest
