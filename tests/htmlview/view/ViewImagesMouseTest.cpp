// Pictures under the mouse and what a right click reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MouseFixture.h"
#include "htmlview/images/GifTestWriter.h"

namespace hv::test {
namespace {

class PicturesUnderTheMouse : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    gifw::Frame frame;
    frame.Width = 40;
    frame.Height = 30;
    frame.Pixels.assign(40 * 30, 1);
    const gifw::Bytes gif = gifw::Builder(40, 30, 1, {0, 0, 0, 0, 128, 0}).Image(frame).Finish();
    Write("bild.gif", std::string(gif.begin(), gif.end()));
    Load("<P><A HREF=\"gross.htm\" TARGET=\"neu\"><IMG SRC=\"bild.gif\" WIDTH=40 HEIGHT=30></A> Text davor "
         "<A HREF=\"wort.htm\">Wortverweis</A><P><IMG SRC=\"bild.gif\" WIDTH=40 HEIGHT=30> frei");
    view->OnRightClick = [this](plat::TObject* sender, TRightClickParameters& p) {
      EXPECT_EQ(sender, view);
      rightClicks.push_back(p);
    };
  }
  // A point inside the picture of the character at Index: its band's top
  // left is the picture's top left, the picture being the line's tallest.
  plat::TPoint InPicture(int32_t index, int dx, int dy) {
    plat::TPoint p = At(index);
    return plat::Point(p.x - 1 + dx, p.y - 4 + dy);
  }
  int32_t FirstPicture() { return IndexOf("\x04"); }
  int32_t SecondPicture() { return view->Document().FindText(FirstPicture() + 1, "\x04", true); }
  std::vector<TRightClickParameters> rightClicks;
};

TEST_F(PicturesUnderTheMouse, ARightClickReportsTheLinkAndThePicture) {
  Click(InPicture(FirstPicture(), 10, 12), plat::mbRight);
  Click(InPicture(FirstPicture(), 15, 20), plat::mbRight);
  Click(At("Wortverweis"), plat::mbRight);
  Click(At("Text"), plat::mbRight);
  Click(InPicture(SecondPicture(), 10, 12), plat::mbRight);
  ASSERT_EQ(rightClicks.size(), 5u);
  EXPECT_EQ(rightClicks[0].LinkUrl, "gross.htm");
  EXPECT_EQ(rightClicks[0].LinkTarget, "neu");
  ASSERT_NE(rightClicks[0].ImageObject, nullptr);
  // The point is the one inside the picture.
  EXPECT_EQ(rightClicks[1].ImageObject, rightClicks[0].ImageObject);
  EXPECT_EQ(rightClicks[1].ImageX - rightClicks[0].ImageX, 5);
  EXPECT_EQ(rightClicks[1].ImageY - rightClicks[0].ImageY, 8);
  EXPECT_GE(rightClicks[0].ImageX, 0);
  EXPECT_LT(rightClicks[1].ImageY, 30);
  EXPECT_EQ(rightClicks[2].LinkUrl, "wort.htm");
  EXPECT_EQ(rightClicks[2].ImageObject, nullptr);
  EXPECT_EQ(rightClicks[3].LinkUrl, "");
  EXPECT_EQ(rightClicks[3].ImageObject, nullptr);
  EXPECT_EQ(rightClicks[4].LinkUrl, "");
  EXPECT_NE(rightClicks[4].ImageObject, nullptr);
  EXPECT_NE(rightClicks[4].ImageObject, rightClicks[0].ImageObject);
  // A right click follows nothing.
  EXPECT_EQ(view->LoadedFileName(), "D:\\seite.htm");
}

TEST_F(PicturesUnderTheMouse, ImageEventsGetThePointInsideThePicture) {
  struct Seen {
    plat::TObject* image;
    int32_t x, y;
  };
  std::vector<Seen> over, clicked;
  view->OnImageOver = [&](plat::TObject*, plat::TObject* image, plat::TShiftState, int32_t x, int32_t y) {
    over.push_back({image, x, y});
  };
  view->OnImageClick = [&](plat::TObject*, plat::TObject* image, plat::TMouseButton, plat::TShiftState, int32_t x,
                           int32_t y) { clicked.push_back({image, x, y}); };
  Move(InPicture(SecondPicture(), 10, 12));
  EXPECT_EQ(Panel()->Cursor(), plat::crArrow);
  Move(InPicture(SecondPicture(), 13, 12));
  Click(InPicture(SecondPicture(), 13, 12));
  ASSERT_GE(over.size(), 2u);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_NE(over[0].image, nullptr);
  EXPECT_EQ(over[1].x - over[0].x, 3);
  EXPECT_EQ(clicked[0].x, over[1].x);
  EXPECT_EQ(clicked[0].y, over[1].y);
  // Over a picture that is a link the hand shows, and no image event.
  over.clear();
  Move(InPicture(FirstPicture(), 10, 12));
  EXPECT_EQ(Panel()->Cursor(), crViewerLink);
  EXPECT_TRUE(over.empty());
}

// A word beside a picture taller than the text: the line keeps room above
// the letters, and the word is still found.
TEST_F(PicturesUnderTheMouse, ADoubleClickSelectsAWordBesideATallPicture) {
  DoubleClick(At("frei", 1));
  EXPECT_EQ(SelStart(), IndexOf("frei"));
  EXPECT_EQ(SelEnd(), IndexOf("frei") + 4);
}

}  // namespace
}  // namespace hv::test
