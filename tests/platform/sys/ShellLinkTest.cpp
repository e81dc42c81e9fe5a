/*
 * These tests cover ShellLinkObject, which builds .lnk files for paths on the drives. Serialize
 * turns the fields that were set, and optionally given facts about the target, into bytes. Save
 * writes those bytes to a drive path, and Load and Parse read them back. The checks read raw
 * header fields at fixed offsets through At32 and At64. When lnkinfo is installed, they also
 * compare its output. Other cases cut or corrupt serialized links and check that a failed read
 * leaves the object unchanged.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "TempDrives.h"
#include "platform/sys/ShellLink.h"

namespace {

using systest::TempDrives;
using namespace plat;

// The fields lnkinfo prints, by their label.
std::map<std::string, std::string> LnkInfo(const std::string& file) {
  std::map<std::string, std::string> fields;
  // The file name goes inside single quotes, and lnkinfo's error output is dropped.
  std::string cmd = "lnkinfo '" + file + "' 2>/dev/null";
  // pclose is the deleter, so the pipe is closed on every return.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return fields;
  std::array<char, 4096> line;
  while (fgets(line.data(), line.size(), p.get())) {
    std::string l = line.data();
    // Lines are split at the first colon only, so a value such as C:\Spiel keeps its own colon.
    size_t colon = l.find(':');
    if (colon == std::string::npos) continue;
    std::string key = l.substr(0, colon), value = l.substr(colon + 1);
    auto trim = [](std::string s) {
      size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
      return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    // If a label repeats, the last value printed for it wins.
    fields[trim(key)] = trim(value);
  }
  return fields;
}

uint32_t At32(const std::string& b, size_t at) {
  // Each byte is cast to uint8_t first, so a char above 0x7F is not sign-extended. The top byte is
  // widened to uint32_t before its shift. Example: bytes 4C 00 00 00 give 0x4C.
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The low 32 bits come first, as in the little-endian header.
uint64_t At64(const std::string& b, size_t at) { return At32(b, at) | static_cast<uint64_t>(At32(b, at + 4)) << 32; }

// A time of the file system as the link's header stores it (100 ns since 1601).
uint64_t LinkTime(const struct statx_timestamp& t) {
  // The constant is the count of 100 ns steps from 1601 to 1970. Example: tv_sec 1 and tv_nsec 500
  // add 10000000 + 5.
  return 116444736000000000ull + static_cast<uint64_t>(t.tv_sec) * 10000000ull + t.tv_nsec / 100;
}

TEST_F(TempDrives, SerializingLooksAtNoFile) {
  ShellLinkObject link;
  link.SetPath("C:\\Spiel\\spiel.exe");
  link.SetDescription("Kelvaro");
  const std::string before = link.Serialize();
  WriteHost("c/Spiel/spiel.exe", std::string(5000, 'x'));
  // The second Serialize comes after the target file exists and still gives the same bytes, so
  // Serialize reads no file.
  EXPECT_EQ(link.Serialize(), before);
  // The facts given are the facts written.
  ShellLinkObject::TargetFacts facts;
  facts.attributes = 0x20;
  facts.size = 5000;
  facts.created = 1, facts.accessed = 2, facts.written = 3;
  const std::string bytes = link.Serialize(facts);
  // In the 76-byte header, attributes sit at 0x18, the created, accessed and written times at
  // 0x1C, 0x24 and 0x2C, and the size at 0x34.
  EXPECT_EQ(At32(bytes, 0x18), 0x20u);
  EXPECT_EQ(At64(bytes, 0x1C), 1u);
  EXPECT_EQ(At64(bytes, 0x24), 2u);
  EXPECT_EQ(At64(bytes, 0x2C), 3u);
  EXPECT_EQ(At32(bytes, 0x34), 5000u);
}

TEST_F(TempDrives, TheLinkIsCreatedWhenItsTargetWasBornNotWhenItLastChanged) {
  WriteHost("c/spiel.exe", "Spiel");
  // Its rights set a moment later: the change time moves, the birth time stays.
  usleep(20000);
  std::filesystem::permissions(Host("c/spiel.exe"), std::filesystem::perms::owner_all);
  struct statx st;
  ASSERT_EQ(statx(AT_FDCWD, Host("c/spiel.exe").c_str(), 0, STATX_BTIME | STATX_CTIME | STATX_MTIME, &st), 0);
  ShellLinkObject link;
  link.SetPath("C:\\spiel.exe");
  ASSERT_EQ(link.Save("C:\\spiel.lnk", false), S_OK);
  const std::string bytes = ReadHost("c/spiel.lnk");
  const uint64_t created = At64(bytes, 0x1C);
  // The created time must not be the change time.
  EXPECT_NE(created, LinkTime(st.stx_ctime));
  // Where the file system keeps no birth time, the link says it does not know.
  EXPECT_EQ(created, (st.stx_mask & STATX_BTIME) ? LinkTime(st.stx_btime) : 0u);
  // The written time is the file's modification time.
  EXPECT_EQ(At64(bytes, 0x2C), LinkTime(st.stx_mtime));
}

const char kGame[] = "C:\\Programme\\Spiele\\Kelvaro_4762\\";

TEST_F(TempDrives, LinkWrittenIsReadByAnOutsideReader) {
  // This test is skipped where lnkinfo is missing.
  if (system("command -v lnkinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "lnkinfo is not installed";
  WriteHost("c/Programme/Spiele/Kelvaro_4762/Kelvaro_4762.exe", "game");
  std::filesystem::create_directories(Host("c/Desktop"));
  ShellLinkObject link;
  link.SetPath(std::string(kGame) + "Kelvaro_4762.exe");
  link.SetWorkingDirectory(kGame);
  link.SetIconLocation(std::string(kGame) + "Kelvaro_4762.ico", 0);
  link.SetShowCmd(SW_SHOWMAXIMIZED);
  link.SetDescription("Kelvaro \xFC" "ber alles");
  ASSERT_EQ(link.Save("C:\\Desktop\\Kelvaro_4762.lnk", false), S_OK);

  auto f = LnkInfo(Host("c/Desktop/Kelvaro_4762.lnk"));
  EXPECT_EQ(f["Local path"], std::string(kGame) + "Kelvaro_4762.exe");
  EXPECT_EQ(f["Working directory"], kGame);
  EXPECT_EQ(f["Icon location"], std::string(kGame) + "Kelvaro_4762.ico");
  EXPECT_EQ(f["Icon index"], "0");
  // The description was given as code-page byte \xFC, and lnkinfo prints it as UTF-8.
  EXPECT_EQ(f["Description"], "Kelvaro \xC3\xBC" "ber alles");
  EXPECT_EQ(f["Drive type"], "Fixed (3)");
  // Save took the size from the target file, whose content "game" is 4 bytes long.
  EXPECT_EQ(f["File size"], "4 bytes");
  // This lnkinfo prints 0 for every show command, so the value is checked
  // where the published header keeps it.
  std::string bytes = ReadHost("c/Desktop/Kelvaro_4762.lnk");
  ASSERT_GE(bytes.size(), 76u);
  EXPECT_EQ(At32(bytes, 0), 0x4Cu);
  EXPECT_EQ(At32(bytes, 60), 3u);
}

TEST_F(TempDrives, LinkWithoutIconKeepsTheTargetsIcon) {
  if (system("command -v lnkinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "lnkinfo is not installed";
  ShellLinkObject link;
  link.SetPath("C:\\Spiel\\x.exe");
  link.SetShowCmd(SW_MINIMIZE);
  ASSERT_EQ(link.Save("C:\\x.lnk", true), S_OK);
  // After Save, CurFile gives the path that was saved to.
  EXPECT_EQ(link.CurFile(), "C:\\x.lnk");
  auto f = LnkInfo(Host("c/x.lnk"));
  EXPECT_EQ(f["Local path"], "C:\\Spiel\\x.exe");
  // Neither an icon nor a working folder was set, so lnkinfo shows neither label.
  EXPECT_EQ(f.count("Icon location"), 0u);
  EXPECT_EQ(f.count("Working directory"), 0u);
}

TEST_F(TempDrives, LinkReadsBackWhatWasWritten) {
  ShellLinkObject link;
  link.SetPath(std::string(kGame) + "Kelvaro_4762.exe");
  link.SetArguments("-fenster \"mit Leerzeichen\"");
  link.SetWorkingDirectory(kGame);
  link.SetDescription("\xC4rger");
  link.SetIconLocation(std::string(kGame) + "Kelvaro_4762.ico", 2);
  link.SetShowCmd(SW_SHOWMINNOACTIVE);
  // The modifier flags go in the high byte and the key in the low byte.
  link.SetHotkey(static_cast<uint16_t>((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8 | 'K'));
  link.SetRelativePath("C:\\Startmen\xFC\\Kelvaro_4762\\Kelvaro_4762.lnk");
  ASSERT_EQ(link.Save("C:\\k.lnk", false), S_OK);

  ShellLinkObject back;
  // The load uses a different case for the file name and still finds the file that Save wrote.
  ASSERT_EQ(back.Load("C:\\K.LNK", 0), S_OK);
  EXPECT_EQ(back.GetPath(), std::string(kGame) + "Kelvaro_4762.exe");
  EXPECT_EQ(back.GetArguments(), "-fenster \"mit Leerzeichen\"");
  EXPECT_EQ(back.GetWorkingDirectory(), kGame);
  EXPECT_EQ(back.GetDescription(), "\xC4rger");
  int index = -1;
  EXPECT_EQ(back.GetIconLocation(index), std::string(kGame) + "Kelvaro_4762.ico");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(back.GetShowCmd(), SW_SHOWMINNOACTIVE);
  EXPECT_EQ(back.GetHotkey(), (HOTKEYF_CONTROL | HOTKEYF_ALT) << 8 | 'K');
  // The stored relative path is worked out from the link's folder. From C:\Startmenü\Kelvaro_4762
  // it goes up two levels to C:\, then down to the target.
  EXPECT_EQ(back.GetRelativePath(), "..\\..\\Programme\\Spiele\\Kelvaro_4762\\Kelvaro_4762.exe");
  // The 256-character buffers of the interface cut long texts.
  EXPECT_EQ(back.GetPath(10), std::string(kGame).substr(0, 9));
}

// lnkinfo's whole output, for texts longer than a line buffer.
std::string LnkInfoText(const std::string& file) {
  std::string out;
  std::string cmd = "lnkinfo '" + file + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return out;
  std::array<char, 65536> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p.get())) > 0) out.append(buf.data(), n);
  return out;
}

TEST_F(TempDrives, TextsUpToTheCountLimitRoundTripLongerOnesAreRefused) {
  const bool haveLnkinfo = system("command -v lnkinfo >/dev/null 2>&1") == 0;
  struct Case {
    const char* field;
    size_t length;
    bool saved;
  };
  // 65535 is the largest count that 16 bits can hold. Each longer text must be refused with
  // E_INVALIDARG and leave no file behind.
  const Case cases[] = {
      {"description", 65535, true},  {"description", 65536, false}, {"arguments", 65535, true},
      {"arguments", 65536, false},   {"arguments", 200000, false},   {"working folder", 65536, false},
      {"icon path", 65535, true},    {"icon path", 65536, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.length));
    // Letters of the code page's upper half too: each is still one UTF-16 unit.
    std::string text(c.length, 'k');
    // Every seventh letter is \xE4, so letters from the upper half of the code page are tested
    // too.
    for (size_t i = 0; i < text.size(); i += 7) text[i] = '\xE4';
    ShellLinkObject link;
    link.SetPath("C:\\Spiel\\Kelvaro_4762.exe");
    std::string field = c.field;
    if (field == "description") link.SetDescription(text);
    if (field == "arguments") link.SetArguments(text);
    if (field == "working folder") link.SetWorkingDirectory(text);
    if (field == "icon path") link.SetIconLocation(text, 3);
    // The file is removed first, so a file left by an earlier case cannot hide a refused save that
    // still wrote something.
    std::filesystem::remove(Host("c/lang.lnk"));
    const HRESULT hr = link.Save("C:\\lang.lnk", false);
    if (!c.saved) {
      EXPECT_EQ(hr, E_INVALIDARG);
      EXPECT_FALSE(HostExists("c/lang.lnk"));
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    ShellLinkObject back;
    ASSERT_EQ(back.Load("C:\\lang.lnk", 0), S_OK);
    int index = 0;
    // Only the description, arguments and icon path are ever saved. The working folder's only case
    // is refused, so it never reaches this read.
    const std::string read = field == "description" ? back.GetDescription()
                             : field == "arguments" ? back.GetArguments()
                                                    : back.GetIconLocation(index);
    EXPECT_TRUE(read == text) << "read back " << read.size() << " characters";
    EXPECT_EQ(back.GetPath(), "C:\\Spiel\\Kelvaro_4762.exe");
    if (haveLnkinfo && field == "description") {
      std::string info = LnkInfoText(Host("c/lang.lnk"));
      EXPECT_NE(info.find("Local path\t\t\t: C:\\Spiel\\Kelvaro_4762.exe"), std::string::npos) << info.substr(0, 2000);
      // lnkinfo prints the text as UTF-8: two bytes for each a-umlaut.
      std::string utf8;
      // This builds the expected UTF-8 form: \xE4 becomes \xC3\xA4.
      for (char ch : text) utf8 += ch == '\xE4' ? std::string("\xC3\xA4") : std::string(1, ch);
      EXPECT_NE(info.find(utf8), std::string::npos);
    }
  }
}

TEST(ShellLinkParse, EveryCutBeforeTheLastTextIsRefused) {
  ShellLinkObject link;
  link.SetPath(std::string(kGame) + "Kelvaro_4762.exe");
  link.SetArguments("-fenster");
  link.SetWorkingDirectory(kGame);
  link.SetDescription("Kelvaro");
  link.SetIconLocation(std::string(kGame) + "Kelvaro_4762.ico", 1);
  const std::string whole = link.Serialize();
  // What follows the last text is the four-byte end of the extra data, which is not read.
  const size_t textsEnd = whole.size() - 4;
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    // The copy is exactly cut bytes long, with nothing spare beyond the cut.
    const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    ShellLinkObject l;
    const HRESULT hr = l.Parse(part.data(), part.size());
    // Parse must fail for every cut shorter than whole.size() - 4 and succeed from there on.
    EXPECT_EQ(SUCCEEDED(hr), cut >= textsEnd) << cut;
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(l.GetPath(), std::string(kGame) + "Kelvaro_4762.exe");
      int index = 0;
      EXPECT_EQ(l.GetIconLocation(index), std::string(kGame) + "Kelvaro_4762.ico");
      EXPECT_EQ(index, 1);
    }
  }
}

TEST_F(TempDrives, BrokenLinksLeaveTheObjectAsItWas) {
  ShellLinkObject link;
  link.SetPath("C:\\alt.exe");
  std::string good = link.Serialize();
  // The broken inputs are an empty file, plain text as long as a header, a cut at byte 80 just
  // past the link info's start at 76, and a link-info size of 0xFFFFFFFF.
  const std::string broken[] = {
      "",
      "not a link at all, but long enough to hold a header of seventy-six bytes.........",
      good.substr(0, 80),                      // cut inside the link info
      good.substr(0, 76) + std::string(4, '\xFF'),  // link info larger than the file
  };
  for (const auto& b : broken) {
    WriteHost("c/b.lnk", b);
    ShellLinkObject l;
    l.SetPath("C:\\vorher.exe");
    // Each load fails, and the path set before it stays.
    EXPECT_TRUE(FAILED(l.Load("C:\\b.lnk", 0))) << b.size();
    EXPECT_EQ(l.GetPath(), "C:\\vorher.exe");
  }
  // A network link whose offsets point far outside the link info.
  for (uint32_t offset : {0xFFFFFFF0u, 0x30u}) {
    std::string net = good;
    auto set32 = [&](size_t at, uint32_t v) {
      // This writes v little-endian into net at the given offset.
      for (int i = 0; i < 4; ++i) net[at + i] = static_cast<char>(v >> (8 * i));
    };
    set32(76 + 8, 2);  // common network relative link
    // The offset at 76 + 20 points into or far beyond the link info. 0xFFFFFFF0 is close to the
    // top of the 32-bit range.
    set32(76 + 20, offset);
    ShellLinkObject l;
    // Parsing still succeeds and gives an empty path, rather than reading at the offset.
    EXPECT_EQ(l.Parse(reinterpret_cast<const uint8_t*>(net.data()), net.size()), S_OK);
    EXPECT_EQ(l.GetPath(), "");
  }
  // Win32 error 2 means the file was not found.
  EXPECT_EQ(link.Load("C:\\fehlt.lnk", 0), HRESULT_FROM_WIN32(2));
  // Drive Q has no folder, and the folder fehlt does not exist, so both saves must fail.
  EXPECT_TRUE(FAILED(link.Save("Q:\\x.lnk", false)));
  EXPECT_TRUE(FAILED(link.Save("C:\\fehlt\\x.lnk", false)));
  EXPECT_EQ(EntriesOutsideDrives(), 0u);
}

}  // namespace
