// Spielanleitung on the built medium in a real window: under Xvfb with the SDL2
// backend, started from another working folder, looked at through screen dumps
// (the help document beside it shows and moves with the caption bar's buttons),
// its menu opened with the right mouse button, and closed with its own button.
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

// The colour of the window's panels (TColor 0x00A67000) as the screen shows it.
constexpr uint32_t kPanelRGB = 0x0070A6;
// The page colour that the help document gives itself.
constexpr uint32_t kDocumentPageRGB = 0xFFFBEA;

struct WindowPlace {
  int x = -1, y = -1, width = 0, height = 0;
};

WindowPlace PlaceFrom(const std::string& out) {
  WindowPlace w;
  const size_t at = out.find("window ");
  if (at != std::string::npos) std::istringstream(out.substr(at + 7)) >> w.x >> w.y >> w.width >> w.height;
  return w;
}

// The document's part of the window: below the caption panel, inside the bars.
struct DocumentArea {
  int left, top, right, bottom;
  explicit DocumentArea(const WindowPlace& w)
      : left(w.x + 20), top(w.y + 60), right(w.x + w.width - 40), bottom(w.y + w.height - 40) {}
};

struct PageLook {
  int page = 0, ink = 0, all = 0;
};

PageLook Look(const plat::Surface& screen, const DocumentArea& a) {
  PageLook l;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) {
      const uint32_t p = screen.PixelRGB(x, y);
      ++l.all;
      l.page += p == kDocumentPageRGB;
      l.ink += (p >> 16) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x90;
    }
  return l;
}

int Differing(const plat::Surface& a, const plat::Surface& b, const DocumentArea& area) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) n += a.PixelRGB(x, y) != b.PixelRGB(x, y);
  return n;
}

class ViewerSmoke : public ::testing::TestWithParam<real_window::Desktop> {};

TEST_P(ViewerSmoke, SpielanleitungShowsTheHelpDocumentAndEndsWithBeenden) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const std::string viewer = std::string(KELVARO_MEDIUM_DIR) + "/Spielanleitung";
  ASSERT_TRUE(fs::exists(viewer)) << viewer;
  const std::string stem = real_window::TempName("kelvaro_viewer_smoke");
  auto dump = [&](const char* name) { return stem + "_" + name + ".xwd"; };
  // The menu is a second window of the same name.
  const std::string name = "'^Spielanleitung$'";
  auto settled = [&](const char* shot, const char* after) {
    // The title picture animates: the screen never stays the same.
    return "screen_changed '" + Quoted(dump(shot)) + "' '" + Quoted(dump(after)) + "'; ";
  };
  // The buttons of the caption panel: Seitenanfang, Inhalt and, at its right end, Beenden.
  const std::string script =
      real_window::PollFunctions() + "xwd -root -silent -out '" + Quoted(dump("bare")) + "'; " +
      real_window::StartAndFindWindow("cd / && '" + Quoted(viewer) + "'", name) + settled("top", "bare") +
      "eval $(xdotool getwindowgeometry --shell $wid); echo \"window $X $Y $WIDTH $HEIGHT\"; "
      "xdotool mousemove $((X + 340)) $((Y + 26)) click 1; " + settled("contents", "top") +
      "xdotool mousemove $((X + 200)) $((Y + 300)) click 3; poll_until has_windows " + name + " 2; "
      "echo \"menu $(windows " + name + ")\"; "
      "xdotool key Escape; poll_until has_windows " + name + " 1; echo \"no menu $(windows " + name + ")\"; "
      "xdotool mousemove $((X + 240)) $((Y + 26)) click 1; " + settled("back", "contents") +
      // Back at the top only the title animation moves: 100 x 56 pixels of 4 bytes.
      "screen_near '" + Quoted(dump("top")) + "' '" + Quoted(dump("back")) + "' " + std::to_string(100 * 56 * 4) + "; "
      "xdotool mousemove $((X + 465)) $((Y + 26)) click 1; wait $pid; echo \"exit $?\"";
  int status = 0;
  const std::string out = real_window::RunUnderXvfb(script, 120, status, GetParam());
  std::unique_ptr<plat::Surface> top = real_window::ReadXwd(dump("top")),
                                 contents = real_window::ReadXwd(dump("contents")),
                                 back = real_window::ReadXwd(dump("back"));
  for (const char* shot : {"bare", "top", "contents", "back"}) fs::remove(dump(shot));
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("exit 0\n"), std::string::npos) << "Beenden ends the program: " << out;
  EXPECT_NE(out.find("menu 2\n"), std::string::npos) << "the right button opens the menu: " << out;
  EXPECT_NE(out.find("no menu 1\n"), std::string::npos) << "Escape closes it: " << out;

  const WindowPlace w = PlaceFrom(out);
  EXPECT_EQ(w.width, 500) << out;
  EXPECT_EQ(w.height, 495) << out;
  // Centred on the screen.
  EXPECT_EQ(w.x, (1024 - 500) / 2);
  EXPECT_EQ(w.y, (768 - 495) / 2);

  ASSERT_TRUE(top && contents && back) << stem;
  ASSERT_EQ(top->Width(), 1024);
  ASSERT_EQ(top->Height(), 768);
  // The window's frame is painted where the window is, the bare screen beside it:
  // on the left and along the bottom, between the outer and the inner bevel.
  EXPECT_NE(top->PixelRGB(w.x - 10, w.y + 10), kPanelRGB);
  EXPECT_EQ(top->PixelRGB(w.x + 1, w.y + w.height / 2), kPanelRGB);
  EXPECT_EQ(top->PixelRGB(w.x + w.width / 2, w.y + w.height - 2), kPanelRGB);
  // Below the caption panel the document shows: mostly its page colour, with text
  // on it, at the top and at the contents alike.
  const DocumentArea area(w);
  for (const plat::Surface* shot : {top.get(), contents.get()}) {
    const PageLook look = Look(*shot, area);
    EXPECT_GT(look.page, look.all / 2) << "the page colour of Hilfe.htm";
    EXPECT_GT(look.ink, look.all / 50) << "dark text on the page";
  }
  const int all = (area.right - area.left) * (area.bottom - area.top);
  EXPECT_GT(Differing(*top, *contents, area), all / 20) << "Inhalt moved the page";
  // Only the title animation (100 x 56 pixels) may have moved on meanwhile.
  EXPECT_LT(Differing(*top, *back, area), 100 * 56) << "Seitenanfang came back to the first screen";
}

INSTANTIATE_TEST_SUITE_P(Desktops, ViewerSmoke, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace viewer_test
