// Composing, disposing, drawing and stepping animated GIFs: the
// gdk-pixbuf-tests animation suite as the oracle for composed frames, delays
// and loop counts, and GIFs made here for the clock, the loops, copies,
// backgrounds and sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GifSuiteConf.h"
#include "htmlview/images/GifFactories.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/GifTestWriter.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Png.h"
#include "platform/gfx/Screen.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Streams.h"
#include "support/ManualClock.h"

namespace {

namespace fs = std::filesystem;
using hv::test::ReadConf;
using hv::test::TConf;
using gifw::Bytes;
using gifw::Frame;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
constexpr uint32_t kMagenta = 0xFF00FF;

Bytes Table(std::initializer_list<uint32_t> colours) {
  Bytes t;
  for (uint32_t c : colours) t.insert(t.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  return t;
}
const Bytes kFour = Table({kRed, kGreen, kBlue, kWhite});

// Colours are RGB values (0xRRGGBB) in these tests; the platform's colour
// values keep red in the low byte.
plat::TColor ColourOf(uint32_t rgb) { return plat::RGB(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A drawing target of W x H filled with one colour.
struct Target {
  plat::TBitmap Bitmap;
  Target(int w, int h, uint32_t rgb) {
    Bitmap.SetSize(w, h);
    plat::HBRUSH b = plat::CreateSolidBrush(ColourOf(rgb));
    plat::TRect all{0, 0, w, h};
    plat::FillRect(Bitmap.Canvas().Handle(), &all, b);
    plat::DeleteObject(b);
  }
  uint32_t At(int x, int y) { return Bitmap.GetSurface()->PixelRGB(x, y) & 0xFFFFFF; }
};

using plat::ManualClock;

// As the document's layout starts a GIF.
void Restart(hv::TGIFImage& g) {
  g.SetFrameIndex(1);
  g.SetAnimating(false);
  g.SetAnimating(true);
  g.SetShown(true);
}

std::unique_ptr<hv::TGIFImage> FromBytes(const Bytes& data, bool& still) {
  plat::TMemoryStream s;
  s.WriteBuffer(data.data(), int64_t(data.size()));
  return hv::LoadGifFromStream(still, s);
}

class GifAnimationTest : public ::testing::Test {
protected:
  void SetUp() override { plat::SetScreenBitsForTesting(24); }
  ManualClock Clock;
};

// --- the suite as oracle ---

const fs::path kSuite = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/gif-test-suite";

std::vector<std::string> FramesOf(TConf& conf) {
  std::vector<std::string> frames;
  std::stringstream list(conf["config"]["frames"]);
  for (std::string f; std::getline(list, f, ',');) frames.push_back(f);
  return frames;
}

// The suite writes "infinite" for a NETSCAPE count of 0 and 0 for a file
// without the extension; the reader counts passes, 0 being endless.
int ExpectedLoopCount(const std::string& suite) {
  if (suite == "infinite") return 0;
  int n = std::stoi(suite);
  return n == 0 ? 1 : n;
}

// Draws the GIF at Scale times its size over magenta and compares with the
// reference: transparent reference pixels show the backdrop where the
// picture is drawn through its mask, black where it is copied (a GIF
// without transparency shows black where a frame was cleared).
std::string CompareDrawn(hv::TGIFImage& g, const std::vector<uint8_t>& ref, int sw, int sh, int scale) {
  Target t(sw * scale, sh * scale, kMagenta);
  hv::TGifBackdrop backdrop;
  backdrop.Color = ColourOf(kMagenta);
  g.Draw(t.Bitmap.Canvas(), backdrop, 0, 0, sw * scale, sh * scale);
  const uint32_t cleared = g.Frames(1)->Transparent ? kMagenta : 0;
  for (int y = 0; y < sh * scale; ++y)
    for (int x = 0; x < sw * scale; ++x) {
      const uint8_t* px = &ref[(size_t(y / scale) * size_t(sw) + size_t(x / scale)) * 4];
      uint32_t want = px[3] == 0 ? cleared : (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
      if (t.At(x, y) != want) {
        std::ostringstream o;
        o << "pixel " << x << "," << y << " is " << std::hex << t.At(x, y) << ", reference " << want;
        return o.str();
      }
    }
  return "";
}

// Where the reader's rules and the suite's differ, and what follows.
struct TSuiteRule {
  int LoopCount = -1;     // not negative: the reader's count instead of the suite's
  int LeadingFrames = 0;  // images the reader shows as frames before the suite's first
  const char* Why;
};
const std::map<std::string, TSuiteRule> kSuiteRules = {
    {"gif87a-animation", {1, 0, "without a NETSCAPE2.0 extension a GIF plays once"}},
    {"loop-animexts", {1, 0, "only the NETSCAPE2.0 extension gives a loop count"}},
    {"dispose-restore-previous", {-1, 1, "an image without a graphic control is a frame of its own"}},
};

TEST_F(GifAnimationTest, SuiteAnimationsComposeStepAndLoopAsTheReferenceSays) {
  if (!fs::exists(kSuite)) GTEST_SKIP() << "gdk-pixbuf-tests is not installed";
  int animations = 0;
  for (const auto& entry : fs::directory_iterator(kSuite)) {
    if (entry.path().extension() != ".conf") continue;
    const std::string name = entry.path().stem().string();
    TConf conf = ReadConf(entry.path());
    std::vector<std::string> frames = FramesOf(conf);
    // Only the animations and the loop tests; single pictures are the reader's.
    if (frames.size() < 2 && name.rfind("loop-", 0) != 0) continue;
    // The suite counts several images without a delay between them as one frame.
    if (name.rfind("animation-multi-image", 0) == 0) continue;
    SCOPED_TRACE(name);
    const auto rule = kSuiteRules.find(name);
    const TSuiteRule r = rule == kSuiteRules.end() ? TSuiteRule{-1, 0, ""} : rule->second;
    SCOPED_TRACE(r.Why);
    const int lead = r.LeadingFrames;
    const int sw = std::stoi(conf["config"]["width"]), sh = std::stoi(conf["config"]["height"]);
    bool still = false;
    auto g = hv::LoadGifFromFile((kSuite / conf["config"]["input"]).string(), still);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(still, frames.size() + size_t(lead) == 1);
    EXPECT_FALSE(g->Animating);
    EXPECT_FALSE(g->Shown);
    ASSERT_EQ(g->FrameCount, int(frames.size()) + lead);
    ASSERT_EQ(g->ScreenWidth, sw);
    ASSERT_EQ(g->ScreenHeight, sh);
    EXPECT_EQ(g->LoopCount, r.LoopCount >= 0 ? r.LoopCount : ExpectedLoopCount(conf["config"]["loop-count"]));
    for (size_t i = 0; i < frames.size(); ++i) {
      const std::string delay = conf[frames[i]]["delay"];
      EXPECT_EQ(g->Frames(int(i) + 1 + lead)->DelayMs, delay.empty() ? 0 : std::stoi(delay) * 10) << frames[i];
    }

    Restart(*g);
    // A fresh load holds its first frame for one extra delay.
    Clock.Advance(uint64_t(std::max(g->Frames(1)->DelayMs, 1)));
    g->AdvanceIfDue(0);
    EXPECT_EQ(g->CurrentFrame, 1);
    for (int i = 0; i < lead; ++i) {
      Clock.Advance(uint64_t(g->CurrentDelay));
      g->AdvanceIfDue(0);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(frames[i]);
      const int frame = int(i) + 1 + lead;
      ASSERT_EQ(g->CurrentFrame, frame);
      std::vector<uint8_t> ref = ReadAll(kSuite / conf[frames[i]]["pixels"]);
      ASSERT_EQ(ref.size(), size_t(sw) * size_t(sh) * 4);
      for (int scale : {1, 3}) EXPECT_EQ(CompareDrawn(*g, ref, sw, sh, scale), "") << "drawn at " << scale << "x";
      if (i + 1 == frames.size()) break;
      // One millisecond short of the delay nothing moves.
      const int delay = g->CurrentDelay;
      EXPECT_EQ(delay, std::max(g->Frames(frame)->DelayMs, 1));
      Clock.Advance(uint64_t(delay - 1));
      g->AdvanceIfDue(0);
      EXPECT_EQ(g->CurrentFrame, frame);
      Clock.Advance(1);
      g->AdvanceIfDue(0);
    }
    if (g->FrameCount > 1) {
      // Endless animations start again at frame 1; one pass stays on the last.
      Clock.Advance(uint64_t(g->CurrentDelay));
      g->AdvanceIfDue(0);
      EXPECT_EQ(g->CurrentFrame, g->LoopCount == 1 ? g->FrameCount : 1);
    }
    ++animations;
  }
  EXPECT_GT(animations, 0);
}

// --- made here ---

// Frames of one colour each covering a W x H screen, with a NETSCAPE count
// when Loops is not negative.
Bytes Animation(std::vector<uint8_t> colours, int loops, int delay = 10, int w = 2, int h = 2) {
  gifw::Builder b(w, h, 2, kFour);
  b.TableBitsHint = 2;
  if (loops >= 0) b.Netscape(loops);
  for (uint8_t c : colours) {
    Frame f;
    f.Width = w;
    f.Height = h;
    f.Pixels.assign(size_t(w) * size_t(h), c);
    f.Control = true;
    f.Delay = delay;
    b.Image(f);
  }
  return b.Finish();
}

// Frames shown over a run of due ticks, from the restart.
std::vector<int> StepTicks(hv::TGIFImage& g, ManualClock& clock, int ticks) {
  std::vector<int> shown;
  for (int i = 0; i < ticks; ++i) {
    clock.Advance(uint64_t(g.CurrentDelay));
    g.AdvanceIfDue(0);
    shown.push_back(g.CurrentFrame);
  }
  return shown;
}

TEST_F(GifAnimationTest, LoopCountsDecideHowOftenTheFramesRun) {
  struct Case {
    const char* what;
    int loops;  // -1: no extension
    std::vector<int> frames;
    bool stillAnimating;
  } cases[] = {
      // The first due tick only restarts the clock of a fresh load.
      {"no extension plays once and stops on the last frame", -1, {1, 2, 3, 3, 3}, false},
      {"count 2 plays two passes", 2, {1, 2, 3, 1, 2, 3, 3, 3}, false},
      {"count 0 repeats without end", 0, {1, 2, 3, 1, 2, 3, 1, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool still = true;
    auto g = FromBytes(Animation({0, 1, 2}, c.loops), still);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(still);
    Restart(*g);
    EXPECT_EQ(StepTicks(*g, Clock, int(c.frames.size())), c.frames);
    EXPECT_EQ(g->Animating, c.stillAnimating);
  }
}

TEST_F(GifAnimationTest, ZeroDelaysStepAtEveryDueTickAndNoFaster) {
  bool still;
  auto g = FromBytes(Animation({0, 1}, 0, 0), still);
  ASSERT_NE(g, nullptr);
  Restart(*g);
  EXPECT_EQ(g->CurrentDelay, 1);
  g->AdvanceIfDue(0);  // no time has passed
  g->AdvanceIfDue(0);
  EXPECT_EQ(g->CurrentFrame, 1);
  EXPECT_EQ(StepTicks(*g, Clock, 3), (std::vector<int>{1, 2, 1}));
  // The document's timer ticks every 50 ms: one frame per tick.
  for (int expected : {2, 1, 2}) {
    Clock.Advance(50);
    g->AdvanceIfDue(0);
    EXPECT_EQ(g->CurrentFrame, expected);
  }
}

TEST_F(GifAnimationTest, ACopyRunsItsOwnClockAndShowsItsFirstFrameForOneDelay) {
  bool still;
  auto g = FromBytes(Animation({0, 1, 2}, 0), still);
  ASSERT_NE(g, nullptr);
  auto copy = hv::TGIFImage::CreateCopy(*g);
  EXPECT_TRUE(copy->IsCopy);
  EXPECT_FALSE(g->IsCopy);
  EXPECT_FALSE(copy->Animating);
  EXPECT_EQ(copy->FrameCount, 3);
  EXPECT_EQ(copy->LoopCount, 0);
  Restart(*g);
  Restart(*copy);
  EXPECT_EQ(StepTicks(*copy, Clock, 3), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(g->CurrentFrame, 1);  // the original was not stepped
  EXPECT_EQ(StepTicks(*g, Clock, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(copy->CurrentFrame, 1);
  // Each draws its own frame.
  Target a(2, 2, kMagenta), b(2, 2, kMagenta);
  hv::TGifBackdrop backdrop;
  g->Draw(a.Bitmap.Canvas(), backdrop, 0, 0, 2, 2);
  copy->Draw(b.Bitmap.Canvas(), backdrop, 0, 0, 2, 2);
  EXPECT_EQ(a.At(0, 0), kBlue);
  EXPECT_EQ(b.At(0, 0), kRed);
  // The copy outlives the original.
  g.reset();
  StepTicks(*copy, Clock, 1);
  copy->Draw(b.Bitmap.Canvas(), backdrop, 0, 0, 2, 2);
  EXPECT_EQ(b.At(1, 1), kGreen);
}

TEST_F(GifAnimationTest, SettingAFrameWrapsAtBothEnds) {
  bool still;
  auto g = FromBytes(Animation({0, 1, 2}, 0), still);
  ASSERT_NE(g, nullptr);
  g->SetShown(true);
  hv::TGifBackdrop backdrop;
  struct Case {
    int index, frame;
    uint32_t colour;
  } cases[] = {{0, 3, kBlue}, {4, 1, kRed}, {2, 2, kGreen}, {-7, 3, kBlue}, {1000, 1, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    g->SetFrameIndex(c.index);
    EXPECT_EQ(g->CurrentFrame, c.frame);
    Target t(2, 2, kMagenta);
    g->Draw(t.Bitmap.Canvas(), backdrop, 0, 0, 2, 2);
    EXPECT_EQ(t.At(1, 0), c.colour);
  }
}

// A 4 x 1 screen: frame 1 red over the whole, frame 2 a green pixel at x 1
// whose disposal clears it, frame 3 blue at x 2.
Bytes ClearingAnimation(bool transparentFirst) {
  gifw::Builder b(4, 1, 2, kFour);
  b.TableBitsHint = 2;
  Frame f1;
  f1.Width = 4;
  f1.Pixels = {0, 0, 0, 3};
  f1.Control = true;
  f1.Transparent = transparentFirst;
  f1.TransparentIndex = 3;  // the last pixel shows the background
  f1.Delay = 10;
  Frame f2;
  f2.Left = 1;
  f2.Pixels = {1};
  f2.Control = true;
  f2.Disposal = 2;
  f2.Delay = 10;
  Frame f3;
  f3.Left = 2;
  f3.Pixels = {2};
  f3.Control = true;
  f3.Delay = 10;
  return b.Image(f1).Image(f2).Image(f3).Finish();
}

TEST_F(GifAnimationTest, ClearedFramesShowBlackWithoutTransparencyAndTheBackgroundWithIt) {
  struct Case {
    bool transparent;
    std::vector<uint32_t> frame2, frame3;
  } cases[] = {
      // Without any transparency the last pixel is white and the cleared one black.
      {false, {kRed, kGreen, kRed, kWhite}, {kRed, 0, kBlue, kWhite}},
      // With it both show the backdrop, also in the work image kept between draws.
      {true, {kRed, kGreen, kRed, kMagenta}, {kRed, kMagenta, kBlue, kMagenta}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transparent);
    bool still;
    auto g = FromBytes(ClearingAnimation(c.transparent), still);
    ASSERT_NE(g, nullptr);
    Restart(*g);
    hv::TGifBackdrop backdrop;
    backdrop.Color = ColourOf(kMagenta);
    auto drawn = [&] {
      Target t(4, 1, kMagenta);
      g->Draw(t.Bitmap.Canvas(), backdrop, 0, 0, 4, 1);
      return std::vector<uint32_t>{t.At(0, 0), t.At(1, 0), t.At(2, 0), t.At(3, 0)};
    };
    drawn();
    StepTicks(*g, Clock, 2);
    ASSERT_EQ(g->CurrentFrame, 2);
    EXPECT_EQ(drawn(), c.frame2);
    StepTicks(*g, Clock, 1);
    ASSERT_EQ(g->CurrentFrame, 3);
    EXPECT_EQ(drawn(), c.frame3);
  }
}

// A 2 x 2 transparent picture: red at the top left, the rest transparent.
Bytes CornerPicture() {
  gifw::Builder b(2, 2, 2, kFour);
  b.TableBitsHint = 2;
  Frame f;
  f.Width = f.Height = 2;
  f.Pixels = {0, 3, 3, 3};
  f.Control = true;
  f.Transparent = true;
  f.TransparentIndex = 3;
  Frame g = f;
  g.Pixels = {1, 3, 3, 3};
  return b.Image(f).Image(g).Finish();
}

TEST_F(GifAnimationTest, TransparentPicturesDrawnLargerShowTheBackdropEverywhereElse) {
  bool still;
  auto g = FromBytes(CornerPicture(), still);
  ASSERT_NE(g, nullptr);
  g->SetShown(true);

  // A solid colour.
  hv::TGifBackdrop solid;
  solid.Color = ColourOf(kBlue);
  Target t(20, 20, kWhite);
  g->Draw(t.Bitmap.Canvas(), solid, 5, 5, 10, 10);
  EXPECT_EQ(t.At(5, 5), kRed);
  EXPECT_EQ(t.At(9, 9), kRed);
  EXPECT_EQ(t.At(10, 10), kBlue);
  EXPECT_EQ(t.At(14, 5), kBlue);
  EXPECT_EQ(t.At(4, 4), kWhite);  // outside the rectangle nothing changes
  EXPECT_EQ(t.At(15, 15), kWhite);

  // A tiled background continues the page's tile grid: a 4 x 4 tile with a
  // green pixel at its origin, the page scrolled by 3, the picture at view
  // (-1, 6): page row 9, so green at view rows 5 and 9, columns 0 and 4.
  plat::TBitmap tile;
  tile.SetSize(4, 4);
  {
    plat::HBRUSH white = plat::CreateSolidBrush(ColourOf(kWhite));
    plat::TRect all{0, 0, 4, 4};
    plat::FillRect(tile.Canvas().Handle(), &all, white);
    plat::DeleteObject(white);
    tile.Canvas().SetPixels(0, 0, ColourOf(kGreen));
  }
  hv::TGifBackdrop tiled;
  tiled.Tile = &tile;
  tiled.ScrollTop = 3;
  Target u(20, 20, kMagenta);
  g->Draw(u.Bitmap.Canvas(), tiled, -1, 6, 12, 12);
  for (int y = 6; y < 18; ++y)
    for (int x = 0; x < 11; ++x) {
      if (x < 5 && y < 12) continue;  // the red corner, drawn at 6 x 6
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const bool green = x % 4 == 0 && (y + 3) % 4 == 0;
      EXPECT_EQ(u.At(x, y), green ? kGreen : kWhite);
    }
  EXPECT_EQ(u.At(0, 6), kRed);

  // Drawn again elsewhere, the work image takes the background anew.
  Target v(20, 20, kMagenta);
  g->Draw(v.Bitmap.Canvas(), tiled, 0, 0, 12, 12);
  EXPECT_EQ(v.At(11, 1), ((11 % 4 == 0) && (1 + 3) % 4 == 0) ? kGreen : kWhite);
  EXPECT_EQ(v.At(8, 1), kGreen);
}

TEST_F(GifAnimationTest, HugeDrawSizesMakeNoWorkImageAndStillDrawTheVisiblePart) {
  bool still;
  auto g = FromBytes(CornerPicture(), still);
  ASSERT_NE(g, nullptr);
  g->SetShown(true);
  hv::TGifBackdrop solid;
  solid.Color = ColourOf(kBlue);
  Target t(8, 8, kWhite);
  // The largest size a document can ask for.
  g->Draw(t.Bitmap.Canvas(), solid, 0, 0, 32767, 32767);
  EXPECT_FALSE(g->WorkImage.Exists());
  EXPECT_EQ(t.At(7, 7), kRed);  // the red quarter covers far more than the target
  // Without a work image the target's own pixels show through.
  Target u(8, 8, kWhite);
  g->Draw(u.Bitmap.Canvas(), solid, -16380, -16380, 32767, 32767);
  EXPECT_FALSE(g->WorkImage.Exists());
  EXPECT_EQ(u.At(0, 0), kRed);
  EXPECT_EQ(u.At(2, 2), kRed);
  EXPECT_EQ(u.At(7, 7), kWhite);
}

TEST_F(GifAnimationTest, UnshownOrEmptyPicturesPaintNothingButRememberWhere) {
  bool still;
  auto g = FromBytes(CornerPicture(), still);
  ASSERT_NE(g, nullptr);
  Target t(4, 4, kWhite);
  hv::TGifBackdrop backdrop;
  g->Draw(t.Bitmap.Canvas(), backdrop, 1, 2, 3, 4);  // not shown after a load
  EXPECT_EQ(t.At(1, 2), kWhite);
  EXPECT_EQ(g->LastDrawX, 1);
  EXPECT_EQ(g->LastDrawY, 2);
  EXPECT_EQ(g->LastDrawWidth, 3);
  EXPECT_EQ(g->LastDrawHeight, 4);
  hv::TGIFImage empty;
  empty.SetShown(true);
  empty.Draw(t.Bitmap.Canvas(), backdrop, 0, 0, 4, 4);
  EXPECT_EQ(t.At(0, 0), kWhite);
  EXPECT_EQ(empty.FirstFrameBitmap(), nullptr);
  empty.SetAnimating(true);
  empty.AdvanceIfDue(0);  // nothing to step
  EXPECT_EQ(empty.CurrentFrame, 1);
}

TEST_F(GifAnimationTest, FirstFrameBitmapsStayTheGifsAndAreMadeOnce) {
  bool still;
  auto g = FromBytes(CornerPicture(), still);
  ASSERT_NE(g, nullptr);
  plat::TBitmap* image = g->FirstFrameBitmap();
  plat::TBitmap* mask = g->FirstFrameMask();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(g->FirstFrameBitmap(), image);
  EXPECT_EQ(g->FirstFrameMask(), mask);
  EXPECT_EQ(image->GetSurface()->PixelRGB(0, 0) & 0xFFFFFF, kRed);
  EXPECT_EQ(image->GetSurface()->PixelRGB(1, 1) & 0xFFFFFF, 0u);  // black under transparent pixels
  EXPECT_EQ(mask->GetSurface()->PixelRGB(1, 1) & 0xFFFFFF, kWhite);
  EXPECT_EQ(mask->GetSurface()->PixelRGB(0, 0) & 0xFFFFFF, 0u);
  // An opaque GIF has no mask.
  auto opaque = FromBytes(Animation({2}, -1), still);
  ASSERT_NE(opaque, nullptr);
  EXPECT_TRUE(still);
  EXPECT_EQ(opaque->FirstFrameMask(), nullptr);
  EXPECT_EQ(opaque->FirstFrameBitmap()->GetSurface()->PixelRGB(0, 0) & 0xFFFFFF, kBlue);
}

TEST_F(GifAnimationTest, FactoriesRefuseWhatIsNoGifAndReadOnlyRegularFiles) {
  bool still = false;
  Bytes junk = {'G', 'I', 'X', '8', '9', 'a', 0, 0};
  EXPECT_EQ(FromBytes(junk, still), nullptr);
  EXPECT_TRUE(still);
  still = false;
  EXPECT_EQ(hv::LoadGifFromFile("/dev/zero", still), nullptr);
  EXPECT_EQ(hv::LoadGifFromFile("/nonexistent/x.gif", still), nullptr);
  EXPECT_TRUE(still);
}

// Writes the frames of an animation side by side, for looking at.
TEST_F(GifAnimationTest, PictureOfComposedFrames) {
  bool still;
  auto g = FromBytes(ClearingAnimation(true), still);
  ASSERT_NE(g, nullptr);
  Restart(*g);
  const int scale = 16, w = 4 * scale, h = scale;
  Target strip(3 * (w + 4), h, kWhite);
  hv::TGifBackdrop backdrop;
  backdrop.Color = ColourOf(kMagenta);
  for (int i = 0; i < 3; ++i) {
    if (i == 1) StepTicks(*g, Clock, 2);
    if (i == 2) StepTicks(*g, Clock, 1);
    g->Draw(strip.Bitmap.Canvas(), backdrop, i * (w + 4), 0, w, h);
  }
  EXPECT_EQ(strip.At(3 * scale + 1, 1), kMagenta);
  EXPECT_EQ(strip.At(w + 4 + scale + 1, 1), kGreen);
  EXPECT_EQ(strip.At(2 * (w + 4) + scale + 1, 1), kMagenta);
  EXPECT_EQ(strip.At(2 * (w + 4) + 2 * scale + 1, 1), kBlue);
  const fs::path dir = fs::path(KELVARO_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  EXPECT_TRUE(plat::SavePng(strip.Bitmap, (dir / "gif-composed-frames.png").string()));
}

}  // namespace
