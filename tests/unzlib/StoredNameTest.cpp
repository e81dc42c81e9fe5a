// Stored names become the host's UTF-8 names: code page 437 where a DOS or
// Windows tool wrote the name, UTF-8 where the writer says so (by the flag or
// a Unicode path field) or a tool of another system wrote valid UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <zlib.h>

#include "unzlib/StoredName.h"
#include "unzlib/UnzHarness.h"
#include "unzlib/ZipBuilder.h"

namespace ztest {
namespace {

// This is general-purpose flag bit 11, which marks a stored name as UTF-8.
constexpr std::uint16_t kUtf8 = 0x0800;
// These are version-made-by values: the high byte is the host system (0 DOS, 11 NTFS, 3 Unix) and
// the low byte is the spec version, for example 20 for 2.0.
constexpr std::uint16_t kDos = 20, kNtfs = 11 << 8 | 20, kUnix = 3 << 8 | 30;

// Info-ZIP's Unicode path field for `stored`, spelt `utf8`; `crcOf` names the
// name whose checksum it carries.
std::string UnicodePathField(const std::string& crcOf, const std::string& utf8) {
  // The field has id 0x7075. Its length is 5 + name: one version byte of 1, the CRC-32 of `crcOf`,
  // then the UTF-8 name, so "alt.dat" gives 12. The "another name" case shows the field is used
  // only when that CRC fits the stored name.
  std::string f;
  Put16(f, 0x7075);
  Put16(f, static_cast<std::uint32_t>(5 + utf8.size()));
  f += '\x01';
  Put32(f, static_cast<std::uint32_t>(
               crc32(0, reinterpret_cast<const Bytef*>(crcOf.data()), static_cast<uInt>(crcOf.size()))));
  return f + utf8;
}

// Each case holds the stored bytes with the flags, the made-by value and the extra field that
// decide their decoding, plus the UTF-8 name expected on the host.
struct NameCase {
  const char* label;
  std::string stored;
  std::uint16_t flags;
  std::uint16_t madeBy;
  std::string extra;
  std::string host;
};

TEST(StoredName, SpeltAsTheWriterMeantIt) {
  // If the flag or a Unix writer claims UTF-8 but the bytes are not valid UTF-8, the name falls
  // back to code page 437. Bytes from a DOS writer are always read as code page 437, even when
  // they happen to form valid UTF-8.
  const NameCase cases[] = {
      {"DOS tool, code page 437", "Spielst\x84nde.dat", 0, kDos, "", "Spielst\u00e4nde.dat"},
      {"NTFS tool, code page 437", "Gr\x81\xE1" "e \x9C.txt", 0, kNtfs, "", "Gr\u00fc\u00dfe \u00a3.txt"},
      {"box drawing and Greek", "\xC9\xCD\xBB \xE0\xE3", 0, kDos, "", "\u2554\u2550\u2557 \u03b1\u03c0"},
      {"UTF-8 flag", "Gr\u00fc\u00dfe \u20ac.dat", kUtf8, kDos, "", "Gr\u00fc\u00dfe \u20ac.dat"},
      {"UTF-8 flag on a name that is no UTF-8", "Spielst\x84nde.dat", kUtf8, kDos, "", "Spielst\u00e4nde.dat"},
      {"Unix tool, UTF-8 without the flag", "\u0141\u00f3d\u017a.txt", 0, kUnix, "", "\u0141\u00f3d\u017a.txt"},
      {"Unix tool, bytes that are no UTF-8", "Spielst\x84nde.dat", 0, kUnix, "", "Spielst\u00e4nde.dat"},
      {"DOS tool, bytes that happen to be UTF-8", "\xC3\xA4.txt", 0, kDos, "", "\u251c\u00f1.txt"},
      {"Unicode path field", "Spielst\x84nde.dat", 0, kDos,
       UnicodePathField("Spielst\x84nde.dat", "Spielst\u00e4nde \u20ac.dat"), "Spielst\u00e4nde \u20ac.dat"},
      {"Unicode path field of another name", "Spielst\x84nde.dat", 0, kDos,
       UnicodePathField("alt.dat", "alt.dat"), "Spielst\u00e4nde.dat"},
      {"plain ASCII", "Liesmich.txt", 0, kDos, "", "Liesmich.txt"},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(unz::HostEntryName(c.stored, c.flags, c.madeBy, c.extra), c.host) << c.label;
}

TEST(StoredName, EveryByteOfCodePage437IsACharacterOfItsOwn) {
  std::set<std::string> seen;
  // Bytes 1 to 255 are each checked alone: each must decode to valid UTF-8 that no other byte
  // gives, and bytes below 0x80 must stay unchanged. Byte 0 is left out.
  for (int b = 1; b < 256; ++b) {
    const std::string one = unz::Cp437ToUtf8(std::string(1, static_cast<char>(b)));
    EXPECT_TRUE(unz::IsUtf8(one)) << b;
    EXPECT_TRUE(seen.insert(one).second) << b;
    if (b < 0x80) {
      EXPECT_EQ(one, std::string(1, static_cast<char>(b)));
    }
  }
  // Any name at all comes out as UTF-8 that file managers show.
  std::mt19937 random(437);
  // There are 500 random names of 1 to 40 nonzero bytes, from a fixed seed so runs repeat. Each
  // name goes through both flag values and both writers, and every result must be valid UTF-8.
  for (int i = 0; i < 500; ++i) {
    std::string stored(1 + random() % 40, '\0');
    for (char& ch : stored) ch = static_cast<char>(1 + random() % 255);
    for (const std::uint16_t flags : {std::uint16_t(0), kUtf8}) {
      for (const std::uint16_t madeBy : {kDos, kUnix}) {
        EXPECT_TRUE(unz::IsUtf8(unz::HostEntryName(stored, flags, madeBy, ""))) << stored;
      }
    }
  }
}

TEST(StoredName, IsUtf8RefusesWhatIsNoUtf8) {
  // The refused inputs are a stray continuation byte, a truncated sequence, two overlong forms, a
  // UTF-16 surrogate, a code point above U+10FFFF, and the byte FF.
  for (const char* bad : {"\x84", "\xC3", "\xC0\xA4", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
    EXPECT_FALSE(unz::IsUtf8(bad)) << bad;
  for (const char* good : {"", "abc", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"})
    EXPECT_TRUE(unz::IsUtf8(good)) << good;
}

TEST(StoredName, FilesAreWrittenAndReportedUnderTheHostName) {
  UnzLibrary lib;
  ASSERT_TRUE(lib.Loaded());
  TempFolder dir;
  std::vector<ZipBuildEntry> entries = {{"Spielst\x84nde.dat", "Stand"}, {"Gr\u00fc\u00dfe \u20ac.dat", "Gruss"}};
  // Only the second entry carries the UTF-8 flag, so the first is decoded as code page 437. The
  // NewFile texts follow archive order, while the folder listing has its own order.
  entries[1].flags = kUtf8;
  WriteFile(dir / "a.zip", BuildZip(entries).bytes);
  std::filesystem::create_directory(dir / "out");
  CurrentFolder cd(dir / "out");
  const UnzRun run = lib.Run(dir / "a.zip", UnzOptions{});
  ASSERT_EQ(run.result, 0) << run.Failures();
  EXPECT_EQ(ListFolder(dir / "out"), (std::vector<std::string>{"Gr\u00fc\u00dfe \u20ac.dat", "Spielst\u00e4nde.dat"}));
  EXPECT_EQ(ReadFile(dir / "out/Spielst\u00e4nde.dat"), "Stand");
  EXPECT_EQ(ReadFile(dir / "out/Gr\u00fc\u00dfe \u20ac.dat"), "Gruss");
  std::vector<std::string> reported;
  for (const UnzEvent& e : run.events)
    if (e.kind == inst::UnzEventNewFile) reported.push_back(e.text);
  EXPECT_EQ(reported, (std::vector<std::string>{"Spielst\u00e4nde.dat", "Gr\u00fc\u00dfe \u20ac.dat"}));
}

}  // namespace
}  // namespace ztest
