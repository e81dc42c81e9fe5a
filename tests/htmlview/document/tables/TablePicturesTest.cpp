// Tables built by the parser that hold pictures: a caption with a floating
// picture puts the body in one place for layout, drawing and hit tests, and
// a picture with a percentage width takes its share of a cell that the
// picture's own width sized.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "htmlview/document/PictureDocument.h"
#include "htmlview/document/UrlTarget.h"
#include "htmlview/document/tables/Table.h"
#include "htmlview/document/text/ImageObj.h"

namespace hv::test {
namespace {

class TablePictures : public PictureDocument {
 protected:
  void SetUp() override { Write("pic.gif", Gif(200, 80, {0})); }

  ThtmlTable* Table() {
    for (int i = 0; i < doc.Count(); ++i)
      if (auto* t = dynamic_cast<ThtmlTable*>(doc.Items(i))) return t;
    return nullptr;
  }
  static TSection* FirstCellText(ThtmlTable& T) {
    return T.RowCount() > 0 && T.Row(0).Count() > 0 ? dynamic_cast<TSection*>(T.Row(0).Items(0)->Cell->Items(0))
                                                     : nullptr;
  }
};

TEST_F(TablePictures, TheBodyStandsBelowACaptionsFloatWhereverItIsLookedAt) {
  struct {
    const char* Name;
    const char* Html;
  } cases[] = {
      {"a floating picture taller than the caption's text",
       "<TABLE BORDER=0><CAPTION><IMG SRC=pic.gif WIDTH=40 HEIGHT=80 ALIGN=left>Titel</CAPTION>"
       "<TR><TD><A HREF=\"ziel.htm\">Verweis</A></TD></TR></TABLE>"},
      {"a right picture",
       "<TABLE BORDER=0><CAPTION><IMG SRC=pic.gif WIDTH=40 HEIGHT=60 ALIGN=right>Titel</CAPTION>"
       "<TR><TD><A HREF=\"ziel.htm\">Verweis</A></TD></TR></TABLE>"},
      {"a caption without floats",
       "<TABLE BORDER=0><CAPTION>Titel</CAPTION><TR><TD><A HREF=\"ziel.htm\">Verweis</A></TD></TR></TABLE>"},
      {"a caption below the body",
       "<TABLE BORDER=0><CAPTION ALIGN=bottom><IMG SRC=pic.gif WIDTH=40 HEIGHT=80 ALIGN=left>Titel</CAPTION>"
       "<TR><TD><A HREF=\"ziel.htm\">Verweis</A></TD></TR></TABLE>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    doc.ClearContents();
    Parse(c.Html);
    LayOut(600);
    Draw(600);
    ThtmlTable* table = Table();
    ASSERT_NE(table, nullptr);
    TSection* text = FirstCellText(*table);
    ASSERT_NE(text, nullptr);
    ASSERT_GT(text->Lines.Count(), 0);
    const LineRec& line = *text->Lines.Items(0);
    const int32_t width = text->GetRunWidth(surface.Canvas(), line.FirstChar, line.CharCount, true);
    const int32_t top = text->TopY + line.LineTop, bottom = top + line.BandHeight();
    // The link's words are drawn in the band layout gave them, below the
    // caption's picture ...
    int ink = 0;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = line.DrawnX; x < line.DrawnX + width; ++x) ink += At(x, y) != kWhite;
    EXPECT_GT(ink, 20) << "band " << top << ".." << bottom;
    // ... and a click where they are drawn follows the link.
    std::unique_ptr<TUrlTarget> link;
    TFormControlObj* control = nullptr;
    ASSERT_TRUE(doc.GetLinkAt(surface.Canvas(), line.DrawnX + width / 2, (top + bottom) / 2, link, control));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->LinkUrl, "ziel.htm");
  }
}

TEST_F(TablePictures, APercentageWidthTakesItsShareOfTheCellThePictureSized) {
  // The picture is 200 wide; the cells keep no padding or spacing.
  struct {
    const char* Name;
    const char* Html;
    int32_t PictureWidth;
  } cases[] = {
      {"half", "<TABLE CELLPADDING=0 CELLSPACING=0><TR><TD><IMG SRC=pic.gif WIDTH=\"50%\"></TD></TR></TABLE>", 100},
      {"all", "<TABLE CELLPADDING=0 CELLSPACING=0><TR><TD><IMG SRC=pic.gif WIDTH=\"100%\"></TD></TR></TABLE>", 200},
      {"a floating one",
       "<TABLE CELLPADDING=0 CELLSPACING=0><TR><TD><IMG SRC=pic.gif WIDTH=\"50%\" HSPACE=0 ALIGN=left></TD></TR>"
       "</TABLE>",
       100},
      {"a cell of a given width", "<TABLE CELLPADDING=0 CELLSPACING=0><TR><TD WIDTH=300><IMG SRC=pic.gif WIDTH=\"50%\">"
       "</TD></TR></TABLE>", 150},
      {"outside tables, a share of the flow", "<IMG SRC=pic.gif WIDTH=\"50%\">", 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    doc.ClearContents();
    Parse(c.Html);
    LayOut(600);
    std::vector<TImageObj*> images;
    for (int i = 0; i < doc.Count(); ++i) {
      TSection* s = dynamic_cast<TSection*>(doc.Items(i));
      if (auto* t = dynamic_cast<ThtmlTable*>(doc.Items(i))) s = FirstCellText(*t);
      if (s)
        for (int k = 0; k < s->Images.Count(); ++k) images.push_back(s->Images.Items(k));
    }
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->PictureWidth, c.PictureWidth);
  }
}

}  // namespace
}  // namespace hv::test
