// Inline pictures built from IMG tags: their sizes from the attributes and
// the picture, floats, the placeholder box with ALT text, the link frame,
// drawing and the hit tests.
#include <gtest/gtest.h>

#include <string>

#include "PictureDocument.h"
#include "htmlview/images/DamagedPictures.h"
#include "htmlview/document/text/ImageObj.h"
#include "htmlview/images/GifImage.h"
#include "platform/gfx/Png.h"

namespace hv::test {
namespace {

// Every test starts with pic.gif written: a 200 x 50 GIF of one red frame (colour index 0), whose
// 4:1 aspect is what the size cases below scale by.
class InlineImageTest : public PictureDocument {
 protected:
  void SetUp() override { Write("pic.gif", Gif(200, 50, {0})); }
};

// Each case is parsed on a cleared document and laid out at its own width, then the picture size,
// the box size and whether the size is settled are checked. For example, WIDTH=100 keeps the 4:1
// aspect, so the height is 100 * 50 / 200 = 25; the capped WIDTH of 32767 gives 32767 / 4 =
// 8191.75, expected as 8192.
TEST_F(InlineImageTest, SizesFollowTheAttributesAndThePicture) {
  struct Case {
    const char* tag;
    // Only the percent cases depend on this width.
    int32_t layoutWidth;
    int32_t width, height;  // of the picture
    int32_t boxWidth, boxHeight;
    // Expected false where a percent width was applied, and for a missing picture that lacks
    // either of its sizes; 150% stays true at the natural 200.
    bool fixed;
  } cases[] = {
      {"<IMG SRC=pic.gif>", 600, 200, 50, 200, 50, true},
      {"<IMG SRC=pic.gif WIDTH=100>", 600, 100, 25, 100, 25, true},
      {"<IMG SRC=pic.gif HEIGHT=25>", 600, 100, 25, 100, 25, true},
      {"<IMG SRC=pic.gif WIDTH=30 HEIGHT=40>", 600, 30, 40, 30, 40, true},
      {"<IMG SRC=pic.gif WIDTH=\"50%\">", 300, 150, 50, 150, 50, false},
      {"<IMG SRC=pic.gif WIDTH=\"50%\" HEIGHT=10>", 300, 150, 10, 150, 10, false},
      {"<IMG SRC=pic.gif WIDTH=\"150%\">", 300, 200, 50, 200, 50, true},
      {"<IMG SRC=pic.gif WIDTH=-5>", 600, 200, 50, 200, 50, true},
      {"<IMG SRC=pic.gif HEIGHT=0>", 600, 4, 1, 4, 1, true},
      {"<IMG SRC=pic.gif HEIGHT=-7>", 600, 4, 1, 4, 1, true},
      // Sizes from the page are capped before any product.
      {"<IMG SRC=pic.gif WIDTH=2147483647 HEIGHT=2147483647>", 600, 32767, 32767, 32767, 32767, true},
      {"<IMG SRC=pic.gif WIDTH=2147483647>", 600, 32767, 8192, 32767, 8192, true},
      // A frame inside links only, unless BORDER=0.
      {"<A HREF=x.htm><IMG SRC=pic.gif></A>", 600, 200, 50, 202, 52, true},
      {"<A HREF=x.htm><IMG SRC=pic.gif BORDER=0></A>", 600, 200, 50, 200, 50, true},
      {"<A HREF=x.htm><IMG SRC=pic.gif BORDER=-2147483648></A>", 600, 200, 50, 202, 52, true},
      {"<IMG SRC=pic.gif BORDER=5>", 600, 200, 50, 200, 50, true},
      // A missing picture: at least 24 x 24, unless both sizes are given.
      {"<IMG SRC=missing.gif>", 600, 24, 24, 24, 24, false},
      {"<IMG SRC=missing.gif WIDTH=10 HEIGHT=10>", 600, 10, 10, 10, 10, true},
      {"<IMG SRC=missing.gif WIDTH=100>", 600, 24, 24, 24, 24, false},
      {"<IMG>", 600, 24, 24, 24, 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Emptying the page between cases lets Only() see just this case's picture; it fails the case
    // when there is not exactly one.
    doc.ClearContents();
    Parse(c.tag);
    LayOut(c.layoutWidth);
    TImageObj* image = Only();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PictureWidth, c.width);
    EXPECT_EQ(image->PictureHeight, c.height);
    EXPECT_EQ(image->BoxWidth, c.boxWidth);
    EXPECT_EQ(image->BoxHeight, c.boxHeight);
    EXPECT_EQ(image->SizeFixed, c.fixed);
  }
}

// The percent is worked out again at each layout: 50% of 300 is 150 and of 500 is 250, so the
// second layout must not keep the first result.
TEST_F(InlineImageTest, PercentWidthsFollowEveryLayoutWidth) {
  Parse("<IMG SRC=pic.gif WIDTH=\"50%\">");
  LayOut(300);
  EXPECT_EQ(Only()->PictureWidth, 150);
  LayOut(500);
  EXPECT_EQ(Only()->PictureWidth, 250);
}

// Parsed without a layout, so these fields come from the tag alone. The expected values show a
// default side space of 5, HSPACE=-30 and the smallest int both giving 20, and ALIGN=center
// falling back to bottom. USEMAP loses a leading '#' and its surrounding spaces and is
// upper-cased, while a lone '#' stays as given.
TEST_F(InlineImageTest, AttributesReadAsThePageGivesThem) {
  struct Case {
    const char* tag;
    TImageAlign align;
    int32_t side;
    bool map, server;
    const char* mapRef;
    TTransparency transparency;
  } cases[] = {
      {"<IMG SRC=a>", iaBottom, 5, false, false, "", TTransparency::None},
      {"<IMG SRC=a ALIGN=top>", iaTop, 5, false, false, "", TTransparency::None},
      {"<IMG SRC=a ALIGN=AbsMiddle>", iaMiddle, 5, false, false, "", TTransparency::None},
      {"<IMG SRC=a ALIGN=middle>", iaMiddle, 5, false, false, "", TTransparency::None},
      {"<IMG SRC=a ALIGN=left HSPACE=7>", iaFloatLeft, 7, false, false, "", TTransparency::None},
      {"<IMG SRC=a ALIGN=RIGHT HSPACE=-30>", iaFloatRight, 20, false, false, "", TTransparency::None},
      {"<IMG SRC=a ALIGN=center HSPACE=-2147483648>", iaBottom, 20, false, false, "", TTransparency::None},
      {"<IMG SRC=a USEMAP=\"#Map1\" ISMAP>", iaBottom, 5, true, true, "MAP1", TTransparency::None},
      {"<IMG SRC=a USEMAP=\"#\">", iaBottom, 5, true, false, "#", TTransparency::None},
      {"<IMG SRC=a USEMAP=\" karte \" TRANSP>", iaBottom, 5, true, false, "KARTE", TTransparency::BottomLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    doc.ClearContents();
    Parse(c.tag);
    TImageObj* image = Only();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Alignment, c.align);
    EXPECT_EQ(image->SideSpace, c.side);
    EXPECT_EQ(image->HasMapRef, c.map);
    EXPECT_EQ(image->ServerMap, c.server);
    EXPECT_EQ(image->MapRef, c.mapRef);
    EXPECT_EQ(image->Transparency, c.transparency);
  }
}

// gross.bmp (twice), foto.jpg (twice, once with TRANSP) and ohne-ende.bmp all end early. After
// drawing they must all show ErrorImage with its mask, and none may enter ImageCache. Only
// ganz.bmp, the complete 4-pixel-wide picture, is decoded, so the cache holds exactly one entry.
TEST_F(InlineImageTest, PicturesWhoseDataEndsEarlyShowTheErrorPictureAndStayOutOfTheCache) {
  Write("gross.bmp", damaged::HugeShortBmp());
  Write("foto.jpg", damaged::JpegCutAfterScanHeader(6400, 6400));
  Write("ohne-ende.bmp", damaged::Bmp8(4, 2, 1, {4, 1, 0, 0, 4, 2}));
  Write("ganz.bmp", damaged::Bmp8(4, 2, 1, {4, 1, 0, 0, 4, 2, 0, 1}));
  Parse("<IMG SRC=gross.bmp><IMG SRC=gross.bmp><IMG SRC=foto.jpg><IMG SRC=foto.jpg TRANSP>"
        "<IMG SRC=ohne-ende.bmp><IMG SRC=ganz.bmp>");
  LayOut();
  Draw();
  const std::vector<TImageObj*> images = Images();
  ASSERT_EQ(images.size(), 6u);
  // Covers every image but the last, which is ganz.bmp.
  for (size_t i = 0; i + 1 < images.size(); ++i) {
    EXPECT_EQ(images[i]->Picture, ErrorImage) << i;
    EXPECT_EQ(images[i]->PictureMask, ErrorImageMask) << i;
  }
  EXPECT_NE(images.back()->Picture, ErrorImage);
  EXPECT_EQ(images.back()->PictureWidth, 4);
  // Only the whole picture is cached.
  EXPECT_EQ(ImageCache->Count(), 1);
  EXPECT_NE(Entry("ganz.bmp"), nullptr);
}

// A 0 x 0 picture, still or of two frames, counts as broken even with WIDTH=50: it gets the error
// picture and a width of at least 24, nothing is cached and no animation is registered.
TEST_F(InlineImageTest, PicturesWithoutPixelsAreBroken) {
  // A logical screen of 0 x 0 with a frame of 0 x 0, still and animated.
  Write("empty.gif", Gif(0, 0, {0}));
  Write("empty2.gif", Gif(0, 0, {0, 1}));
  Parse("<IMG SRC=empty.gif><IMG SRC=empty2.gif WIDTH=50>");
  LayOut();
  Draw();
  for (TImageObj* image : Images()) {
    EXPECT_EQ(image->Picture, ErrorImage);
    EXPECT_GE(image->PictureWidth, 24);
  }
  EXPECT_EQ(ImageCache->Count(), 0);
  EXPECT_TRUE(doc.AnimatedGifs.empty());
}

// Hit works from PictureLeft and PictureTop as the last Draw set them, so it is checked only after
// drawing. A hit reports the offset inside the picture, and GetImageAt must agree with Hit on
// every hit.
TEST_F(InlineImageTest, HitTestsCoverThePictureAsLastDrawn) {
  Parse("<IMG SRC=pic.gif><BR><A HREF=x.htm><IMG SRC=pic.gif></A>");
  LayOut();
  Draw();
  std::vector<TImageObj*> images = Images();
  ASSERT_EQ(images.size(), 2u);
  const TImageObj& plain = *images[0];
  const TImageObj& framed = *images[1];
  ASSERT_TRUE(framed.Framed);
  // The framed picture sits one pixel inside its box.
  EXPECT_EQ(At(framed.PictureLeft - 1, framed.PictureTop - 1), 0x0000FFu) << "the link colour";
  EXPECT_EQ(At(framed.PictureLeft, framed.PictureTop), kRed);
  struct Case {
    const TImageObj* image;
    int32_t dx, dy;
    bool hit;
  } cases[] = {
      {&plain, 0, 0, true},      {&plain, 199, 49, true},   {&plain, 200, 0, false},
      {&plain, 0, 50, false},    {&plain, -1, 0, false},    {&plain, 0, -1, false},
      {&framed, 0, 0, true},     {&framed, 199, 49, true},  {&framed, 200, 10, false},
      {&framed, 10, 200, false},
  };
  // For the framed picture, dx = 200 falls on the right side of its one-pixel frame, and that
  // frame is not part of the hit area.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    const int32_t x = c.image->PictureLeft + c.dx, y = c.image->PictureTop + c.dy;
    // Starting at -1 means a hit that left the outputs unset fails the offset checks.
    int32_t ix = -1, iy = -1;
    EXPECT_EQ(c.image->Hit(x, y, ix, iy), c.hit);
    TImageObj* found = nullptr;
    int32_t fx = -1, fy = -1;
    const bool any = doc.GetImageAt(x, y, found, fx, fy);
    if (c.hit) {
      EXPECT_EQ(ix, c.dx);
      EXPECT_EQ(iy, c.dy);
      EXPECT_TRUE(any);
      EXPECT_EQ(found, c.image);
      EXPECT_EQ(fx, c.dx);
      EXPECT_EQ(fy, c.dy);
    } else {
      // On a miss only this image is ruled out; GetImageAt may still find another picture at that
      // point, or none.
      EXPECT_NE(found, c.image);
    }
  }
}

// The right float must end flush at 600 even with HSPACE=8. The left float is 20 wide (height 20 *
// 50 / 200 = 5) and starts at x = 0. Red at x = 595 and x = 5 shows that both were drawn where
// they were placed.
TEST_F(InlineImageTest, FloatsStandAtTheirSideWithTheirSpace) {
  Parse("<IMG SRC=pic.gif ALIGN=RIGHT HSPACE=8>Text beside the picture<IMG SRC=pic.gif ALIGN=LEFT WIDTH=20>");
  LayOut(600);
  Draw(600);
  std::vector<TImageObj*> images = Images();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_TRUE(images[0]->Floats());
  EXPECT_EQ(images[0]->PictureLeft + images[0]->PictureWidth, 600) << "flush with the right edge";
  EXPECT_EQ(images[0]->SideSpace, 8);
  EXPECT_EQ(images[1]->PictureLeft, 0);
  EXPECT_EQ(At(595, images[0]->PictureTop + 2), kRed);
  EXPECT_EQ(At(5, images[1]->PictureTop + 2), kRed);
}

// The ALT box is measured in its own label font, whatever text came before it.
TEST_F(InlineImageTest, AnAltBoxIsAsWideAfterBoldOrItalicTextAsAfterPlainText) {
  const std::string image = "<IMG SRC=missing.gif ALT=\"Eine recht lange Beschreibung\">";
  // The same missing picture with its ALT text follows plain, bold and bold-italic text, so any
  // font carried over from the text before it would change the widths.
  Parse("eben" + image + "<P><B>fett</B>" + image + "<P><I><B>schief</B></I>" + image);
  LayOut();
  std::vector<TImageObj*> images = Images();
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[1]->PictureWidth, images[0]->PictureWidth);
  EXPECT_EQ(images[2]->PictureWidth, images[0]->PictureWidth);
  // Nor does the font a drawing left on the canvas widen it at the next layout.
  const int32_t plain = images[0]->PictureWidth;
  Draw();
  // Leaves a bold, italic, underlined font on the canvas the layout measures with, so the next
  // layout would come out wider if it took the canvas font as it found it.
  surface.Canvas().Font().SetStyle(plat::fsBold | plat::fsItalic | plat::fsUnderline);
  LayOut();
  for (const TImageObj* image : images) EXPECT_EQ(image->PictureWidth, plain);
}

TEST_F(InlineImageTest, BrokenAndPendingPicturesShowTheirStandInsWithAltText) {
  int requests = 0;
  // Counts every request and returns DeferredImageStream for later.gif, which makes that picture
  // pending, and null for any other name, which leaves the picture broken.
  doc.OnImageRequest = [&](plat::TObject*, const std::string& src, plat::TMemoryStream*& stream) {
    ++requests;
    stream = src == "later.gif" ? DeferredImageStream : nullptr;
  };
  Parse("<IMG SRC=missing.gif ALT=\"Karte\"> <IMG SRC=later.gif> <IMG SRC=later.gif>"
        "<A HREF=x.htm><IMG SRC=missing.gif ALT=\"Link\"></A>");
  LayOut();
  Draw();
  std::vector<TImageObj*> images = Images();
  ASSERT_EQ(images.size(), 4u);
  const TImageObj& broken = *images[0];
  EXPECT_EQ(broken.Picture, ErrorImage);
  EXPECT_EQ(broken.PictureMask, ErrorImageMask);
  // The 8-point Arial is set on the canvas only to measure "Karte"; the box must hold that width
  // plus 26 pixels.
  surface.Canvas().Font().SetName("Arial");
  surface.Canvas().Font().SetSize(8);
  EXPECT_GE(broken.PictureWidth, surface.Canvas().TextWidth("Karte") + 26);
  EXPECT_GE(broken.PictureHeight, 24);
  // The error picture 4 pixels inside the box, the ALT text from 24 on, a sunken border.
  EXPECT_EQ(broken.PictureLeft, 4);
  bool textDrawn = false;
  // Any pixel that is not white from x = 24 on, within the first 20 rows of the box, counts as
  // drawn ALT text.
  for (int y = broken.PictureTop; y < broken.PictureTop + 20; ++y)
    for (int x = 24; x < broken.PictureWidth - 2; ++x) textDrawn = textDrawn || At(x, y) != kWhite;
  EXPECT_TRUE(textDrawn);
  EXPECT_NE(At(0, broken.PictureTop - 4), kWhite) << "the border's top left";

  // Pending pictures are asked for once and recorded once.
  EXPECT_EQ(images[1]->Picture, PendingImage);
  EXPECT_EQ(images[2]->Picture, PendingImage);
  EXPECT_EQ(requests, 3) << "missing.gif twice, later.gif once";
  EXPECT_EQ(doc.PendingImages.Count(), 1);

  // The drawn page is also saved as a PNG in a screenshots folder under the build directory, and
  // the save must succeed.
  const fs::path dir = fs::path(KELVARO_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  EXPECT_TRUE(plat::SavePng(surface, (dir / "inline-stand-ins.png").string()));
}

// After a first layout has settled the size at 200 x 50, turning images off keeps that size and
// draws the pending picture in the box instead, so no red may show.
TEST_F(InlineImageTest, ImagesOffDrawThePendingPictureInTheRealBox) {
  Parse("<IMG SRC=pic.gif>");
  LayOut();
  EXPECT_EQ(Only()->PictureWidth, 200);
  doc.ShowImages = false;
  LayOut();
  Draw();
  EXPECT_EQ(Only()->PictureWidth, 200) << "the size stays settled";
  EXPECT_NE(At(Only()->PictureLeft + 1, Only()->PictureTop + 1), kRed);
}

// With images off, the first layout fetches nothing: Picture stays null and the cache stays empty.
// Once images are on again, the next layout loads pic.gif and its red shows.
TEST_F(InlineImageTest, LaterLayoutsFetchPicturesOnceImagesAreSwitchedOn) {
  doc.ShowImages = false;
  Parse("<IMG SRC=pic.gif>");
  LayOut();
  EXPECT_EQ(Only()->Picture, nullptr);
  EXPECT_EQ(ImageCache->Count(), 0);
  doc.ShowImages = true;
  LayOut();
  Draw();
  ASSERT_NE(Only()->Picture, nullptr);
  EXPECT_EQ(At(Only()->PictureLeft + 1, Only()->PictureTop + 1), kRed);
}

TEST_F(InlineImageTest, PageWithFramedBrokenAndTransparentPictures) {
  // dot.gif is blue with its bottom-right pixel at the transparent index 3. Drawn at 80 x 60, that
  // corner must show what lies beneath rather than the picture.
  Write("dot.gif", Gif(40, 30, {2}, true));
  // Two frames, green then blue, so this picture stays a TGIFImage, is registered once in
  // AnimatedGifs and first shows green.
  Write("anim.gif", Gif(30, 30, {1, 2}));
  Parse("<BODY BGCOLOR=#FFFF00><P>Bilder: <A HREF=x.htm><IMG SRC=pic.gif WIDTH=100></A> "
        "<IMG SRC=dot.gif WIDTH=80 HEIGHT=60> <IMG SRC=weg.bmp ALT=\"Kein Bild\"> "
        "<IMG SRC=anim.gif ALIGN=middle></P>");
  LayOut();
  Draw();
  std::vector<TImageObj*> images = Images();
  ASSERT_EQ(images.size(), 4u);
  const TImageObj& dot = *images[1];
  EXPECT_EQ(dot.Transparency, TTransparency::Gif89);
  EXPECT_EQ(At(dot.PictureLeft + 1, dot.PictureTop + 1), kBlue);
  // The transparent bottom-right corner shows what was drawn before.
  EXPECT_EQ(At(dot.PictureLeft + 79, dot.PictureTop + 59), kWhite);
  EXPECT_NE(dynamic_cast<TGIFImage*>(images[3]->Picture), nullptr);
  ASSERT_EQ(doc.AnimatedGifs.size(), 1u);
  EXPECT_EQ(At(images[3]->PictureLeft + 5, images[3]->PictureTop + 5), kGreen);
  const fs::path dir = fs::path(KELVARO_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  EXPECT_TRUE(plat::SavePng(surface, (dir / "inline-pictures.png").string()));
}

}  // namespace
}  // namespace hv::test
