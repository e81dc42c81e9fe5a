// Spielanleitung under load in a real window: the right button's menu, its
// first item and the caption bar's Inhalt, again and again, on a display that a
// screen reader keeps busy, bare and under a window manager that maps its
// windows late. The program stays alive and the display reports no error.
#include <gtest/gtest.h>

#include <string>

#include "support/RealStress.h"

namespace viewer_test {
namespace {

class RealStress : public real_window::RealStressTest {
 protected:
  RealStress() : RealStressTest("Spielanleitung") {}
};

TEST_P(RealStress, MenuSeitenanfangAndInhaltManyTimesLeaveTheViewerAliveWithoutXErrors) {
  // The menu opens where the page is right-clicked; its first item,
  // Seitenanfang, is just below and right of that point. Inhalt sits in the
  // caption bar.
  const int rounds = 30;
  const std::string out = RunRounds(
      "cd / && '" + real_window::Quoted(Program()) + "'", "'^Spielanleitung$'", rounds,
      "xdotool mousemove $((X + 200)) $((Y + 300)) click 3 sleep 0.05 mousemove $((X + 230)) $((Y + 310)) click 1 "
      "sleep 0.05 mousemove $((X + 340)) $((Y + 26)) click 1 sleep 0.1;",
      120);
  ExpectLivedThroughRounds(out, rounds);
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealStress, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace viewer_test
