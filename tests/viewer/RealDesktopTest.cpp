// Spielanleitung on a real desktop, bare and under a window manager: the
// keyboard reaches the page from the start, stays with another program that
// the user turned to, the selection's auto-scroll follows the pointer, and the
// right button's menu closes on a click beside it or into another program.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <set>

#include "support/RealWindow.h"

namespace viewer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Desktop;
using real_window::Quoted;

class RealDesktop : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
    if (std::system("command -v xlogo >/dev/null") != 0) GTEST_SKIP() << "xlogo is not installed";
    ASSERT_TRUE(fs::exists(viewer)) << viewer;
  }
  void TearDown() override {
    for (const std::string& f : dumps) fs::remove(f);
  }
  // The file of the screen dump of that name.
  std::string Dump(const std::string& name) {
    dumps.insert(stem + "_" + name + ".xwd");
    return stem + "_" + name + ".xwd";
  }
  // Runs the script after the viewer has started and shown its first screen
  // ($X $Y: its window's corner, printed as "window X Y").
  std::string Run(const std::string& script) {
    const std::string all =
        real_window::PollFunctions() + "xwd -root -silent -out '" + Quoted(Dump("bare")) + "'; " +
        real_window::StartAndFindWindow("cd / && '" + Quoted(viewer) + "'", name) + "screen_changed '" +
        Quoted(Dump("top")) + "' '" + Quoted(Dump("bare")) + "'; "
        "eval $(xdotool getwindowgeometry --shell $wid); echo \"window $X $Y\"; " + script +
        "kill $pid; wait $pid";
    int status = 0;
    std::string out = real_window::RunUnderXvfb(all, 120, status, GetParam());
    const size_t at = out.find("window ");
    if (at != std::string::npos) std::istringstream(out.substr(at + 7)) >> wx >> wy;
    return out;
  }
  // Pixels that differ between two dumps inside the document's part of the
  // window (below the caption panel, inside the bars).
  int DocumentChange(const std::string& a, const std::string& b) {
    std::unique_ptr<plat::Surface> sa = real_window::ReadXwd(Dump(a)), sb = real_window::ReadXwd(Dump(b));
    if (!sa || !sb || wx < 0) return -1;
    int n = 0;
    for (int y = wy + 60; y < wy + 495 - 40; ++y)
      for (int x = wx + 20; x < wx + 500 - 40; ++x) n += sa->PixelRGB(x, y) != sb->PixelRGB(x, y);
    return n;
  }
  // Another program's window, its id in $other, made active (by the window
  // manager, or on the bare server by handing it the focus).
  static std::string StartOtherProgram() {
    return "xlogo -geometry 200x200+800+550 & logo=$!; "
           "other=$(xdotool search --sync --onlyvisible --name '^xlogo$' | head -n 1); ";
  }
  static std::string ActivateOther() {
    return "xdotool windowactivate $other 2>/dev/null || xdotool windowfocus $other; "
           "poll_until [ \"$(xdotool getwindowfocus)\" = \"$other\" ]; ";
  }

  const std::string viewer = std::string(KELVARO_MEDIUM_DIR) + "/Spielanleitung";
  const std::string stem = real_window::TempName("kelvaro_real_desktop");
  const std::string name = "'^Spielanleitung$'";
  std::set<std::string> dumps;
  int wx = -1, wy = -1;
};

// More than the title animation (100 x 56 pixels) moves: the text does.
constexpr int kTextMoved = 100 * 56;

TEST_P(RealDesktop, PageDownRightAfterTheStartScrollsThePage) {
  const std::string out = Run("xdotool key Next; screen_changed '" + Quoted(Dump("down")) + "' '" +
                              Quoted(Dump("top")) + "'; ");
  EXPECT_GT(DocumentChange("top", "down"), kTextMoved) << out;
}

TEST_P(RealDesktop, WhenAHintGoesTheFocusStaysWithTheProgramTheUserTurnedTo) {
  // The pointer rests on Minimieren until its hint shows (a window of the
  // viewer's name); then the user turns to the other program and moves there.
  const std::string out = Run(
      StartOtherProgram() + "xdotool mousemove $((X + 415)) $((Y + 26)); poll_until has_windows " + name +
      " 2; echo \"hint $(windows " + name + ")\"; " +
      ActivateOther() + "xdotool mousemove 900 650; poll_until has_windows " + name + " 1; sleep 1; "
      "echo \"hint gone $(windows " + name + ")\"; "
      "[ \"$(xdotool getwindowfocus)\" = \"$other\" ] && echo 'focus stays'; kill $logo; ");
  EXPECT_NE(out.find("hint 2\n"), std::string::npos) << "the hint showed: " << out;
  EXPECT_NE(out.find("hint gone 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("focus stays\n"), std::string::npos) << "the other program keeps the keyboard: " << out;
}

TEST_P(RealDesktop, TheSelectionsAutoScrollStopsWhenThePointerComesBackInside) {
  // A drag from the page to below the window scrolls fast; back inside and
  // still, the page stands: two looks a second apart show the same.
  const std::string out = Run(
      "xdotool mousemove $((X + 100)) $((Y + 200)) mousedown 1 mousemove $((X + 100)) $((Y + 300)) "
      "mousemove $((X + 100)) $((Y + 600)) sleep 1 mousemove $((X + 100)) $((Y + 300)) sleep 1; "
      "xwd -root -silent -out '" + Quoted(Dump("back")) + "'; sleep 1; xwd -root -silent -out '" +
      Quoted(Dump("still")) + "'; xdotool mouseup 1; ");
  EXPECT_GT(DocumentChange("top", "back"), kTextMoved) << "the drag below the window scrolled the page: " << out;
  EXPECT_LT(DocumentChange("back", "still"), kTextMoved) << "the page stood still once the pointer was back";
}

TEST_P(RealDesktop, TheMenuClosesOnAClickBesideItAndOnAClickIntoAnotherProgram) {
  // A window manager may take the first click into a window that lost the
  // focus for itself: after the other program appeared, the user clicks into
  // the page before the right button opens the menu again.
  const std::string out = Run(
      "xdotool mousemove $((X + 200)) $((Y + 300)) click 3; poll_until has_windows " + name +
      " 2; echo \"menu $(windows " + name + ")\"; "
      "xdotool mousemove $((X + 100)) $((Y + 200)) click 1; poll_until has_windows " + name + " 1; "
      "echo \"beside $(windows " + name + ")\"; " + StartOtherProgram() +
      "xdotool click 1; poll_until [ \"$(xdotool getwindowfocus)\" = \"$wid\" ]; "
      "xdotool mousemove $((X + 200)) $((Y + 300)) click 3; poll_until has_windows " + name + " 2; "
      "echo \"again $(windows " + name + ")\"; " +
      (GetParam() == Desktop::Managed ? "xdotool mousemove 900 650 click 1; " : ActivateOther()) +
      "poll_until has_windows " + name + " 1; echo \"other $(windows " + name + ")\"; kill $logo; ");
  EXPECT_NE(out.find("menu 2\n"), std::string::npos) << "the right button opens the menu: " << out;
  EXPECT_NE(out.find("beside 1\n"), std::string::npos) << "a click beside it closes it: " << out;
  EXPECT_NE(out.find("again 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("other 1\n"), std::string::npos) << "turning to another program closes it: " << out;
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealDesktop, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace viewer_test
