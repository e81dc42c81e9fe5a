// An animated picture in the viewer's document on a real window (Xvfb, SDL2
// backend): each step of the animation shows on the screen inside the
// picture's rectangle, and nothing else of the document changes meanwhile.
// The viewer runs from a folder of its own with a document made here; the
// screen is dumped on demand and looked at while the program runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "htmlview/images/GifTestWriter.h"
#include "support/RealWindow.h"

namespace viewer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Quoted;

constexpr int kPictureWidth = 60, kPictureHeight = 40;
// One solid colour a frame, none of them elsewhere on the screen.
constexpr uint32_t kFrameRGB[3] = {0xFF00FF, 0x00FF00, 0xFF8000};

// Three frames of 100 ms, repeated for ever.
gifw::Bytes Animation() {
  gifw::Bytes table;
  for (uint32_t c : kFrameRGB) table.insert(table.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  table.insert(table.end(), {0, 0, 0});
  gifw::Builder b(kPictureWidth, kPictureHeight, 2, table);
  b.Netscape(0);
  for (int k = 0; k < 3; ++k) {
    gifw::Frame f;
    f.Width = kPictureWidth;
    f.Height = kPictureHeight;
    f.Pixels.assign(size_t(kPictureWidth * kPictureHeight), uint8_t(k));
    f.Control = true;
    f.Delay = 10;
    b.Image(f);
  }
  return b.Finish();
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Box&) const = default;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The document's part of the window: below the caption panel, inside the
// frame (the document is too short for scroll bars).
Box DocumentArea(int x, int y, int width, int height) { return Box{x + 8, y + 50, x + width - 8, y + height - 8}; }

// Which frame the screen shows in Area, and where: -1 until the whole
// picture shows in one frame's colour.
int ShownFrame(const plat::Surface& screen, const Box& area, Box& where) {
  int count[3] = {0, 0, 0};
  Box box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      for (int k = 0; k < 3; ++k)
        if (screen.PixelRGB(x, y) == kFrameRGB[k]) {
          ++count[k];
          box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        }
  for (int k = 0; k < 3; ++k)
    if (count[k] == kPictureWidth * kPictureHeight && count[(k + 1) % 3] == 0 && count[(k + 2) % 3] == 0 &&
        box.right - box.left == kPictureWidth && box.bottom - box.top == kPictureHeight) {
      where = box;
      return k;
    }
  return -1;
}

class ViewerAnimation : public ::testing::TestWithParam<real_window::Desktop> {};

TEST_P(ViewerAnimation, EachStepRepaintsThePictureOnTheScreenAndNothingBesideIt) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const fs::path built = fs::path(KELVARO_MEDIUM_DIR) / "Spielanleitung";
  ASSERT_TRUE(fs::exists(built)) << built;
  // The viewer shows the Hilfe.htm beside it.
  const fs::path folder = real_window::TempName("kelvaro_viewer_animation");
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(built, folder / "Spielanleitung");
  const gifw::Bytes gif = Animation();
  std::ofstream(folder / "anim.gif", std::ios::binary)
      .write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
  std::ofstream(folder / "Hilfe.htm")
      << "<HTML><BODY><P>Ein Bild, das sich bewegt:</P><P><IMG SRC=\"anim.gif\"></P>"
         "<P>Der Text darunter bleibt stehen.</P></BODY></HTML>";

  // The script dumps the screen whenever the test has taken the last dump,
  // until the test asks it to stop (or a minute has passed).
  const std::string place = (folder / "place").string(), shot = (folder / "shot.xwd").string(),
                    stop = (folder / "stop").string(), supp = (folder / "leaks.supp").string();
  const std::string script =
      real_window::StartAndFindWindow("cd / && '" + Quoted((folder / "Spielanleitung").string()) + "'",
                                      "'^Spielanleitung$'") +
      "eval $(xdotool getwindowgeometry --shell $wid); "
      "echo \"$X $Y $WIDTH $HEIGHT\" > '" + Quoted(place) + ".tmp' && mv '" + Quoted(place) + ".tmp' '" +
      Quoted(place) + "'; "
      "n=0; while [ ! -e '" + Quoted(stop) + "' ] && [ \"$n\" -lt 3000 ]; do n=$((n+1)); "
      "if [ ! -e '" + Quoted(shot) + "' ]; then xwd -root -silent -out '" + Quoted(shot) + ".tmp' && mv '" +
      Quoted(shot) + ".tmp' '" + Quoted(shot) + "'; fi; sleep 0.02; done; "
      "kill $pid; wait $pid; echo finished";
  const std::string command = real_window::XvfbCommand(script, 120, real_window::LeakOptions(supp), GetParam());
  FILE* run = popen(command.c_str(), "r");
  ASSERT_TRUE(run);

  Box area, picture;
  bool placed = false;
  std::unique_ptr<plat::Surface> previous;
  int previousFrame = -1, steps = 0, changedBeside = 0, movedPicture = 0, dumps = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (steps < 4 && std::chrono::steady_clock::now() < deadline) {
    if (!fs::exists(shot)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    std::unique_ptr<plat::Surface> screen = real_window::ReadXwd(shot);
    fs::remove(shot);
    ++dumps;
    if (!placed) {
      int x = 0, y = 0, w = 0, h = 0;
      if (!(std::ifstream(place) >> x >> y >> w >> h)) continue;
      area = DocumentArea(x, y, w, h);
      placed = true;
    }
    if (!screen) continue;
    Box where;
    const int frame = ShownFrame(*screen, area, where);
    if (frame < 0) continue;  // the document is not painted yet
    if (previous && frame != previousFrame) {
      ++steps;
      movedPicture += !(where == picture);
      for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
          changedBeside += !where.Contains(x, y) && screen->PixelRGB(x, y) != previous->PixelRGB(x, y);
    }
    picture = where;
    previous = std::move(screen);
    previousFrame = frame;
  }
  std::ofstream(stop).put('\n');
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, run)) out += buf;
  const int status = pclose(run);
  fs::remove_all(folder);

  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("finished"), std::string::npos) << out;
  ASSERT_TRUE(placed) << out;
  EXPECT_GE(steps, 4) << "the picture steps on the screen by itself (" << dumps << " screen dumps)";
  EXPECT_EQ(changedBeside, 0) << "pixels of the document beside the picture changed with its steps";
  EXPECT_EQ(movedPicture, 0) << "the picture stays where it is";
  EXPECT_TRUE(area.Contains(picture.left, picture.top) && area.Contains(picture.right - 1, picture.bottom - 1));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ViewerAnimation, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace viewer_test
