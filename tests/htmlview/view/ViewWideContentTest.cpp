// Content wider than the view and floats that crowd each other: every
// picture stays on the page, every line starts where it can be seen and the
// horizontal range reaches the end of the widest line. Screenshots to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ViewFixture.h"
#include "htmlview/document/text/Section.h"
#include "htmlview/images/DamagedPictures.h"
#include "platform/gfx/Png.h"

namespace hv::test {
namespace {

using WideContent = ViewTest;

std::vector<TSection*> TextSections(const TSectionList& doc) {
  std::vector<TSection*> sections;
  for (int i = 0; i < doc.Count(); ++i)
    if (auto* s = dynamic_cast<TSection*>(doc.Items(i))) sections.push_back(s);
  return sections;
}

TEST_F(WideContent, FloatsStayOnThePageAndEveryLineCanBeReached) {
  const std::string bmpA = [] {
    const auto b = damaged::Bmp8(160, 80, 0, damaged::Bytes(160 * 80, 60));
    return std::string(b.begin(), b.end());
  }();
  const std::string bmpB = [] {
    const auto b = damaged::Bmp8(232, 60, 0, damaged::Bytes(232 * 60, 180));
    return std::string(b.begin(), b.end());
  }();
  Write("a.bmp", bmpA);
  Write("b.bmp", bmpB);
  std::string words, joined;
  for (int i = 0; i < 50; ++i) words += "Wort ";
  for (int i = 0; i < 12; ++i) joined += (i ? "&nbsp;" : "") + std::string("Reihe");
  const std::string html = "<P><IMG SRC=a.bmp ALIGN=LEFT><IMG SRC=b.bmp ALIGN=LEFT>" + words +
                           "<P ALIGN=RIGHT>Rechts" + std::string(70, 'r') + "<P>" + joined + "<P>Ende";
  view->SetViewImages(true);
  view->LoadHtmlFile(Write("breit.htm", html));

  // The second float does not fit beside the first: it stands below it, on the page.
  const std::vector<TSection*> sections = TextSections(view->Document());
  TSection* flowing = nullptr;
  TSection* right = nullptr;
  for (TSection* s : sections) {
    if (s->Images.Count() > 0) flowing = s;
    if (s->Alignment == taRightAlign) right = s;
  }
  ASSERT_NE(flowing, nullptr);
  ASSERT_EQ(flowing->Images.Count(), 2);
  const TImageObj& a = *flowing->Images.Items(0);
  const TImageObj& b = *flowing->Images.Items(1);
  EXPECT_EQ(b.FloatTop, a.FloatTop + a.BoxHeight);
  EXPECT_EQ(a.FloatLeft, 0);
  EXPECT_EQ(b.FloatLeft, 0);

  // The right-aligned over-wide line starts at the left margin.
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->Lines.Items(0)->IndentX, 0);

  // The horizontal range reaches the end of every line.
  plat::TCanvas& canvas = form->Surface()->Canvas();
  int32_t widest = 0;
  for (TSection* s : sections)
    for (int i = 0; i < s->Lines.Count(); ++i) {
      const LineRec& l = *s->Lines.Items(i);
      widest = std::max(widest, l.IndentX + s->GetRunWidth(canvas, l.FirstChar, l.CharCount, true));
    }
  const int32_t panel = view->GetPaintPanel()->Width();
  ASSERT_GT(widest, panel);
  EXPECT_GE(view->DocWidth(), widest);
  EXPECT_TRUE(view->HScrollBar()->Visible());
  EXPECT_GE(view->HScrollBar()->Max(), widest + 2 * view->MarginWidth());

  const std::string dir = std::string(KELVARO_BINARY_DIR) + "/screenshots";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(plat::SavePng(Painted(), dir + "/wide-content-left.png"));
  view->HScrollBar()->SetPosition(view->HScrollBar()->Max() - panel);
  view->GetPaintPanel()->Invalidate();
  ASSERT_TRUE(plat::SavePng(Painted(), dir + "/wide-content-right.png"));
}

}  // namespace
}  // namespace hv::test
