// Spielanleitung copied into each kind of folder a program can lie in and
// started in a real window under Xvfb, bare and under a window manager, from a
// working folder that holds a Hilfe.htm of its own: the window shows the
// document beside the program, or, where the folder has no Windows path, the
// text that says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/RealWindow.h"

namespace viewer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Quoted;

// The page colours of the two documents and of the window's text in the
// view's place (TColor 15400959), as the screen shows them.
constexpr uint32_t kBesideRGB = 0x33CC66, kWorkingRGB = 0xCC3333, kProblemRGB = 0xFFFFEA;

struct Kind {
  const char* name;
  std::string below;   // the program's folder below the test's root; drive C: is "c"
  bool fullMap;        // every drive letter is taken
  uint32_t expected;   // the colour that fills the view's place
};

void WriteHelp(const fs::path& folder, const char* colour) {
  fs::create_directories(folder);
  std::ofstream(folder / "Hilfe.htm") << "<html><body bgcolor=\"" << colour << "\"><p>Hilfe zum Spiel, neben dem Programm oder im Arbeitsordner.</p></body></html>";
}

class ViewerFolderReal : public ::testing::TestWithParam<real_window::Desktop> {};

TEST_P(ViewerFolderReal, EachKindOfFolderShowsTheHelpBesideTheProgramOrSaysWhyNot) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const fs::path viewer = fs::path(KELVARO_MEDIUM_DIR) / "Spielanleitung";
  ASSERT_TRUE(fs::exists(viewer)) << viewer;
  const fs::path root = real_window::TempName("kelvaro_viewer_folders_real");
  const std::vector<Kind> kinds = {
      {"on_a_drive", "c/Spiele/Kelvaro_4762", false, kBesideRGB},
      {"outside_the_code_page", "c/\xC5\x81\xC3\xB3" "d\xC5\xBA", false, kBesideRGB},
      {"question_mark", "c/wer?wo", false, kBesideRGB},
      {"backslash", "c/links\\rechts", false, kBesideRGB},
      {"outside_every_drive", "anderswo/Kelvaro_4762", false, kBesideRGB},
      {"outside_a_full_map", "anderswo/voll", true, kProblemRGB},
  };
  WriteHelp(root / "c" / "Arbeit", "#CC3333");
  std::string fullMap = "C=" + (root / "c").string();
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (letter != 'C') fullMap += ";" + std::string(1, letter) + "=/nirgends/" + letter;

  std::string script = real_window::PollFunctions();
  for (const Kind& k : kinds) {
    const fs::path folder = root / k.below;
    WriteHelp(folder, "#33CC66");
    fs::copy_file(viewer, folder / "Spielanleitung", fs::copy_options::overwrite_existing);
    const std::string dump = (root / (std::string(k.name) + ".xwd")).string();
    const std::string drives = k.fullMap ? fullMap : "C=" + (root / "c").string();
    script += real_window::StartAndFindWindow(
                  "cd '" + Quoted((root / "c" / "Arbeit").string()) + "' && KELVARO_DRIVES='" + Quoted(drives) +
                      "' KELVARO_REGISTRY='" + Quoted((root / "registry").string()) + "' '" +
                      Quoted((folder / "Spielanleitung").string()) + "'",
                  "'^Spielanleitung$'") +
              "eval $(xdotool getwindowgeometry --shell $wid); echo \"" + k.name + " $X $Y\"; "
              "screen_settled '" + Quoted(dump) + "'; kill $pid; wait $pid; "
              "poll_until has_windows '^Spielanleitung$' 0; ";
  }
  int status = 0;
  const std::string out = real_window::RunUnderXvfb(script, 280, status, GetParam());
  ASSERT_EQ(status, 0) << out;

  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    int x = -1, y = -1;
    const size_t at = out.find(std::string(k.name) + " ");
    ASSERT_NE(at, std::string::npos) << out;
    std::istringstream(out.substr(at + std::string(k.name).size() + 1)) >> x >> y;
    std::unique_ptr<plat::Surface> screen = real_window::ReadXwd((root / (std::string(k.name) + ".xwd")).string());
    ASSERT_TRUE(screen) << out;
    // The view's place: below the caption panel, inside the frame and the bars.
    int expected = 0, working = 0, ink = 0, all = 0;
    for (int py = y + 60; py < y + 495 - 40; ++py)
      for (int px = x + 20; px < x + 500 - 40; ++px) {
        const uint32_t p = screen->PixelRGB(px, py);
        ++all;
        expected += p == k.expected;
        working += p == kWorkingRGB;
        ink += (p >> 16) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x90;
      }
    EXPECT_GT(expected, all / 2) << "the view's place shows " << (k.expected == kProblemRGB ? "the text" : "the document beside the program");
    EXPECT_EQ(working, 0) << "nothing of the working folder's document";
    EXPECT_GT(ink, 50) << "text on it";
  }
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ViewerFolderReal, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace viewer_test
