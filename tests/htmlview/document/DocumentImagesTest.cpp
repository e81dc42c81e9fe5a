// Pictures through the document: the cache with its use counts, the image
// request handler, pending and broken pictures, the page background, and
// the tick that steps the animations drawn on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "PictureDocument.h"
#include "htmlview/images/DamagedPictures.h"
#include "htmlview/document/text/ImageObj.h"
#include "htmlview/images/GifImage.h"
#include "platform/sys/Streams.h"
#include "support/AllocationMeter.h"
#include "support/ManualClock.h"

namespace hv::test {
namespace {

// The sum of every cache entry's users.
int CacheUsers() {
  int users = 0;
  for (int i = 0; i < ImageCache->Count(); ++i)
    if (TBitmapItem* item = ImageCache->Item(i)) users += item->UseCount;
  return users;
}

using plat::ManualClock;

class DocumentImagesTest : public PictureDocument {
 protected:
  void SetUp() override {
    Write("red.gif", Gif(20, 10, {0}));
    Write("anim.gif", Gif(10, 10, {0, 1, 2}));
  }
};

TEST_F(DocumentImagesTest, CacheUsesBalanceToZeroWhenThePageIsCleared) {
  // Pictures come by name from the request handler, so that every page
  // names the same entries.
  std::map<std::string, std::unique_ptr<plat::TMemoryStream>> files;
  for (const char* name : {"red.gif", "anim.gif"}) {
    files[name] = std::make_unique<plat::TMemoryStream>();
    files[name]->LoadFromFile((host.folder / name).string());
  }
  int requests = 0;
  auto serve = [&](plat::TObject*, const std::string& src, plat::TMemoryStream*& stream) {
    ++requests;
    if (src == "later.gif") stream = DeferredImageStream;
    auto it = files.find(src);
    if (it != files.end()) stream = it->second.get();
  };
  doc.OnImageRequest = serve;
  // This page keeps drawing red.gif while the other pages come and go.
  Parse("<IMG SRC=red.gif>");
  LayOut();
  ASSERT_NE(Only(), nullptr);
  ASSERT_EQ(ImageCache->IndexOf("RED.GIF"), 0);
  struct Case {
    const char* what;
    bool show;
    const char* html;
  } cases[] = {
      {"shared still and animated pictures", true,
       "<IMG SRC=red.gif><IMG SRC=RED.GIF><IMG SRC=anim.gif><IMG SRC=anim.gif><IMG SRC=missing.gif>"},
      // Pictures off, pending or broken take no use, so they give none back.
      {"pictures off", false, "<IMG SRC=red.gif><IMG SRC=anim.gif>"},
      {"pending and missing", true, "<IMG SRC=later.gif><IMG SRC=later.gif><IMG SRC=none.gif>"},
      {"a background", true, "<BODY BACKGROUND=red.gif><IMG SRC=red.gif>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSectionList other(&host);
    other.OnImageRequest = serve;
    other.ShowImages = c.show;
    plat::TStringList a;
    TParsedHead h;
    ParseHtmlBuffer(other, a, c.html, int32_t(std::string(c.html).size()), nullptr, nullptr, nullptr, h);
    other.FetchBackgroundImage();
    int32_t maxWidth = 0, charIndex = 0;
    other.Layout(surface.Canvas(), 0, 600, maxWidth, charIndex);
    other.Draw(surface.Canvas(), plat::Rect(0, 0, 800, 600), 600, 0, 0);
    other.ClearContents();
    EXPECT_EQ(CacheUsers(), 1);
    ASSERT_GE(ImageCache->IndexOf("RED.GIF"), 0);
    EXPECT_EQ(ImageCache->Item(ImageCache->IndexOf("RED.GIF"))->UseCount, 1);
    // Only idle pictures go at a purge; the one on the page stays and draws.
    ImageCache->PurgeUnused();
    ASSERT_EQ(ImageCache->Count(), 1);
    Draw();
    EXPECT_EQ(At(Only()->PictureLeft + 2, Only()->PictureTop + 2), kRed);
  }
  doc.ClearContents();
  EXPECT_EQ(CacheUsers(), 0);
  // Each name once: red.gif and anim.gif are cached after that, and the
  // second later.gif of its page is known to be pending.
  EXPECT_EQ(requests, 5);
}

TEST_F(DocumentImagesTest, OnePictureServesEveryUseAndAnimationsRunOnCopies) {
  Parse("<IMG SRC=red.gif><IMG SRC=red.gif><IMG SRC=anim.gif><IMG SRC=anim.gif>");
  LayOut();
  std::vector<TImageObj*> images = Images();
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[0]->Picture, images[1]->Picture);
  EXPECT_NE(dynamic_cast<plat::TBitmap*>(images[0]->Picture), nullptr) << "a still GIF becomes a bitmap";
  auto* first = dynamic_cast<TGIFImage*>(images[2]->Picture);
  auto* second = dynamic_cast<TGIFImage*>(images[3]->Picture);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first->IsCopy);
  EXPECT_TRUE(second->IsCopy);
  EXPECT_EQ(doc.AnimatedGifs, (std::vector<TGIFImage*>{first, second}));
  ASSERT_NE(Entry("red.gif"), nullptr);
  EXPECT_EQ(Entry("red.gif")->UseCount, 2);
  EXPECT_EQ(Entry("anim.gif")->UseCount, 2);
  EXPECT_TRUE(doc.AnimationTimer->Enabled());
}

TEST_F(DocumentImagesTest, FetchingCases) {
  int requests = 0;
  plat::TMemoryStream gifStream, emptyStream;
  const gifw::Bytes green = Gif(4, 4, {1});
  gifStream.WriteBuffer(green.data(), int64_t(green.size()));
  doc.OnImageRequest = [&](plat::TObject* sender, const std::string& src, plat::TMemoryStream*& stream) {
    ++requests;
    EXPECT_EQ(sender, &host.viewer);
    if (src == "later.gif") stream = DeferredImageStream;
    if (src == "empty.gif") stream = &emptyStream;
    if (src == "stream.gif") stream = &gifStream;
  };
  struct Case {
    const char* name;
    bool image, pending;
    uint32_t pixel;
  } cases[] = {
      {"later.gif", false, true, 0},
      {"empty.gif", false, false, 0},
      {"unknown.gif", false, false, 0},
      {"stream.gif", true, false, kGreen},
      {" Stream.GIF ", true, false, kGreen},  // the same entry: names are trimmed and compared without case
      {"", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTransparency t = TTransparency::None;
    plat::TBitmap* mask = reinterpret_cast<plat::TBitmap*>(1);
    bool fromCache = true, pending = !c.pending;
    const TImageUse use = doc.FetchImage(c.name, t, mask, fromCache, pending);
    plat::TPersistent* image = use.Picture();
    EXPECT_EQ(image != nullptr, c.image);
    EXPECT_EQ(pending, c.pending);
    EXPECT_EQ(mask, nullptr);
    EXPECT_EQ(use.HoldsUse(), c.image) << "a use is taken exactly with a picture";
    if (auto* b = dynamic_cast<plat::TBitmap*>(image)) {
      EXPECT_EQ(b->GetSurface()->PixelRGB(1, 1) & 0xFFFFFF, c.pixel);
    }
  }
  // No request for an empty name, none for the second stream.gif: it came from the cache.
  EXPECT_EQ(requests, 4);
  EXPECT_EQ(ImageCache->Count(), 1);
}

TEST_F(DocumentImagesTest, ABottomLeftMaskMadeForOneCallerServesEveryLaterOne) {
  const std::string name = (host.folder / "red.gif").string();
  TTransparency t = TTransparency::None;
  plat::TBitmap* mask = nullptr;
  bool fromCache = false, pending = false;
  const TImageUse first = doc.FetchImage(name, t, mask, fromCache, pending);
  ASSERT_NE(first.Picture(), nullptr);
  EXPECT_EQ(mask, nullptr);
  EXPECT_FALSE(fromCache);
  t = TTransparency::BottomLeft;
  const TImageUse second = doc.FetchImage(name, t, mask, fromCache, pending);
  ASSERT_NE(second.Picture(), nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(fromCache);
  // The picture is one colour: all of it matches the corner.
  EXPECT_EQ(mask->GetSurface()->PixelRGB(3, 3) & 0xFFFFFF, kWhite);
  plat::TBitmap* made = mask;
  t = TTransparency::None;
  const TImageUse third = doc.FetchImage(name, t, mask, fromCache, pending);
  ASSERT_NE(third.Picture(), nullptr);
  EXPECT_EQ(mask, made);
  EXPECT_EQ(Entry("red.gif")->Transparency, TTransparency::BottomLeft);
}

TEST_F(DocumentImagesTest, ACachedPictureAgesOutOnlyOnceItsLastUseIsGone) {
  const std::string name = (host.folder / "red.gif").string();
  auto fetch = [&] {
    TTransparency t = TTransparency::None;
    plat::TBitmap* mask = nullptr;
    bool fromCache = false, pending = false;
    return doc.FetchImage(name, t, mask, fromCache, pending);
  };
  // Enough page loads to drop any idle picture.
  auto ageOut = [] {
    for (int load = 0; load <= ImageCache->CacheLimit; ++load) ImageCache->AgeAndPurge();
  };
  TImageUse first = fetch();
  TImageUse second = fetch();
  ASSERT_TRUE(first.HoldsUse());
  ASSERT_EQ(first.Picture(), second.Picture());
  first.Reset();
  EXPECT_EQ(first.Picture(), nullptr);
  ageOut();
  ASSERT_NE(Entry("red.gif"), nullptr) << "the second use keeps it";
  {
    TImageUse holder = std::move(second);
    second.Reset();  // moved from: nothing left to give back
    ageOut();
    ASSERT_NE(Entry("red.gif"), nullptr) << "the use moved on with the handle";
  }
  // Old already: the next load drops it.
  ImageCache->AgeAndPurge();
  EXPECT_EQ(Entry("red.gif"), nullptr);

  // A use that outlives the shared cache gives nothing back to freed memory.
  TImageUse late = fetch();
  ASSERT_TRUE(late.HoldsUse());
  FinalizeSharedImages();
  late.Reset();
  EXPECT_FALSE(late.HoldsUse());
  InitializeSharedImages();
}

TEST_F(DocumentImagesTest, FileNamesDecideTheReaderAndOnlyRegularFilesAreRead) {
  Write("gif-data.bmp", Gif(4, 4, {0}));
  // The GIF reader refuses it (no image), and the file is read by content:
  // its extension names entry 255 of a two-entry table.
  Write("beyond-table.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 1, 2, 3, 4, 5, 6,
                             0x21, 0xF9, 4, 1, 0, 0, 0xFF, 0, 0x3B});
  struct Case {
    std::string name;
    bool image;
  } cases[] = {
      {(host.folder / "red.gif").string(), true},
      {(host.folder / "RED.GIF").string(), true},   // the same file and the same entry
      {(host.folder / "gif-data.bmp").string(), false},  // read by content: no BMP or JPEG in it
      {(host.folder / "beyond-table.gif").string(), false},
      {"/dev/zero", false},
      {(host.folder).string(), false},
  };
  std::vector<TImageUse> uses;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTransparency t = TTransparency::None;
    plat::TBitmap* mask = nullptr;
    bool fromCache = false, pending = false;
    TImageUse use = doc.FetchImage(c.name, t, mask, fromCache, pending);
    EXPECT_EQ(use.Picture() != nullptr, c.image);
    uses.push_back(std::move(use));
  }
  EXPECT_EQ(ImageCache->Count(), 1);
  uses.clear();
  EXPECT_EQ(CacheUsers(), 0);
}

TEST_F(DocumentImagesTest, BackgroundPictures) {
  Write("tile.gif", Gif(8, 8, {2}));
  struct Case {
    const char* what;
    const char* html;
    bool showAtParse;
    bool bitmap;
  } cases[] = {
      {"a still picture", "<BODY BACKGROUND=tile.gif>", true, true},
      {"an animation is no background", "<BODY BACKGROUND=anim.gif>", true, false},
      {"a missing file", "<BODY BACKGROUND=none.gif>", true, false},
      {"pictures switched on later", "<BODY BACKGROUND=tile.gif>", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.ClearContents();
    doc.ShowImages = c.showAtParse;
    Parse(c.html);
    EXPECT_FALSE(doc.BackgroundFetched);
    // The layout after the parse fetches it, and so does the one after
    // pictures are switched on.
    LayOut();
    if (!c.showAtParse) {
      EXPECT_FALSE(doc.BackgroundFetched);
      doc.ShowImages = true;
      LayOut();
    }
    EXPECT_TRUE(doc.BackgroundFetched);
    EXPECT_EQ(doc.BackgroundBitmap != nullptr, c.bitmap);
    // Fetched once per name.
    const int entries = ImageCache->Count();
    doc.BackgroundBitmap = nullptr;
    doc.FetchBackgroundImage();
    EXPECT_EQ(doc.BackgroundBitmap, nullptr);
    EXPECT_EQ(ImageCache->Count(), entries);
  }
  doc.ClearContents();
  EXPECT_EQ(CacheUsers(), 0);
}

TEST_F(DocumentImagesTest, TransparentAnimationsShowTheCellColourOrThePageBackground) {
  Write("tile.gif", Gif(8, 8, {2}));
  Write("spark.gif", Gif(10, 10, {0, 1}, true));
  Parse("<BODY BACKGROUND=tile.gif><IMG SRC=spark.gif>");
  doc.FetchBackgroundImage();
  LayOut();
  Draw();
  TImageObj* image = Only();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(At(image->PictureLeft, image->PictureTop), kRed);
  EXPECT_EQ(At(image->PictureLeft + 9, image->PictureTop + 9), kBlue) << "the page's tile behind it";
  doc.ClearContents();
  Parse("<IMG SRC=spark.gif>");
  doc.BackgroundColor = plat::clLime;
  LayOut();
  Draw();
  image = Only();
  EXPECT_EQ(At(image->PictureLeft + 9, image->PictureTop + 9), kGreen) << "the page colour behind it";
}

TEST_F(DocumentImagesTest, TheTickStepsOnlyAnimationsDrawnSinceTheLastDrawing) {
  ManualClock clock{500000};
  std::string html;
  for (int i = 0; i < 20; ++i) html += "<IMG SRC=anim.gif><BR>";
  Parse(html);
  LayOut();
  ASSERT_EQ(doc.AnimatedGifs.size(), 20u);
  for (TGIFImage* g : doc.AnimatedGifs) EXPECT_TRUE(g->Animating);
  // Only the first two lines are on screen.
  Clear();
  doc.Draw(surface.Canvas(), plat::Rect(0, 0, 800, 18), 600, 0, 0);
  int drawn = 0;
  for (TGIFImage* g : doc.AnimatedGifs) drawn += g->DrawnSinceTick ? 1 : 0;
  EXPECT_GE(drawn, 1);
  EXPECT_LT(drawn, 20);
  // Frames of 100 ms over 250 ms: two steps, of which the freshly loaded
  // picture spends one holding its first frame; the copies do not.
  for (int tick = 0; tick < 5; ++tick) {
    clock.Advance(50);
    doc.AnimationTick();
  }
  for (TGIFImage* g : doc.AnimatedGifs) EXPECT_EQ(g->CurrentFrame, !g->DrawnSinceTick ? 1 : g->IsCopy ? 3 : 2);
  // A layout starts every animation again.
  LayOut();
  for (TGIFImage* g : doc.AnimatedGifs) EXPECT_EQ(g->CurrentFrame, 1);
  doc.ClearContents();
  EXPECT_TRUE(doc.AnimatedGifs.empty());
  EXPECT_FALSE(doc.AnimationTimer->Enabled());
  EXPECT_EQ(CacheUsers(), 0);
}

// A white RLE8 picture of W x H: runs of 255 and a line end on each row.
gifw::Bytes WhiteRle(int w, int h) {
  gifw::Bytes row;
  for (int left = w; left > 0; left -= 255) row.insert(row.end(), {uint8_t(std::min(left, 255)), 1});
  row.insert(row.end(), {0, 0});
  gifw::Bytes codes;
  for (int y = 0; y < h; ++y) codes.insert(codes.end(), row.begin(), row.end());
  codes.insert(codes.end(), {0, 1});
  return damaged::RleBmp(8, w, h, codes);
}

TEST_F(DocumentImagesTest, APageHoldsItsPicturesWithinTheBudgetAndLyingOnesCostNothing) {
  if (!testmem::AllocationMeter::Available()) GTEST_SKIP() << "allocations are counted in sanitized builds only";
  // Three honest pictures of 61 MB each on the screen, of which two fit the
  // budget, and every lying shape.
  const int kSide = 4000;
  const int64_t kEach = int64_t(kSide) * kSide * 4;
  ASSERT_LT(2 * kEach, kDocumentPictureBudget);
  ASSERT_GT(3 * kEach, kDocumentPictureBudget);
  const std::vector<std::pair<std::string, gifw::Bytes>> files = {
      {"big1.bmp", WhiteRle(kSide, kSide)},
      {"big2.bmp", WhiteRle(kSide, kSide)},
      {"big3.bmp", WhiteRle(kSide, kSide)},
      {"rle8-early.bmp", damaged::RleEndingEarly(8)},
      {"rle4-early.bmp", damaged::RleEndingEarly(4)},
      {"rle8-moves.bmp", damaged::RleOfMoves(8)},
      {"rle4-moves.bmp", damaged::RleOfMoves(4)},
      {"cut.jpg", damaged::JpegClaimingMoreCutWithEndMarker(false)},
      {"cut-progressive.jpg", damaged::JpegClaimingMoreCutWithEndMarker(true)},
  };
  std::string html;
  for (const auto& [name, bytes] : files) {
    Write(name, bytes);
    html += "<img src=\"" + name + "\">";
  }
  testmem::AllocationMeter meter;
  Parse(html);
  LayOut();
  const std::vector<TImageObj*> images = Images();
  ASSERT_EQ(images.size(), files.size());
  for (size_t i = 0; i < images.size(); ++i)
    EXPECT_EQ(images[i]->Picture == ErrorImage, i >= 2) << files[i].first;
  // What the page holds, and at most one more picture on its way to the
  // screen (its codes' indexes, its own pixels and their copy for the screen).
  EXPECT_LE(meter.HeldBytes(), kDocumentPictureBudget + (8 << 20));
  EXPECT_LE(meter.PeakBytes(), kDocumentPictureBudget + 3 * int64_t(kSide) * kSide + (8 << 20));
}

}  // namespace
}  // namespace hv::test
