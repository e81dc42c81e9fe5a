// Spielanleitung on the built medium in a real window: under Xvfb with the SDL2
// backend, started from another working folder, looked at through a screen
// dump (the help document beside it shows) and closed with its own button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

TEST(ViewerSmoke, SpielanleitungShowsTheHelpDocumentAndEndsWithBeenden) {
  if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xwd >/dev/null") != 0)
    GTEST_SKIP() << "xvfb-run, xdotool or xwd is not installed";
  const std::string viewer = std::string(KELVARO_MEDIUM_DIR) + "/Spielanleitung";
  ASSERT_TRUE(fs::exists(viewer)) << viewer;
  const std::string dump = real_window::TempName("kelvaro_viewer_smoke") + ".xwd";
  const std::string supp = real_window::TempName("kelvaro_viewer_smoke") + ".supp";
  fs::remove(dump);
  // The close button sits at the right end of the caption panel.
  const std::string script =
      "cd / && '" + Quoted(viewer) + "' & pid=$!; "
      "wid=$(xdotool search --sync --onlyvisible --name '^Spielanleitung$' | head -n 1); sleep 1; "
      "eval $(xdotool getwindowgeometry --shell $wid); echo \"window $X $Y $WIDTH $HEIGHT\"; "
      "xwd -root -silent -out '" + Quoted(dump) + "'; "
      "xdotool mousemove $((X + 465)) $((Y + 26)) click 1; wait $pid; echo \"exit $?\"";
  int status = 0;
  const std::string out = real_window::RunCommand(
      "env -u KELVARO_HEADLESS " + real_window::LeakOptions(supp) +
          " timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' sh -c '" + Quoted(script) + "' 2>&1",
      status);
  fs::remove(supp);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("exit 0\n"), std::string::npos) << "Beenden ends the program: " << out;

  const WindowPlace w = PlaceFrom(out);
  EXPECT_EQ(w.width, 500) << out;
  EXPECT_EQ(w.height, 495) << out;
  // Centred on the screen.
  EXPECT_EQ(w.x, (1024 - 500) / 2);
  EXPECT_EQ(w.y, (768 - 495) / 2);

  auto screen = real_window::ReadXwd(dump);
  fs::remove(dump);
  ASSERT_TRUE(screen) << dump;
  ASSERT_EQ(screen->Width(), 1024);
  ASSERT_EQ(screen->Height(), 768);
  // The window's frame is painted where the window is, the bare screen beside it:
  // on the left and along the bottom, between the outer and the inner bevel.
  EXPECT_NE(screen->PixelRGB(w.x - 10, w.y + 10), kPanelRGB);
  EXPECT_EQ(screen->PixelRGB(w.x + 1, w.y + w.height / 2), kPanelRGB);
  EXPECT_EQ(screen->PixelRGB(w.x + w.width / 2, w.y + w.height - 2), kPanelRGB);
  // Below the caption panel the document shows: mostly its page colour, with text on it.
  int page = 0, ink = 0, all = 0;
  for (int y = w.y + 60; y < w.y + w.height - 40; ++y)
    for (int x = w.x + 20; x < w.x + w.width - 40; ++x) {
      const uint32_t p = screen->PixelRGB(x, y);
      ++all;
      page += p == kDocumentPageRGB;
      ink += (p >> 16) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x90;
    }
  EXPECT_GT(page, all / 2) << "the page colour of Hilfe.htm";
  EXPECT_GT(ink, all / 50) << "dark text on the page";
}

}  // namespace
}  // namespace viewer_test
