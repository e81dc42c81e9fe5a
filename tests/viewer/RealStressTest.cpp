// Spielanleitung under load in a real window: the right button's menu, its
// first item and the caption bar's Inhalt, again and again, on a display that a
// screen reader keeps busy, bare and under a window manager that maps its
// windows late. The program stays alive and the display reports no error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RealWindow.h"

namespace viewer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Desktop;
using real_window::Quoted;

class RealStress : public ::testing::TestWithParam<Desktop> {};

TEST_P(RealStress, MenuSeitenanfangAndInhaltManyTimesLeaveTheViewerAliveWithoutXErrors) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const std::string viewer = std::string(KELVARO_MEDIUM_DIR) + "/Spielanleitung";
  ASSERT_TRUE(fs::exists(viewer)) << viewer;
  // The menu opens where the page is right-clicked; its first item,
  // Seitenanfang, is just below and right of that point. Inhalt sits in the
  // caption bar.
  const int rounds = 30;
  const std::string script =
      real_window::StartBusyDesktop(GetParam(), SCREEN_READER_FILE, SLOW_MAP_SHIM_FILE, 60) +
      real_window::StartAndFindWindow("cd / && '" + Quoted(viewer) + "'", "'^Spielanleitung$'") +
      "eval $(xdotool getwindowgeometry --shell $wid); i=0; while [ $i -lt " + std::to_string(rounds) +
      " ] && kill -0 $pid 2>/dev/null; do i=$((i+1)); "
      "xdotool mousemove $((X + 200)) $((Y + 300)) click 3 sleep 0.05 mousemove $((X + 230)) $((Y + 310)) click 1 "
      "sleep 0.05 mousemove $((X + 340)) $((Y + 26)) click 1 sleep 0.1; done; "
      "echo \"rounds $i\"; sleep 0.5; if kill -0 $pid 2>/dev/null; then echo alive; kill $pid; fi; wait $pid";
  int status = 0;
  const std::string out = real_window::RunUnderXvfb(script, 120, status);
  EXPECT_NE(out.find("rounds " + std::to_string(rounds) + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("alive\n"), std::string::npos) << "the viewer is still running: " << out;
  EXPECT_FALSE(real_window::ShowsXError(out)) << out;
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealStress, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace viewer_test
