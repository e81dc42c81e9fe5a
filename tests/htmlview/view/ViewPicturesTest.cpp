// The medium's help document in a view with its pictures: every picture
// found and shown, the animation running, and screenshots to look at.
#include <gtest/gtest.h>

#include <string>

#include "ViewFixture.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/images/GifImage.h"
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

}  // namespace
}  // namespace hv::test
