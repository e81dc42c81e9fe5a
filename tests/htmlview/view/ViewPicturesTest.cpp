// The medium's help document in a view with its pictures: every picture
// found and shown, the animation running, and screenshots to look at.
#include <gtest/gtest.h>

#include <string>

#include "ViewFixture.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/GifTestWriter.h"
#include "htmlview/images/SharedImages.h"
#include "platform/gfx/Png.h"

namespace hv::test {
namespace {

class ViewPictures : public ViewTest {};

std::vector<TImageObj*> ImagesOf(const TSectionList& doc) {
  std::vector<TImageObj*> images;
  for (int i = 0; i < doc.Count(); ++i)
    if (auto* s = dynamic_cast<TSection*>(doc.Items(i)))
      for (int k = 0; k < s->Images.Count(); ++k) images.push_back(s->Images.Items(k));
  return images;
}

TEST_F(ViewPictures, TheHelpDocumentShowsItsPictures) {
  form->SetBounds(0, 0, 800, 600);
  view->SetBounds(0, 0, 800, 600);
  view->SetViewImages(true);
  const std::string help = plat::WindowsPath(std::string(KELVARO_SOURCE_DIR) + "/medium/help/Hilfe.htm").path;
  view->LoadHtmlFile(help);
  std::vector<TImageObj*> images = ImagesOf(view->Document());
  ASSERT_GE(images.size(), 4u);
  for (TImageObj* image : images) {
    SCOPED_TRACE(image->SourceName);
    EXPECT_NE(image->Picture, nullptr);
    EXPECT_NE(image->Picture, ErrorImage);
    EXPECT_NE(image->Picture, PendingImage);
  }
  ASSERT_FALSE(view->Document().AnimatedGifs.empty()) << "the title picture is animated";
  EXPECT_TRUE(view->Document().AnimationTimer->Enabled());

  const std::string dir = std::string(KELVARO_BINARY_DIR) + "/screenshots";
  std::filesystem::create_directories(dir);
  plat::TBitmap& top = Painted();
  // The title picture stands centred at the top, drawn in its 100 x 56.
  const TImageObj& title = *images.front();
  EXPECT_EQ(title.PictureWidth, 100);
  EXPECT_EQ(title.PictureHeight, 56);
  EXPECT_TRUE(dynamic_cast<TGIFImage*>(title.Picture)->DrawnSinceTick);
  const plat::TColor paper = view->GetPaintPanel()->Color();
  int ink = 0;
  for (int y = 0; y < 56; ++y)
    for (int x = 0; x < 100; ++x)
      ink += (top.Canvas().Pixels(1 + title.PictureLeft + x, 1 + title.PictureTop + y) & 0xFFFFFF) !=
                     (plat::ColorToRGB(paper) & 0xFFFFFF)
                 ? 1
                 : 0;
  EXPECT_GT(ink, 1000);
  ASSERT_TRUE(plat::SavePng(top, dir + "/help-pictures-top.png"));

  // Further down: the landscape beside its text and the map.
  for (TImageObj* image : images)
    if (image->SourceName.find("landschaft") != std::string::npos) {
      view->SetVScrollPosition(std::max(0, image->FloatTop - 40));
      ASSERT_TRUE(plat::SavePng(Painted(), dir + "/help-pictures-landscape.png"));
    }
  for (TImageObj* image : images)
    if (image->SourceName.find("karte") != std::string::npos) {
      view->SetVScrollPosition(std::max(0, image->PictureTop - 200));
      ASSERT_TRUE(plat::SavePng(Painted(), dir + "/help-pictures-map.png"));
    }
}

TEST_F(ViewPictures, ATransparentBackgroundShowsThePageColourThroughItsHoles) {
  // An 8 x 8 tile: the left half red, the right half transparent.
  gifw::Bytes table = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF};
  gifw::Builder gif(8, 8, 2, table);
  gif.TableBitsHint = 2;
  gifw::Frame f;
  f.Width = 8;
  f.Height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) f.Pixels.push_back(x < 4 ? 0 : 3);
  f.Control = true;
  f.Transparent = true;
  f.TransparentIndex = 3;
  gif.Image(f);
  const gifw::Bytes bytes = gif.Finish();
  Write("loch.gif", std::string(bytes.begin(), bytes.end()));
  view->SetViewImages(true);
  view->LoadHtmlFile(Write("seite.htm", "<BODY BGCOLOR=\"#00FF00\" BACKGROUND=\"loch.gif\">"));
  ASSERT_NE(view->Document().BackgroundBitmap, nullptr);

  auto expectTiles = [&](uint32_t hole) {
    plat::TBitmap& shown = Painted();
    for (int y : {40, 45, 200})
      for (int x : {40, 43, 44, 47, 300}) {
        // The panel starts one pixel in; the tiles from the document's origin.
        const int tx = (x - 1) % 8;
        const uint32_t want = tx < 4 ? 0xFF0000u : hole;
        EXPECT_EQ(shown.GetSurface()->PixelRGB(x, y) & 0xFFFFFF, want) << x << "," << y;
      }
  };
  expectTiles(0x00FF00);
  // A new page colour shows through the same holes.
  view->Document().SetBackgroundColor(plat::TColor(0xFF0000) | plat::clPaletteRelative);  // blue
  view->GetPaintPanel()->Invalidate();
  expectTiles(0x0000FF);
}

}  // namespace
}  // namespace hv::test
