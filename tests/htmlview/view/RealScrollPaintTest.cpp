// The view in a real window under Xvfb with the SDL2 backend, bare and under a
// window manager: after Page Down
// and after turns of the mouse wheel over a page of form controls, pictures
// and text, the window shows what a second window, painted once at the same
// position, shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FormsPage.h"
#include "support/RealWindow.h"

namespace hv::test {
namespace {

namespace fs = std::filesystem;
using real_window::Quoted;

struct Place {
  int x = -1, y = -1, width = 0, height = 0;
};

// The window's place as the script printed it after Label.
Place PlaceAfter(const std::string& out, const std::string& label) {
  Place p;
  const size_t at = out.find(label + " window ");
  if (at != std::string::npos)
    std::istringstream(out.substr(at + label.size() + 8)) >> p.x >> p.y >> p.width >> p.height;
  return p;
}

// The two scroll positions the caption showed after Label ("V H").
std::string PositionAfter(const std::string& out, const std::string& label) {
  const size_t at = out.find(label + " at Seitenansicht ");
  if (at == std::string::npos) return "";
  const size_t from = at + label.size() + 18;
  return out.substr(from, out.find('\n', from) - from);
}

// Pixels of the view that differ between two windows of the same size; the
// frame, which shows the focus, is left out.
int Differing(const plat::Surface& a, const Place& pa, const plat::Surface& b, const Place& pb) {
  int n = 0;
  for (int y = 1; y < pa.height - 1; ++y)
    for (int x = 1; x < pa.width - 1; ++x) n += a.PixelRGB(pa.x + x, pa.y + y) != b.PixelRGB(pb.x + x, pb.y + y);
  return n;
}

class RealScrollPaint : public ::testing::TestWithParam<real_window::Desktop> {};

TEST_P(RealScrollPaint, PageDownAndTheWheelLeaveWhatAFreshWindowShows) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const std::string program = PAGE_WINDOW_FILE;
  const fs::path folder = real_window::TempName("kelvaro_real_scroll_paint");
  fs::create_directories(folder);
  std::ofstream(folder / "a.bmp", std::ios::binary) << PatternBmp(40, 30);
  std::ofstream(folder / "b.bmp", std::ios::binary) << PatternBmp(90, 70);
  const std::string page = (folder / "seite.htm").string();
  std::ofstream(page, std::ios::binary) << FormsPicturesAndText(8);
  auto dump = [&](const std::string& name) { return (folder / (name + ".xwd")).string(); };
  const std::string start = "'" + Quoted(program) + "' '" + Quoted(page) + "'";
  // Each window is looked at once the screen stays the same; the pointer
  // rests in the view's left margin, where it covers nothing.
  auto look = [&](const std::string& label) {
    return "eval $(xdotool getwindowgeometry --shell $wid); echo \"" + label + " window $X $Y $WIDTH $HEIGHT\"; " +
           "xdotool mousemove $((X + 4)) $((Y + 40)); ";
  };
  auto settled = [&](const std::string& shot) { return "screen_settled '" + Quoted(dump(shot)) + "'; "; };
  // moved CAPTION: whether the caption shows another position than CAPTION.
  const std::string moved = "moved() { [ \"$(xdotool getwindowname $wid)\" != \"$1\" ]; }; ";
  // Does what Action does and waits until the caption shows a new position.
  auto scroll = [&](const std::string& action) {
    return "was=$(xdotool getwindowname $wid); " + action + "; poll_until moved \"$was\"; ";
  };
  // A fresh window at the position that the scrolled one reached after Label.
  auto fresh = [&](const std::string& label) {
    return real_window::StartAndFindWindow(start + " $" + label, "'^Seitenansicht'") + look("fresh " + label) +
           settled("fresh_" + label) + "kill $pid; wait $pid; ";
  };
  auto remember = [&](const std::string& label) {
    return "echo \"" + label + " at $(xdotool getwindowname $wid)\"; " + label +
           "=$(xdotool getwindowname $wid | cut -d' ' -f2-); ";
  };
  // Page Down from the top; then, with the keyboard focus in the first text
  // field, the wheel down and partly back up, so that the controls that went
  // out of sight come back.
  const std::string script =
      real_window::PollFunctions() + moved + real_window::StartAndFindWindow(start, "'^Seitenansicht 0 0$'") +
      look("scrolled") + "xdotool click 1; " + settled("top") + scroll("xdotool key Next") + settled("pagedown") +
      remember("pagedown") + scroll("xdotool key Home") + "xdotool mousemove $((X + 120)) $((Y + 86)) click 1; " +
      "sleep 1; xdotool mousemove $((X + 4)) $((Y + 40)); " + scroll("xdotool click --repeat 12 --delay 30 5") +
      scroll("xdotool click --repeat 4 --delay 30 4") + settled("wheel") + remember("wheel") +
      "kill $pid; wait $pid; " + fresh("pagedown") + fresh("wheel");
  int status = 0;
  const std::string out = real_window::RunUnderXvfb(script, 240, status, GetParam());
  std::unique_ptr<plat::Surface> pagedown = real_window::ReadXwd(dump("pagedown")),
                                 wheel = real_window::ReadXwd(dump("wheel")),
                                 freshPagedown = real_window::ReadXwd(dump("fresh_pagedown")),
                                 freshWheel = real_window::ReadXwd(dump("fresh_wheel"));
  ASSERT_TRUE(pagedown && wheel && freshPagedown && freshWheel) << out;
  const Place scrolled = PlaceAfter(out, "scrolled"), p = PlaceAfter(out, "fresh pagedown"),
              w = PlaceAfter(out, "fresh wheel");
  ASSERT_GT(scrolled.width, 100) << out;
  ASSERT_EQ(p.width, scrolled.width) << out;
  ASSERT_EQ(w.height, scrolled.height) << out;
  const std::string afterPage = PositionAfter(out, "pagedown"), afterWheel = PositionAfter(out, "wheel");
  EXPECT_NE(afterPage, "0 0") << out;
  EXPECT_NE(afterWheel, afterPage) << out;
  const int pageDiff = Differing(*pagedown, scrolled, *freshPagedown, p);
  const int wheelDiff = Differing(*wheel, scrolled, *freshWheel, w);
  if (pageDiff == 0 && wheelDiff == 0) fs::remove_all(folder);
  EXPECT_EQ(pageDiff, 0) << "after Page Down, at " << afterPage << "; dumps in " << folder;
  EXPECT_EQ(wheelDiff, 0) << "after the wheel, at " << afterWheel << "; dumps in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealScrollPaint, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace hv::test
