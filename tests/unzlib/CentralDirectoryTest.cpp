// The one rule by which the installer and the library find an archive's
// central directory, over generated archives: ZIP64 end records are followed
// wherever their locator stands, whether or not the end record's own fields
// are masked, and data in front of the archive shows as a shift.
#include <gtest/gtest.h>

#include <random>

#include "unzlib/ZipBuilder.h"
#include "unzproto/CentralDirectory.h"

namespace ztest {
namespace {

struct Shape {
  std::size_t entries;
  std::size_t prefix;      // bytes in front of the archive
  bool offsetsAdjusted;    // the writer counted the prefix in its offsets
  bool zip64;              // ZIP64 end record and locator in front of the end record
  bool masked;             // the end record's own fields say "see ZIP64"
  std::size_t comment;
};

struct Made {
  std::string bytes;
  std::uint64_t start, end;
  std::int64_t shift;
};

Made Make(const Shape& s, std::mt19937& random) {
  std::vector<ZipBuildEntry> entries;
  for (std::size_t i = 0; i < s.entries; ++i)
    entries.push_back({"f" + std::to_string(i), std::string(random() % 300, static_cast<char>('a' + i))});
  ZipBuilt z = BuildZip(entries, std::string(s.prefix, 'x'));
  const std::uint64_t recordedBase = s.offsetsAdjusted ? 0 : s.prefix;
  const std::uint64_t centralSize = z.endRecord - z.centralStart;
  const std::uint64_t recordedStart = z.centralStart - recordedBase;
  std::string tail = z.bytes.substr(z.endRecord);
  z.bytes.resize(z.endRecord);
  Made m{{}, z.centralStart, z.endRecord, static_cast<std::int64_t>(recordedBase)};
  if (s.zip64) {
    const std::uint64_t zip64At = z.bytes.size();
    Put32(z.bytes, 0x06064B50);
    Put64(z.bytes, 44);
    Put16(z.bytes, 45);
    Put16(z.bytes, 45);
    Put32(z.bytes, 0);
    Put32(z.bytes, 0);
    Put64(z.bytes, s.entries);
    Put64(z.bytes, s.entries);
    Put64(z.bytes, centralSize);
    Put64(z.bytes, recordedStart);
    Put32(z.bytes, 0x07064B50);
    Put32(z.bytes, 0);
    Put64(z.bytes, zip64At - recordedBase);
    Put32(z.bytes, 1);
    if (s.masked) {
      Patch16(tail, 8, 0xFFFF);
      Patch16(tail, 10, 0xFFFF);
      Patch32(tail, 12, 0xFFFFFFFF);
      Patch32(tail, 16, 0xFFFFFFFF);
    }
  }
  Patch32(tail, 16, s.zip64 && s.masked ? 0xFFFFFFFF : static_cast<std::uint32_t>(recordedStart));
  Patch16(tail, 20, static_cast<std::uint32_t>(s.comment));
  tail += std::string(s.comment, 'c');
  m.bytes = z.bytes + tail;
  return m;
}

inst::CentralDirectoryFound Find(const std::string& bytes, inst::CentralDirectoryPlace& place) {
  return inst::FindCentralDirectory(
      bytes.size(),
      [&](std::uint64_t at, std::size_t len) -> const unsigned char* {
        if (at > bytes.size() || len > bytes.size() - at) return nullptr;
        return reinterpret_cast<const unsigned char*>(bytes.data() + at);
      },
      place);
}

TEST(CentralDirectory, FoundWhereverTheWriterPutItsEndRecords) {
  std::mt19937 random(4762);
  for (int round = 0; round < 400; ++round) {
    const Shape s{random() % 5,          random() % 3 == 0 ? random() % 700 : 0, random() % 2 == 0,
                  random() % 3 != 0,     random() % 2 == 0,                      random() % 4 == 0 ? random() % 90 : 0};
    SCOPED_TRACE(testing::Message() << "round " << round << ": " << s.entries << " entries, prefix " << s.prefix
                                    << (s.offsetsAdjusted ? " adjusted" : "") << (s.zip64 ? " zip64" : "")
                                    << (s.masked ? " masked" : "") << ", comment " << s.comment);
    const Made m = Make(s, random);
    inst::CentralDirectoryPlace place;
    ASSERT_EQ(Find(m.bytes, place), inst::CentralDirectoryFound::Found);
    EXPECT_EQ(place.entries, s.entries);
    EXPECT_EQ(place.start, m.start);
    EXPECT_EQ(place.end, m.end);
    EXPECT_EQ(place.shift, m.shift);
  }
}

TEST(CentralDirectory, EndRecordsThatLeadNowhere) {
  std::mt19937 random(1);
  const Made plain = Make({2, 0, true, true, false, 0}, random);
  // The locator points at no ZIP64 end record, and none stands in front of it.
  std::string lost = plain.bytes;
  const std::size_t zip64At = plain.end;
  Patch32(lost, zip64At, 0x12345678);
  // The ZIP64 record claims more directory than the file holds in front of it.
  std::string large = plain.bytes;
  Patch32(large, zip64At + 40, 0xFFFFFF00);
  Patch32(large, zip64At + 44, 7);
  inst::CentralDirectoryPlace place;
  EXPECT_EQ(Find(lost, place), inst::CentralDirectoryFound::Damaged);
  EXPECT_EQ(Find(large, place), inst::CentralDirectoryFound::Damaged);
  EXPECT_EQ(Find(std::string(3000, 'P'), place), inst::CentralDirectoryFound::NoEndRecord);
  EXPECT_EQ(Find("", place), inst::CentralDirectoryFound::NoEndRecord);
}

}  // namespace
}  // namespace ztest
