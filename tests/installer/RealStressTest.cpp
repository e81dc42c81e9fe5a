// Install under load in real windows: its help window and the folder chooser
// opened and closed again and again, on a display that a screen reader keeps
// busy, bare and under a window manager that maps its windows late. The
// program stays alive and the display reports no error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RealWindow.h"

namespace installer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Desktop;
using real_window::Quoted;

class RealStress : public ::testing::TestWithParam<Desktop> {};

TEST_P(RealStress, HelpWindowAndFolderChooserManyTimesLeaveInstallAliveWithoutXErrors) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const std::string install = std::string(KELVARO_MEDIUM_DIR) + "/Install";
  ASSERT_TRUE(fs::exists(install)) << install;
  const std::string stem = real_window::TempName("kelvaro_real_stress");
  fs::create_directories(stem + "_c");
  const std::string name = "'^Install Kelvaro_4762$'";
  // The caption bar's help button opens the help window, centred on the
  // screen with its own Beenden at the right of its caption bar; Pfad: opens
  // the chooser, also centred, whose OK sits in its caption panel.
  const int helpX = (1024 - 500) / 2, helpY = (768 - 495) / 2;
  const int chooserX = (1024 - 287) / 2, chooserY = (768 - 454) / 2;
  const int rounds = 6;
  const std::string script =
      real_window::PollFunctions() +
      real_window::StartBusyDesktop(GetParam(), SCREEN_READER_FILE, SLOW_MAP_SHIM_FILE, 60) +
      real_window::StartAndFindWindow("KELVARO_DRIVES='C=" + Quoted(stem) + "_c;Z=/' KELVARO_REGISTRY='" +
                                          Quoted(stem) + ".registry' '" + Quoted(install) + "'",
                                      name) +
      "eval $(xdotool getwindowgeometry --shell $wid); i=0; while [ $i -lt " + std::to_string(rounds) +
      " ] && kill -0 $pid 2>/dev/null; do i=$((i+1)); "
      "xdotool mousemove $((X + 220)) $((Y + 26)) click 1; poll_until has_windows " + name + " 2; "
      "xdotool mousemove " + std::to_string(helpX + 465) + " " + std::to_string(helpY + 26) + " click 1; "
      "poll_until has_windows " + name + " 1; "
      "xdotool mousemove $((X + 50)) $((Y + 298)) click 1; poll_until has_windows " + name + " 2; "
      "xdotool mousemove " + std::to_string(chooserX + 239) + " " + std::to_string(chooserY + 24) + " click 1; "
      "poll_until has_windows " + name + " 1; done; "
      "echo \"rounds $i\"; if kill -0 $pid 2>/dev/null; then echo alive; kill $pid; fi; wait $pid";
  int status = 0;
  const std::string out = real_window::RunUnderXvfb(script, 200, status);
  fs::remove_all(stem + "_c");
  fs::remove(stem + ".registry");
  EXPECT_NE(out.find("rounds " + std::to_string(rounds) + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("alive\n"), std::string::npos) << "Install is still running: " << out;
  EXPECT_FALSE(real_window::ShowsXError(out)) << out;
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealStress, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace installer_test
