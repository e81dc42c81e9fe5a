// Entries whose sizes follow their data are passed over by the sizes the
// central directory records, which is read in pieces and only as far as the
// file holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "installer/ZipUnpack.h"
#include "installer/ZipUnpackFixture.h"
#include "platform/sys/Exceptions.h"
#include "unzlib/ZipBuilder.h"

namespace ztest {
namespace {

// As a streaming writer leaves them: the flag set and no sizes in front of the data.
ZipBuilt Streamed(std::vector<ZipBuildEntry> entries, const std::string& prefix = {}, bool withCentral = true) {
  for (ZipBuildEntry& e : entries) e.flags |= 0x0008;
  ZipBuilt z = BuildZip(entries, prefix, withCentral);
  for (std::size_t at : z.localOffsets) {
    Patch32(z.bytes, at + 18, 0);
    Patch32(z.bytes, at + 22, 0);
  }
  return z;
}

std::vector<ZipBuildEntry> Many(int n) {
  std::vector<ZipBuildEntry> entries;
  for (int i = 0; i < n; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "ordner/datei-%05d-mit-einem-recht-langen-namen.txt", i);
    entries.push_back({name, std::string(static_cast<std::size_t>(i % 9) * 5, static_cast<char>('a' + i % 26))});
  }
  return entries;
}

using ZipCentralDirectory = ZipUnpackFixture;

TEST_F(ZipCentralDirectory, SizesComeFromADirectoryLargerThanOnePiece) {
  const std::vector<ZipBuildEntry> entries = Many(3000);
  for (const std::string& prefix : {std::string(), std::string(700, 'x')}) {
    SCOPED_TRACE(prefix.size());
    const ZipBuilt z = Streamed(entries, prefix);
    ASSERT_GT(z.endRecord - z.centralStart, 4u * 64 * 1024);
    zip->SetZipFilename(WriteArchive("viele.zip", z.bytes));
    ASSERT_EQ(zip->EntryCount(), 3000);
    EXPECT_EQ(zip->Entries()[2999]->FileName, entries[2999].name);
    EXPECT_EQ(zip->FirstHeaderOffset(), static_cast<int>(prefix.size()));
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(ZipCentralDirectory, SizesAreFoundInADirectoryListedInAnotherOrder) {
  const std::vector<ZipBuildEntry> entries = {
      {"a.txt", std::string(300, 'a')}, {"b.txt", std::string(10, 'b')}, {"c.txt", std::string(700, 'c')},
      {"d.txt", ""}, {"e.txt", std::string(50, 'e')}};
  ZipBuilt z = Streamed(entries);
  // The records last first; the end record stays as it was.
  std::string reversed;
  for (std::size_t i = entries.size(); i-- > 0;) {
    const std::size_t end = i + 1 < entries.size() ? z.centralOffsets[i + 1] : z.endRecord;
    reversed += z.bytes.substr(z.centralOffsets[i], end - z.centralOffsets[i]);
  }
  z.bytes.replace(z.centralStart, reversed.size(), reversed);
  zip->SetZipFilename(WriteArchive("anders.zip", z.bytes));
  ASSERT_EQ(zip->EntryCount(), 5);
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(zip->Entries()[i]->FileName, entries[i].name);
  EXPECT_TRUE(messages.empty());
}

std::vector<ZipBuildEntry> ThreeFiles() {
  return {{"eins.txt", std::string(1000, '1')}, {"zwei.txt", std::string(1000, '2')}, {"drei.txt", "3"}};
}

// The end record claims more directory than there is file in front of it.
void LargerThanTheFile(const std::string& path) {
  ZipBuilt z = Streamed(ThreeFiles());
  Patch32(z.bytes, z.endRecord + 12, 0x7FFFFFF0);
  std::ofstream(path, std::ios::binary) << z.bytes;
}

// The directory is claimed to begin inside the entries' data.
void BeginningInTheData(const std::string& path) {
  ZipBuilt z = Streamed(ThreeFiles());
  Patch32(z.bytes, z.endRecord + 12, static_cast<std::uint32_t>(z.endRecord - z.centralStart + 600));
  std::ofstream(path, std::ios::binary) << z.bytes;
}

// 64 MB claimed, and the file holds nothing but a hole there.
void InAHole(const std::string& path) {
  const ZipBuilt z = Streamed(ThreeFiles(), {}, false);
  const std::uintmax_t end = 64u << 20;
  std::string record;
  Put32(record, 0x06054B50);
  Put32(record, 0);
  Put16(record, 3);
  Put16(record, 3);
  Put32(record, static_cast<std::uint32_t>(end - z.bytes.size()));
  Put32(record, static_cast<std::uint32_t>(z.bytes.size()));
  Put16(record, 0);
  std::ofstream(path, std::ios::binary) << z.bytes;
  std::filesystem::resize_file(path, end);
  std::ofstream(path, std::ios::binary | std::ios::app) << record;
}

struct DamagedCase {
  const char* label;
  void (*write)(const std::string& path);
};

TEST_F(ZipCentralDirectory, AClaimTheFileCannotHoldIsADamagedArchive) {
  const DamagedCase cases[] = {{"larger than the file", LargerThanTheFile},
                               {"beginning in the data", BeginningInTheData},
                               {"in a hole of a sparse file", InAHole}};
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.label);
    c.write(Host("kaputt.zip"));
    const int before = dirUpdates;
    try {
      zip->SetZipFilename(Win("kaputt.zip"));
      ADD_FAILURE() << "no stream error";
    } catch (const plat::EStreamError& e) {
      EXPECT_EQ(e.Message(), "Error 3 reading Zip file");
    }
    // Not even the first entry can be passed over without its size.
    EXPECT_EQ(zip->EntryCount(), 0);
    EXPECT_EQ(dirUpdates, before + 1);
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(ZipCentralDirectory, WithoutADirectoryTheLocalSizesStand) {
  // Sizes given in front of the data although the flag says they follow it.
  std::vector<ZipBuildEntry> entries = ThreeFiles();
  for (ZipBuildEntry& e : entries) e.flags |= 0x0008;
  ZipBuilt z = BuildZip(entries, {}, false);
  // An end record that lists nothing.
  const std::size_t end = z.bytes.size();
  Put32(z.bytes, 0x06054B50);
  Put32(z.bytes, 0);
  Put32(z.bytes, 0);
  Put32(z.bytes, 0);
  Put32(z.bytes, static_cast<std::uint32_t>(end));
  Put16(z.bytes, 0);
  zip->SetZipFilename(WriteArchive("ohne.zip", z.bytes));
  EXPECT_EQ(zip->EntryCount(), 3);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace ztest
