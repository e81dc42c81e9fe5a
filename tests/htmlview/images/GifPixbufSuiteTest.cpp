// The crafted GIFs of Debian's gdk-pixbuf-tests package, read from where the
// package installs them (never copied into the tree).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GifSuiteConf.h"
#include "htmlview/images/GifImage.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Screen.h"

namespace {

namespace fs = std::filesystem;
using hv::test::ReadConf;
using hv::test::TConf;

// Both tests skip when this folder is missing, so a machine without the installed suite passes
// them without comparing anything.
const fs::path kRoot = "/usr/libexec/installed-tests/gdk-pixbuf";
const fs::path kSuite = kRoot / "test-images" / "gif-test-suite";

// A file that cannot be opened yields an empty vector rather than an error, and the loaders then
// see empty data.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Walks every folder under kRoot, not only the GIF suite, and keeps names whose extension is
// exactly ".gif" (the comparison is case-sensitive). The result is sorted so the files and their
// failures come in the same order on every run.
std::vector<fs::path> GifFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(kRoot))
    if (e.is_regular_file() && e.path().extension() == ".gif") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(GifPixbufSuite, EveryFileLoadsOrFailsCleanly) {
  if (!fs::exists(kRoot)) GTEST_SKIP() << "gdk-pixbuf-tests is not installed";
  plat::SetScreenBitsForTesting(24);
  std::vector<fs::path> files = GifFiles();
  // An installed suite with no GIFs at all fails here instead of passing with nothing checked.
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::vector<uint8_t> data = ReadAll(file);
    hv::TGIFImage gif;
    // The same bytes are loaded twice into one object, first with the flag true and then with it
    // false. When the second load succeeds, the first must also have succeeded and must have
    // counted the same number of frames.
    bool scanned = gif.LoadBytes(data.data(), data.size(), true);
    int scannedFrames = gif.FrameCount;
    bool loaded = gif.LoadBytes(data.data(), data.size(), false);
    if (loaded) {
      EXPECT_TRUE(scanned);
      EXPECT_EQ(gif.FrameCount, scannedFrames);
      EXPECT_GE(gif.FrameCount, 1);
      EXPECT_LE(gif.FrameCount, hv::kMaxGifFrames);
      EXPECT_TRUE(gif.CompositeImage.Exists());
      // Frames are numbered from 1 to FrameCount inclusive.
      for (int i = 1; i <= gif.FrameCount; ++i) {
        const hv::TFrame* f = gif.Frames(i);
        // A frame with zero width or height has no size to compare its image against, so it is
        // skipped.
        if (f->FrameWidth > 0 && f->FrameHeight > 0) {
          EXPECT_EQ(f->FrameImage->Width(), f->FrameWidth);
          EXPECT_EQ(f->FrameImage->Height(), f->FrameHeight);
        }
      }
    } else {
      // A failed load must leave the object empty, with no frames and no composite image.
      EXPECT_TRUE(gif.Empty);
      EXPECT_EQ(gif.FrameCount, 0);
      EXPECT_FALSE(gif.CompositeImage.Exists());
    }
  }
}


// Tests whose first frame the two readers give differently by rule.
const std::map<std::string, const char*> kDifferentRules = {
    {"max-width", "wider than the reader's side limit of 16384: the picture fails"},
    {"max-height", "higher than the reader's side limit of 16384: the picture fails"},
    {"unknown-extension", "an extension label that is not known ends the parse, before the image"},
};

TEST(GifPixbufSuite, FirstFramesMatchTheReferencePixels) {
  if (!fs::exists(kSuite)) GTEST_SKIP() << "gdk-pixbuf-tests is not installed";
  plat::SetScreenBitsForTesting(24);
  // The suite's own list; the tests it leaves out (commented) are not compared.
  std::vector<std::string> active;
  std::ifstream list(kSuite / "TESTS");
  for (std::string line; std::getline(list, line);)
    if (!line.empty() && line[0] != '#') active.push_back(line);
  int compared = 0;
  for (const std::string& name : active) {
    SCOPED_TRACE(name);
    TConf conf = ReadConf(kSuite / (name + ".conf"));
    std::string first = conf["config"]["frames"];
    // The frames value lists section names separated by commas, and only the first is kept:
    // "frame0,frame1" gives "frame0". Without a comma, find returns npos and the whole string
    // stays.
    first = first.substr(0, first.find(','));
    std::string pixels = first.empty() ? "" : conf[first]["pixels"];
    // Tests with no first frame, no pixel file or a known rule difference are skipped, and they do
    // not count towards compared.
    if (pixels.empty() || kDifferentRules.count(name)) continue;
    const int sw = std::stoi(conf["config"]["width"]), sh = std::stoi(conf["config"]["height"]);
    std::vector<uint8_t> ref = ReadAll(kSuite / pixels);
    // The reference holds 4 bytes (red, green, blue, alpha) for each pixel of the whole sw x sh
    // screen, rows top first.
    ASSERT_EQ(ref.size(), size_t(sw) * size_t(sh) * 4);

    std::vector<uint8_t> data = ReadAll(kSuite / conf["config"]["input"]);
    hv::TGIFImage gif;
    if (!gif.LoadBytes(data.data(), data.size(), false)) {
      ADD_FAILURE() << name << ": does not load";
      continue;
    }
    const hv::TFrame* f = gif.Frames(1);
    plat::Surface* image = f->FrameImage->GetSurface();
    plat::Surface* mask = f->FrameMask ? f->FrameMask->GetSurface() : nullptr;
    // Only the frame's own rectangle: outside it the readers paint different backgrounds.
    std::string difference;
    // The loops are clipped at the screen's right and bottom edges, so a frame reaching past the
    // screen is compared only where it is visible. Frame coordinates fx, fy start at the frame's
    // own top-left corner.
    for (int y = f->FrameTop; y < std::min(sh, f->FrameTop + f->FrameHeight); ++y)
      for (int x = f->FrameLeft; x < std::min(sw, f->FrameLeft + f->FrameWidth); ++x) {
        const uint8_t* px = &ref[(size_t(y) * size_t(sw) + size_t(x)) * 4];
        int fx = x - f->FrameLeft, fy = y - f->FrameTop;
        bool transparent = mask && mask->RawPixel(fx, fy) == 1;
        // Packs the reference as 0xRRGGBB: bytes 0x12, 0x34, 0x56 give 0x123456. This is compared
        // with the low 24 bits of the decoded pixel.
        uint32_t want = (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
        uint32_t got = image->PixelRGB(fx, fy) & 0xFFFFFF;
        // A reference alpha of 0 requires the mask to mark the pixel, whatever its colour. Any
        // other alpha, including a partial one, requires an unmasked pixel of exactly the
        // reference colour.
        bool same = px[3] == 0 ? transparent : !transparent && got == want;
        // Only the first differing pixel is recorded, which keeps the failure message to one line.
        // The scan still runs to the end of the frame.
        if (!same && difference.empty()) {
          std::ostringstream o;
          o << "pixel " << x << "," << y << ": reference " << std::hex << want << " alpha " << int(px[3])
            << ", read " << got << (transparent ? " transparent" : "");
          difference = o.str();
        }
      }
    EXPECT_TRUE(difference.empty()) << name << ": " << difference;
    ++compared;
  }
  // At least one test must have been compared, so a suite whose tests are all skipped fails.
  EXPECT_GT(compared, 0);
}

}  // namespace
