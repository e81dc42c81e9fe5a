// The one form of the target folder, from what the user typed.
#include "installer/TargetFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// A folder comes out with spaces trimmed around each part, trailing dots dropped, a leading dot
// kept, and "." or "..." parts removed. ".." steps up but never above the drive root, repeated or
// forward slashes become a single backslash, the drive letter is uppercased, and one trailing
// backslash is added; for example, "C:\Spiele.\Neu...\" becomes "C:\Spiele\Neu\".
TEST(TargetFolderOf, TakesEachNameAsWindowsKeepsIt) {
  struct Case {
    std::string typed, folder;
  } cases[] = {
      {"C:\\Programme\\Spiele\\Kelvaro_4762", "C:\\Programme\\Spiele\\Kelvaro_4762\\"},
      {"C:\\ Kelvaro_4762\\", "C:\\Kelvaro_4762\\"},
      {" C: \\  Spiele \\Kelvaro_4762 ", "C:\\Spiele\\Kelvaro_4762\\"},
      {"c:\\Spiele", "C:\\Spiele\\"},
      {"C:\\Spiele.\\Neu...\\", "C:\\Spiele\\Neu\\"},
      {"C:\\.Versteckt", "C:\\.Versteckt\\"},
      {"C:\\Spiele\\.\\Neu", "C:\\Spiele\\Neu\\"},
      {"C:\\Spiele\\...\\Neu", "C:\\Spiele\\Neu\\"},
      {"C:\\Spiele\\ . \\Neu", "C:\\Spiele\\Neu\\"},
      {"C:\\Spiele\\..\\Neu", "C:\\Neu\\"},
      {"C:\\..\\..\\Neu", "C:\\Neu\\"},
      {"C:\\Spiele\\Neu\\..", "C:\\Spiele\\"},
      {"C:\\\\Spiele\\\\\\Neu\\\\", "C:\\Spiele\\Neu\\"},
      {"C:/Spiele/Neu", "C:\\Spiele\\Neu\\"},
      {"C:", "C:\\"},
      {"C:\\", "C:\\"},
      {"C:\\Spiele & Spa\xDF", "C:\\Spiele & Spa\xDF\\"},
      {"C:\\a b\\", "C:\\a b\\"},
      // Without a drive only the trailing "\" is added.
      {"Spiele", "Spiele\\"},
      {"C:Spiele\\", "C:Spiele\\"},
      {"\\\\server\\share", "\\\\server\\share\\"},
      {"", "\\"},
  };
  // The typed text is quoted in the failure message so that leading and trailing spaces stay
  // visible.
  for (const Case& c : cases) EXPECT_EQ(inst::TargetFolderOf(c.typed), c.folder) << "\"" << c.typed << "\"";
}

// Builds 2000 strings from random pieces with a fixed seed, so a failing input can be reproduced.
TEST(TargetFolderOf, IsItsOwnFormAndAlwaysNamesADriveWhenTheTextDoes) {
  const std::string pieces[] = {"a", "\xE9", " ", ".", "..", "\\", "/", "\t", "C:", "&", "?", "Neu"};
  std::mt19937 random(39);
  for (int n = 0; n < 2000; ++n) {
    // Only odd rounds get a drive prefix, and the stricter checks below apply to those rounds
    // alone.
    std::string typed = n % 2 ? "C:\\" : "";
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < count; ++i) typed += pieces[std::uniform_int_distribution<int>(0, 11)(random)];
    const std::string folder = inst::TargetFolderOf(typed);
    // Applying the function a second time must change nothing.
    EXPECT_EQ(inst::TargetFolderOf(folder), folder) << "\"" << typed << "\"";
    ASSERT_FALSE(folder.empty());
    // Since the piece count can be zero, this also covers an empty input, which still gets a
    // trailing backslash.
    EXPECT_EQ(folder.back(), '\\');
    // Text without a drive only receives the trailing backslash, so checks for empty, dot, or
    // space-edged parts would not hold for it.
    if (n % 2) {
      EXPECT_TRUE(inst::HasDrive(folder)) << "\"" << typed << "\"";
      EXPECT_EQ(folder.find("\\\\"), std::string::npos) << "\"" << typed << "\"";
      EXPECT_EQ(folder.find("\\.\\"), std::string::npos) << "\"" << typed << "\"";
      EXPECT_EQ(folder.find(" \\"), std::string::npos) << "\"" << typed << "\"";
      EXPECT_EQ(folder.find("\\ "), std::string::npos) << "\"" << typed << "\"";
      EXPECT_EQ(folder.find(".\\"), std::string::npos) << "\"" << typed << "\"";
    }
  }
}

// Only a letter, a colon and a backslash at the start count, so bare "C:", drive-relative
// "C:Spiele", UNC paths and a digit before the colon are all rejected.
TEST(HasDrive, OnlyALetterAColonAndABackslash) {
  EXPECT_TRUE(inst::HasDrive("C:\\"));
  EXPECT_TRUE(inst::HasDrive("d:\\Spiele\\"));
  EXPECT_FALSE(inst::HasDrive("C:"));
  EXPECT_FALSE(inst::HasDrive("C:Spiele\\"));
  EXPECT_FALSE(inst::HasDrive("1:\\"));
  EXPECT_FALSE(inst::HasDrive("\\\\server\\share\\"));
  EXPECT_FALSE(inst::HasDrive("Spiele\\"));
}

}  // namespace
