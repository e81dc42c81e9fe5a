// Install under load in real windows: its help window and the folder chooser
// opened and closed again and again, on a display that a screen reader keeps
// busy, bare and under a window manager that maps its windows late. The
// program stays alive and the display reports no error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RealStress.h"

namespace installer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Quoted;

class RealStress : public real_window::RealStressTest {
 protected:
  RealStress() : RealStressTest("Install") {}
};

TEST_P(RealStress, HelpWindowAndFolderChooserManyTimesLeaveInstallAliveWithoutXErrors) {
  const std::string stem = real_window::TempName("kelvaro_real_stress");
  fs::create_directories(stem + "_c");
  const std::string name = "'^Install Kelvaro_4762$'";
  // The caption bar's help button opens the help window, centred on the
  // screen with its own Beenden at the right of its caption bar; Pfad: opens
  // the chooser, also centred, whose OK sits in its caption panel.
  const int helpX = (1024 - 500) / 2, helpY = (768 - 495) / 2;
  const int chooserX = (1024 - 287) / 2, chooserY = (768 - 454) / 2;
  const int rounds = 6;
  const std::string out = RunRounds(
      "KELVARO_DRIVES='C=" + Quoted(stem) + "_c;Z=/' KELVARO_REGISTRY='" + Quoted(stem) + ".registry' '" +
          Quoted(Program()) + "'",
      name, rounds,
      "xdotool mousemove $((X + 220)) $((Y + 26)) click 1; poll_until has_windows " + name + " 2; "
      "xdotool mousemove " + std::to_string(helpX + 465) + " " + std::to_string(helpY + 26) + " click 1; "
      "poll_until has_windows " + name + " 1; "
      "xdotool mousemove $((X + 50)) $((Y + 298)) click 1; poll_until has_windows " + name + " 2; "
      "xdotool mousemove " + std::to_string(chooserX + 239) + " " + std::to_string(chooserY + 24) + " click 1; "
      "poll_until has_windows " + name + " 1;",
      200);
  fs::remove_all(stem + "_c");
  fs::remove(stem + ".registry");
  ExpectLivedThroughRounds(out, rounds);
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealStress, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace installer_test
