// The component's own reading of the local entry headers.
#include <gtest/gtest.h>

#include "installer/ZipUnpack.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Streams.h"
#include "installer/ZipUnpackFixture.h"
#include "unzlib/ZipBuilder.h"

namespace ztest {
namespace {

// Three stored entries: a short text, 1000 bytes of 0x07, and a folder entry with no data, so each
// entry's compressed size equals its data length.
std::vector<ZipBuildEntry> ThreeStored() {
  return {{"eins.txt", "erster Eintrag"}, {"zwei.bin", std::string(1000, '\x07')}, {"drei/", ""}};
}

using ZipUnpackDirectory = ZipUnpackFixture;

// The owner must be a form: with a plain component the constructor throws EInvalidCast and leaves
// nothing registered under that owner, so its component count stays 0.
TEST_F(ZipUnpackDirectory, ConstructionNeedsAFormAndSetsTheDefaults) {
  EXPECT_EQ(zip->OwnerHandle(), form->Handle());
  EXPECT_EQ(zip->AddCompLevel, 9);
  EXPECT_EQ(zip->SFXCaption, "Self-extracting Archive");
  EXPECT_EQ(zip->SFXOverWriteMode, inst::OvrConfirm);
  EXPECT_EQ(zip->LastResult(), 0);
  EXPECT_EQ(zip->FirstHeaderOffset(), 0);
  EXPECT_EQ(zip->EntryCount(), 0);
  plat::TComponent notAForm(nullptr);
  EXPECT_THROW(inst::TZipUnpacker bad(&notAForm), plat::EInvalidCast);
  EXPECT_EQ(notAForm.ComponentCount(), 0);
}

// ModDate packs the year minus 1980 from bit 9, the month from bit 5 and the day in the low five
// bits, so 17 May 2020 gives (40 << 9) | (5 << 5) | 17 = 20657; one SetZipFilename fires
// OnDirUpdate once.
TEST_F(ZipUnpackDirectory, ThreeStoredEntries) {
  const ZipBuilt z = BuildZip(ThreeStored());
  zip->SetZipFilename(WriteArchive("a.zip", z.bytes));
  ASSERT_EQ(zip->EntryCount(), 3);
  EXPECT_EQ(zip->FirstHeaderOffset(), 0);
  EXPECT_EQ(dirUpdates, 1);
  EXPECT_TRUE(messages.empty());
  const inst::ZipDirEntry& e = *zip->Entries()[1];
  EXPECT_EQ(e.FileName, "zwei.bin");
  EXPECT_EQ(e.VersionNeeded, 20);
  EXPECT_EQ(e.CompressionMethod, 0);
  EXPECT_EQ(e.CompressedSize, 1000u);
  EXPECT_EQ(e.UncompressedSize, 1000u);
  EXPECT_EQ(e.FileNameLength, 8);
  EXPECT_EQ(e.ModDate, ((2020 - 1980) << 9) | (5 << 5) | 17);
  EXPECT_EQ(zip->Entries()[2]->FileName, "drei/");
}

// 500 bytes of foreign data before the archive; FirstHeaderOffset reports where the first local
// header was found.
TEST_F(ZipUnpackDirectory, ArchiveBehindOtherData) {
  const ZipBuilt z = BuildZip(ThreeStored(), std::string(500, 'x'));
  zip->SetZipFilename(WriteArchive("a.zip", z.bytes));
  EXPECT_EQ(zip->EntryCount(), 3);
  EXPECT_EQ(zip->FirstHeaderOffset(), 500);
}

// A name ending in .exe, in any letter case, starts the scan at 14000 and skips the early archive;
// a .zip name scans from 0 and reads only the early archive's single entry.
TEST_F(ZipUnpackDirectory, SelfExtractorIsScannedFrom14000) {
  // An archive of its own lies before offset 14000 and must not be looked at.
  std::string bytes = BuildZip({{"frueh.txt", "early"}}).bytes;
  // Padding to exactly 14000 bytes puts the second archive's first local header right at the scan
  // start.
  bytes.resize(14000, 'x');
  bytes += BuildZip({{"a.txt", "a"}, {"b.txt", "b"}}, std::string()).bytes;
  for (const char* name : {"setup.exe", "SETUP.Exe"}) {
    zip->SetZipFilename(WriteArchive(name, bytes));
    EXPECT_EQ(zip->EntryCount(), 2) << name;
    EXPECT_EQ(zip->FirstHeaderOffset(), 14000) << name;
    EXPECT_EQ(zip->Entries()[0]->FileName, "a.txt");
  }
  zip->SetZipFilename(WriteArchive("setup.zip", bytes));
  EXPECT_EQ(zip->EntryCount(), 1);
  EXPECT_EQ(zip->FirstHeaderOffset(), 0);
}

// 70000 bytes without a signature: the scan gives up with one message and OnDirUpdate still fires.
// With a start of 0, a header after 59990 filler bytes is found, one after 60010 is not.
TEST_F(ZipUnpackDirectory, GivesUpAfter60000Tries) {
  zip->SetZipFilename(WriteArchive("none.zip", std::string(70000, 'x')));
  EXPECT_EQ(zip->EntryCount(), 0);
  EXPECT_EQ(messages, std::vector<std::string>{"No valid zip entries found"});
  EXPECT_EQ(dirUpdates, 1);

  // A header beyond the 60000th candidate byte is not found either; one just within is.
  for (const auto& [at, found] : {std::pair{59990, 1}, std::pair{60010, 0}}) {
    // Cleared each round so the size check sees only this round's message.
    messages.clear();
    zip->SetZipFilename(WriteArchive("late.zip", BuildZip({{"x", "y"}}, std::string(at, 'x')).bytes));
    EXPECT_EQ(zip->EntryCount(), found) << at;
    EXPECT_EQ(messages.size(), found ? 0u : 1u) << at;
  }
}

// An empty name and a file that does not exist both reset the count to 0 without a message or an
// exception; each of the three calls fires OnDirUpdate.
TEST_F(ZipUnpackDirectory, EmptyOrMissingNameCountsNothing) {
  zip->SetZipFilename(WriteArchive("a.zip", BuildZip(ThreeStored()).bytes));
  ASSERT_EQ(zip->EntryCount(), 3);
  zip->SetZipFilename("");
  EXPECT_EQ(zip->EntryCount(), 0);
  zip->SetZipFilename(Win("missing.zip"));
  EXPECT_EQ(zip->EntryCount(), 0);
  EXPECT_EQ(dirUpdates, 3);
  EXPECT_TRUE(messages.empty());
}

// Offset 18 of a local header is the compressed size; 0x00FFFFFF pushes that entry's data past the
// end of the file, so the scan drops it and finds the real archive after the prefix.
TEST_F(ZipUnpackDirectory, BrokenFirstEntryIsSkipped) {
  // A first header whose data would run past the end, then a real archive.
  ZipBuilt broken = BuildZip({{"kaputt", "zz"}}, std::string(), false);
  Patch32(broken.bytes, 18, 0x00FFFFFF);
  const std::string prefix = broken.bytes + "----";
  const ZipBuilt good = BuildZip({{"gut.txt", "gut"}}, prefix);
  zip->SetZipFilename(WriteArchive("a.zip", good.bytes));
  ASSERT_EQ(zip->EntryCount(), 1);
  EXPECT_EQ(zip->Entries()[0]->FileName, "gut.txt");
  EXPECT_EQ(zip->FirstHeaderOffset(), static_cast<int>(prefix.size()));
}

// A 300-byte name is stored cut to 255 characters while FileNameLength keeps 300, and the reader
// passes over all 300 bytes, so the next header is still found.
TEST_F(ZipUnpackDirectory, LongNamesAreCutAndTheNextEntryStillRead) {
  const std::string longName(300, 'n');
  zip->SetZipFilename(WriteArchive("a.zip", BuildZip({{longName, "1"}, {"next.txt", "2"}}).bytes));
  ASSERT_EQ(zip->EntryCount(), 2);
  EXPECT_EQ(zip->Entries()[0]->FileName, std::string(255, 'n'));
  EXPECT_EQ(zip->Entries()[0]->FileNameLength, 300);
  EXPECT_EQ(zip->Entries()[1]->FileName, "next.txt");
}

// One damaged archive: the builder of its bytes and the message the stream error must carry.
struct StreamErrorCase {
  const char* label;
  std::string (*make)();
  const char* text;
};

// One local entry and no central directory, so each case below goes wrong only after a good first
// entry.
std::string FirstEntry() { return BuildZip({{"eins", "1111"}}, std::string(), false).bytes; }
std::string NoSignatureAtEnd() { return FirstEntry() + std::string(23, 'x'); }
// The signature followed by 20 bytes, less than the rest of a 30-byte local header.
std::string ShortHeader() { return FirstEntry() + "PK\x03\x04" + std::string(20, '\0'); }
// The second entry is 30 header bytes, 50 name bytes and 1 data byte, 81 in all; cutting 42 leaves
// 39, so only 9 of the 50 name bytes are there.
std::string ShortName() {
  std::string s = BuildZip({{"eins", "1111"}, {std::string(50, 'n'), "2"}}, std::string(), false).bytes;
  return s.substr(0, s.size() - 42);
}
std::string DataIntoTheEnd() {
  ZipBuilt z = BuildZip({{"eins", "1111"}, {"zwei", std::string(100, 'z')}});
  // Two central records of 50 bytes each and the 22-byte end record make 122 bytes after the data;
  // a size of 210 therefore ends 10 bytes into the end record.
  Patch32(z.bytes, z.localOffsets[1] + 18, 210);  // 100 bytes of data, 122 of directory
  return z.bytes;
}

const StreamErrorCase kStreamErrors[] = {
    {"end where a signature is due", NoSignatureAtEnd, "Error reading Zip File"},
    {"short header", ShortHeader, "Error 2 reading Zip file"},
    {"short name", ShortName, "Error 2 reading Zip file"},
    {"data into the last 22 bytes", DataIntoTheEnd, "Error 3 reading Zip file"},
};

// In each case the entry read before the error stays counted, OnDirUpdate still fires, and the
// name stays set.
TEST_F(ZipUnpackDirectory, StreamErrorsAfterTheFirstEntry) {
  for (const StreamErrorCase& c : kStreamErrors) {
    SCOPED_TRACE(c.label);
    const int before = dirUpdates;
    const std::string name = WriteArchive("bad.zip", c.make());
    try {
      zip->SetZipFilename(name);
      ADD_FAILURE() << "no stream error";
    } catch (const plat::EStreamError& e) {
      EXPECT_EQ(e.Message(), c.text);
    }
    EXPECT_EQ(zip->EntryCount(), 1) << "the entries read before stay";
    EXPECT_EQ(dirUpdates, before + 1) << "OnDirUpdate also after an error";
    EXPECT_EQ(zip->ZipFilename(), name);
  }
}

TEST_F(ZipUnpackDirectory, FileThatCannotBeOpened) {
  const std::string name = WriteArchive("a.zip", BuildZip(ThreeStored()).bytes);
  // Kept open with exclusive sharing, so the component's own open fails with EFOpenError.
  plat::TFileStream holder(name, plat::fmOpenRead | plat::fmShareExclusive);
  EXPECT_THROW(zip->SetZipFilename(name), plat::EFOpenError);
}

TEST_F(ZipUnpackDirectory, ArchiveOfTheMedium) {
  // zip writes a data descriptor after each entry: the reader passes over it.
  zip->SetZipFilename(MediumWin() + "\\install.dat");
  EXPECT_EQ(zip->EntryCount(), 7);
  EXPECT_TRUE(messages.empty());
  // Bit 0 of the general flags marks an encrypted entry.
  for (const auto& e : zip->Entries()) EXPECT_TRUE(e->GeneralFlags & 1) << e->FileName << " is encrypted";
}

// Exactly one trailing backslash is removed: a path without one is kept as is, and of two, one
// stays.
TEST_F(ZipUnpackDirectory, DllDirectoryLosesOneTrailingBackslash) {
  zip->SetDLLDirectory("C:\\Programme\\Lib\\");
  EXPECT_EQ(zip->DLLDirectory(), "C:\\Programme\\Lib");
  zip->SetDLLDirectory("C:\\Programme\\Lib");
  EXPECT_EQ(zip->DLLDirectory(), "C:\\Programme\\Lib");
  zip->SetDLLDirectory("C:\\Doppelt\\\\");
  EXPECT_EQ(zip->DLLDirectory(), "C:\\Doppelt\\");
}

}  // namespace
}  // namespace ztest
