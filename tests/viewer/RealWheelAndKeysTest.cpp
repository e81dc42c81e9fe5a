// Spielanleitung in a real window under Xvfb with the SDL2 backend, bare and
// under a window manager: the mouse wheel over the document scrolls it, and after the
// right button's menu closed the keys scroll it again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "support/RealWindow.h"

namespace viewer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Quoted;

// Pixels that differ between two dumps inside the document's part of the window
// (below the caption panel, inside the bars).
int DocumentChange(const plat::Surface& a, const plat::Surface& b, int wx, int wy) {
  int n = 0;
  for (int y = wy + 60; y < wy + 495 - 40; ++y)
    for (int x = wx + 20; x < wx + 500 - 40; ++x) n += a.PixelRGB(x, y) != b.PixelRGB(x, y);
  return n;
}

class RealWheelAndKeys : public ::testing::TestWithParam<real_window::Desktop> {};

TEST_P(RealWheelAndKeys, TheWheelScrollsTheDocumentAndTheKeysWorkAfterTheMenu) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const std::string viewer = std::string(KELVARO_MEDIUM_DIR) + "/Spielanleitung";
  ASSERT_TRUE(fs::exists(viewer)) << viewer;
  const std::string stem = real_window::TempName("kelvaro_real_wheel_keys");
  auto dump = [&](const char* name) { return stem + "_" + name + ".xwd"; };
  const std::string name = "'^Spielanleitung$'";
  // The title picture animates, so the screen never stays the same: each look
  // waits for a change and then half a second more.
  auto changed = [&](const char* shot, const char* after) {
    return "screen_changed '" + Quoted(dump(shot)) + "' '" + Quoted(dump(after)) + "'; ";
  };
  // The pointer rests on the document, which has not been clicked: the wheel
  // needs no focus. Button 5 turns the wheel towards the user.
  const std::string script =
      real_window::PollFunctions() + "xwd -root -silent -out '" + Quoted(dump("bare")) + "'; " +
      real_window::StartAndFindWindow("cd / && '" + Quoted(viewer) + "'", name) + changed("top", "bare") +
      "eval $(xdotool getwindowgeometry --shell $wid); echo \"window $X $Y\"; "
      "xdotool mousemove $((X + 250)) $((Y + 300)); sleep 1; xwd -root -silent -out '" + Quoted(dump("still")) + "'; "
      "xdotool click 5 click 5; " + changed("wheel", "still") +
      "xdotool click 3; poll_until has_windows " + name + " 2; echo \"menu $(windows " + name + ")\"; "
      "xdotool key Escape; poll_until has_windows " + name + " 1; echo \"no menu $(windows " + name + ")\"; "
      "sleep 1; xwd -root -silent -out '" + Quoted(dump("menu")) + "'; "
      "xdotool key End; " + changed("end", "menu") +
      "kill $pid; wait $pid";
  int status = 0;
  const std::string out = real_window::RunUnderXvfb(script, 180, status, GetParam());
  std::unique_ptr<plat::Surface> still = real_window::ReadXwd(dump("still")),
                                 wheel = real_window::ReadXwd(dump("wheel")),
                                 menu = real_window::ReadXwd(dump("menu")), end = real_window::ReadXwd(dump("end"));
  for (const char* shot : {"bare", "top", "still", "wheel", "menu", "end"}) fs::remove(dump(shot));
  EXPECT_NE(out.find("menu 2\n"), std::string::npos) << "the right button opens the menu: " << out;
  EXPECT_NE(out.find("no menu 1\n"), std::string::npos) << "Escape closes it: " << out;
  ASSERT_TRUE(still && wheel && menu && end) << out;
  int wx = -1, wy = -1;
  const size_t at = out.find("window ");
  if (at != std::string::npos) std::istringstream(out.substr(at + 7)) >> wx >> wy;
  ASSERT_GE(wx, 0) << out;
  // More than the title animation (100 x 56 pixels) moves: the text does.
  EXPECT_GT(DocumentChange(*still, *wheel, wx, wy), 100 * 56) << "the wheel scrolled the document";
  EXPECT_GT(DocumentChange(*menu, *end, wx, wy), 100 * 56) << "End scrolled the document after the menu";
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealWheelAndKeys, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace viewer_test
