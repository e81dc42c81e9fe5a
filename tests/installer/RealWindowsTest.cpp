// Install in real windows under Xvfb with the SDL2 backend, bare and under a
// window manager: a double click on Start installs rather than cancels, the windows
// behind the folder chooser and its notices keep their look, and the keyboard
// works again in the window a notice closed over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "support/RealWindow.h"

namespace installer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Quoted;

// Runs the shell script, with the poll functions, under a fresh Xvfb; its output.
std::string UnderXvfb(const std::string& script, int& status, real_window::Desktop desktop) {
  return real_window::RunUnderXvfb(real_window::PollFunctions() + script, 300, status, desktop);
}

struct Place {
  int x = -1, y = -1;
};
Place PlaceAfter(const std::string& out, const std::string& key) {
  Place p;
  const size_t at = out.find(key + " ");
  if (at != std::string::npos) std::istringstream(out.substr(at + key.size() + 1)) >> p.x >> p.y;
  return p;
}

// The pixels of a rectangle of the screen are the same in both dumps.
bool SameArea(const plat::Surface& a, const plat::Surface& b, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      if (a.PixelRGB(x, y) != b.PixelRGB(x, y)) return false;
  return true;
}

// Every window of the installer carries the application's title.
const std::string kName = "'^Install Kelvaro_4762$'";
// Start and "Pfad:" on the start page, from the window's top-left corner.
constexpr int kStartX = 300, kStartY = 338, kPfadX = 50, kPfadY = 298;

class RealWindows : public ::testing::TestWithParam<real_window::Desktop> {};

// A double click on Start: the clicks' gap, the sound, and the archive.
struct DoubleStart {
  const char* name;
  int gap;
  const char* audio;  // settings of the sound
  int fillerMB;       // a stored file of this size added to the medium's archive
};

TEST_P(RealWindows, ADoubleClickOnStartInstallsAndNeverCancels) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  if (std::system("command -v zip >/dev/null") != 0) GTEST_SKIP() << "zip is not installed";
  const std::string medium = KELVARO_MEDIUM_DIR;
  ASSERT_TRUE(fs::exists(medium + "/Install")) << medium;
  const std::string stem = real_window::TempName("kelvaro_real_double_start");
  // With sound the start sound plays through SDL audio on its dummy driver,
  // blocking as it does on a sound card, while the second click waits at the
  // display. Without an audio device the work starts at once, before the
  // second press exists, and a large archive keeps it going while the press
  // is read.
  const DoubleStart runs[] = {{"sound1", 1, "KELVARO_AUDIO=sdl SDL_AUDIODRIVER=dummy", 0},
                              {"sound120", 120, "KELVARO_AUDIO=sdl SDL_AUDIODRIVER=dummy", 0},
                              {"sound250", 250, "KELVARO_AUDIO=sdl SDL_AUDIODRIVER=dummy", 0},
                              {"silent120", 120, "KELVARO_AUDIO=sdl SDL_AUDIODRIVER=nosuch", 0},
                              {"silentLarge120", 120, "KELVARO_AUDIO=sdl SDL_AUDIODRIVER=nosuch", 24}};
  std::string script;
  for (const DoubleStart& run : runs) {
    const std::string root = stem + "_" + run.name;
    const std::string desktop = root + "/home/Desktop";
    const std::string target = root + "/c/Programme/Spiele/Kelvaro_4762";
    std::string install = medium + "/Install";
    script += "rm -rf '" + Quoted(root) + "'; mkdir -p '" + Quoted(root) + "/c' '" + Quoted(root) + "/home' '" +
              Quoted(root) + "/config'; ";
    if (run.fillerMB > 0) {
      install = root + "/medium/Install";
      script += "cp -r '" + Quoted(medium) + "' '" + Quoted(root) + "/medium'; head -c " +
                std::to_string(run.fillerMB) + "M /dev/urandom > '" + Quoted(root) + "/filler.bin'; (cd '" +
                Quoted(root) + "' && zip -q -0 medium/install.dat filler.bin); ";
    }
    script +=
        real_window::StartAndFindWindow(
            "HOME='" + Quoted(root) + "/home' XDG_CONFIG_HOME='" + Quoted(root) + "/config' XDG_DATA_HOME='" +
                Quoted(root) + "/home/.local/share' KELVARO_DRIVES='C=" + Quoted(root) + "/c;Z=/' KELVARO_REGISTRY='" +
                Quoted(root) + "/registry' " + run.audio + " '" + Quoted(install) + "'",
            kName) +
        // The pointer rests away from the window (no hint comes and goes) until the screen settles.
        "xdotool mousemove 5 5; screen_settled '" + Quoted(root) + ".xwd'; eval $(xdotool getwindowgeometry --shell $wid); "
        "xdotool mousemove $((X + " + std::to_string(kStartX) + ")) $((Y + " + std::to_string(kStartY) +
        ")) click --repeat 2 --delay " + std::to_string(run.gap) + " 1; "
        // The desktop shortcut comes after the copy: a cancel never writes it.
        "poll_until test -e '" + Quoted(desktop) + "/Kelvaro_4762.lnk'; "
        "echo \"" + run.name + " link $(test -e '" + Quoted(desktop) +
        "/Kelvaro_4762.lnk' && echo yes || echo no) game $(test -e '" + Quoted(target) +
        "/Kelvaro_4762.exe' && echo yes || echo no)\"; "
        "kill $pid; wait $pid; rm -rf '" + Quoted(root) + "' '" + Quoted(root) + ".xwd'; ";
  }
  int status = 0;
  const std::string out = UnderXvfb(script, status, GetParam());
  for (const DoubleStart& run : runs)
    EXPECT_NE(out.find(std::string(run.name) + " link yes game yes\n"), std::string::npos)
        << run.name << ": two clicks " << run.gap << " ms apart install: " << out;
}

TEST_P(RealWindows, ThePfadButtonLooksTheSameAfterTheFolderChooserClosed) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const std::string install = std::string(KELVARO_MEDIUM_DIR) + "/Install";
  ASSERT_TRUE(fs::exists(install)) << install;
  const std::string stem = real_window::TempName("kelvaro_real_chooser_look");
  const std::string root = stem + "_c", before = stem + "_before.xwd", after = stem + "_after.xwd";
  fs::create_directories(root);
  // The chooser is centred on the screen; its OK button sits in its caption panel.
  const int chooserX = (1024 - 287) / 2, chooserY = (768 - 454) / 2;
  const std::string script =
      real_window::StartAndFindWindow("KELVARO_DRIVES='C=" + Quoted(root) + ";Z=/' KELVARO_REGISTRY='" + Quoted(stem) +
                                          ".registry' '" + Quoted(install) + "'",
                                      kName) +
      "eval $(xdotool getwindowgeometry --shell $wid); echo \"window $X $Y\"; "
      "xdotool mousemove 5 5; screen_settled '" + Quoted(before) + "'; "
      "xdotool mousemove $((X + " + std::to_string(kPfadX) + ")) $((Y + " + std::to_string(kPfadY) + ")) click 1; "
      "poll_until has_windows " + kName + " 2; echo \"chooser $(windows " + kName + ")\"; "
      "xdotool mousemove " + std::to_string(chooserX + 239) + " " + std::to_string(chooserY + 24) + " click 1; "
      "poll_until has_windows " + kName + " 1; echo \"closed $(windows " + kName + ")\"; "
      "xdotool mousemove 5 5; screen_settled '" + Quoted(after) + "'; "
      "kill $pid; wait $pid";
  int status = 0;
  const std::string out = UnderXvfb(script, status, GetParam());
  std::unique_ptr<plat::Surface> a = real_window::ReadXwd(before), b = real_window::ReadXwd(after);
  fs::remove_all(root);
  fs::remove(before);
  fs::remove(after);
  fs::remove(stem + ".registry");
  EXPECT_NE(out.find("chooser 2\n"), std::string::npos) << "Pfad: opens the chooser: " << out;
  EXPECT_NE(out.find("closed 1\n"), std::string::npos) << "OK closes it: " << out;
  const Place w = PlaceAfter(out, "window");
  ASSERT_TRUE(a && b) << out;
  // The button at the left of the start page, with the pointer away from it.
  EXPECT_TRUE(SameArea(*a, *b, w.x + kPfadX - 36, w.y + kPfadY - 14, 76, 28)) << "no disabled look stays";
}

TEST_P(RealWindows, AfterANoticeOverTheChooserItsFieldKeepsItsColourAndTakesTheKeyboard) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const std::string install = std::string(KELVARO_MEDIUM_DIR) + "/Install";
  ASSERT_TRUE(fs::exists(install)) << install;
  const std::string stem = real_window::TempName("kelvaro_real_chooser_notice");
  const std::string shown = stem + "_shown.xwd", typed = stem + "_typed.xwd";
  const int chooserX = (1024 - 287) / 2, chooserY = (768 - 454) / 2;
  // Edit2, the field of the new folder's name, from the chooser's corner.
  const int editX = chooserX + 12, editY = chooserY + 103;
  // Without a drive C: the chooser's folder gives the notice that the drive cannot
  // be reached, when it opens (before the chooser shows) and when the tree is
  // clicked (over the chooser); the notice closes with O.
  const std::string script =
      real_window::StartAndFindWindow(
          "KELVARO_DRIVES='Z=/' KELVARO_REGISTRY='" + Quoted(stem) + ".registry' '" + Quoted(install) + "'", kName) +
      "eval $(xdotool getwindowgeometry --shell $wid); screen_settled '" + Quoted(shown) + "'; "
      "xdotool mousemove $((X + " + std::to_string(kPfadX) + ")) $((Y + " + std::to_string(kPfadY) + ")) click 1; "
      "poll_until has_windows " + kName + " 2; echo \"first notice $(windows " + kName + ")\"; "
      "xdotool key o; sleep 2; poll_until has_windows " + kName + " 2; "
      "xdotool mousemove " + std::to_string(chooserX + 140) + " " + std::to_string(chooserY + 400) + " click 1; "
      "poll_until has_windows " + kName + " 3; echo \"tree notice $(windows " + kName + ")\"; "
      "xdotool key o; poll_until has_windows " + kName + " 2; echo \"closed $(windows " + kName + ")\"; "
      "xdotool mousemove 5 5; screen_settled '" + Quoted(shown) + "'; "
      "xdotool mousemove " + std::to_string(editX + 200) + " " + std::to_string(editY + 10) + " click 1; "
      "xdotool key End; xdotool type xyz; xdotool mousemove 5 5; "
      "screen_settled '" + Quoted(typed) + "' '" + Quoted(shown) + "'; "
      "kill $pid; wait $pid";
  int status = 0;
  const std::string out = UnderXvfb(script, status, GetParam());
  std::unique_ptr<plat::Surface> a = real_window::ReadXwd(shown), b = real_window::ReadXwd(typed);
  fs::remove(shown);
  fs::remove(typed);
  fs::remove(stem + ".registry");
  EXPECT_NE(out.find("first notice 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("tree notice 3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("closed 2\n"), std::string::npos) << out;
  ASSERT_TRUE(a && b) << out;
  // The field's own colour (TColor 15400959) at its right end, where no text is.
  EXPECT_EQ(a->PixelRGB(editX + 250, editY + 10), 0xFFFFEAu) << "Edit2 is not drawn disabled";
  EXPECT_FALSE(SameArea(*a, *b, editX, editY, 263, 21)) << "the typed text shows in Edit2";
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealWindows, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace installer_test
