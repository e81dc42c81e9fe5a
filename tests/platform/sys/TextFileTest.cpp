/*
 * Tests the text file on the fixture's drives. It checks character reading that stops at the end
 * of the data or at character 26, lines ended by CR LF, LF or a lone CR, and the codes and
 * messages of EInOutError. It also checks a write failure that shows only when the file is closed.
 * A TextFile is used by Assign, then Reset to read or Rewrite to write, then Close; SetTextBuf
 * goes between Assign and Reset.
 */
#include <gtest/gtest.h>

#include "TempDrives.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/TextFile.h"

namespace {

using systest::TempDrives;

// This reads until ReadChar gives EofChar, so nothing after a 26 in the data can appear in the
// result.
std::string ReadAll(plat::TextFile& f) {
  std::string s;
  for (char c = f.ReadChar(); c != plat::TextFile::EofChar; c = f.ReadChar()) s += c;
  return s;
}

TEST_F(TempDrives, TextFileEndsAtTheEndAndAtCharacter26) {
  // The cases are empty content, a short text, a 26 inside the text (the length 8 keeps the bytes
  // after it), and text longer than every buffer tried.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"abc", "abc"},
      {std::string("vor\x1A" "nach", 8), "vor"},
      {std::string(5000, 'x') + "ende", std::string(5000, 'x') + "ende"},
  };
  // Buffers of 1, 7 and 2000 bytes make the end and the 26 fall at and across refills.
  for (size_t buf : {size_t(1), size_t(7), size_t(2000)}) {
    for (const auto& [content, expected] : cases) {
      WriteHost("c/t.htm", content);
      plat::TextFile f;
      f.Assign("C:\\T.HTM");
      f.SetTextBuf(buf);
      f.Reset();
      EXPECT_EQ(ReadAll(f), expected) << "buffer " << buf;
      // Exhausted input keeps giving 26.
      EXPECT_EQ(f.ReadChar(), plat::TextFile::EofChar);
      EXPECT_TRUE(f.Eof());
      f.Close();
    }
  }
}

TEST_F(TempDrives, TextFileLines) {
  // There are three different line ends, a byte above 127 kept as it is, and no end after the last
  // line.
  WriteHost("c/l.txt", "eins\r\nzwei\nwei\xDF\rvier");
  plat::TextFile f;
  f.Assign("C:\\l.txt");
  f.Reset();
  std::vector<std::string> lines;
  while (!f.Eof()) lines.push_back(f.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"eins", "zwei", "wei\xDF", "vier"}));
}

TEST_F(TempDrives, TextFileErrorsRaiseInOutErrors) {
  struct Case {
    const char* name;
    int code;
    const char* message;
  };
  WriteHost("c/Ordner/x", "");
  // A missing file and a missing folder both give file-not-found. A drive outside the map gives
  // path-not-found with the message Invalid filename, and a folder gives access denied.
  const Case cases[] = {
      {"C:\\fehlt.htm", plat::ERROR_FILE_NOT_FOUND, "File not found"},
      {"C:\\fehlt\\x.htm", plat::ERROR_FILE_NOT_FOUND, "File not found"},
      {"Q:\\x.htm", plat::ERROR_PATH_NOT_FOUND, "Invalid filename"},
      {"C:\\Ordner", plat::ERROR_ACCESS_DENIED, "File access denied"},
  };
  for (const Case& c : cases) {
    plat::TextFile f;
    f.Assign(c.name);
    try {
      f.Reset();
      ADD_FAILURE() << c.name << " opened";
    } catch (const plat::EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, c.code) << c.name;
      EXPECT_EQ(e.Message(), c.message) << c.name;
    }
  }
  plat::TextFile unopened;
  // Reading without Reset also raises EInOutError.
  EXPECT_THROW(unopened.ReadChar(), plat::EInOutError);
}

TEST_F(TempDrives, TextFileWriteToAFullDiskFailsOnClose) {
  plat::TextFile f;
  f.Assign("C:\\neu.txt");
  f.Rewrite();
  f.WriteLine("Zeile");
  f.Close();
  // WriteLine ends each line with CR LF.
  EXPECT_EQ(ReadHost("c/neu.txt"), "Zeile\r\n");

  plat::SetDriveMap("C=" + root_ + "/c;F=/dev");
  plat::TextFile full;
  full.Assign("F:\\full");
  full.Rewrite();
  // Nothing fails yet; the device's failure arrives at Close as code 101.
  full.Write("abc");
  try {
    full.Close();
    ADD_FAILURE() << "close reported success";
  } catch (const plat::EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 101);
    EXPECT_EQ(e.Message(), "Disk full");
  }
  // The file counts as closed even though Close threw.
  EXPECT_FALSE(full.IsOpen());
}

}  // namespace
