#include "controls/Pathlab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormFixture.h"

namespace ctl {
namespace {

class PathLabelTest : public test::FormTest {
 protected:
  int WidthOf(TPathLabel& label, const std::string& s) {
    plat::TBitmap scratch;
    scratch.Canvas().Font().Assign(label.Font());
    return scratch.Canvas().TextWidth(s);
  }
};

const std::string kTarget = "C:\\Programme\\Spiele\\Kelvaro_4762";

TEST_F(PathLabelTest, TakesTheFormsTextHeightAndKeepsItsSize) {
  auto* label = new TPathLabel(form);
  label->SetParent(form);
  plat::TBitmap scratch;
  scratch.Canvas().Font().Assign(form->Font());
  EXPECT_EQ(label->Height(), scratch.Canvas().TextHeight("Aj|"));
  EXPECT_FALSE(label->AutoSize());
  label->SetWidth(40);
  label->SetCaption(kTarget);
  EXPECT_EQ(label->Width(), 40);
}

TEST_F(PathLabelTest, ShowsAShortenedPathAndKeepsTheFullOne) {
  auto* label = new TPathLabel(form);
  label->SetParent(form);
  struct Case {
    std::string fits;  // the widest text that should fit exactly
    std::string shown;
  };
  const Case cases[] = {
      {kTarget, kTarget},
      {"C:\\...\\Spiele\\Kelvaro_4762", "C:\\...\\Spiele\\Kelvaro_4762"},
      {"C:\\...\\Kelvaro_4762", "C:\\...\\Kelvaro_4762"},
      {"C:", "C:\\...\\Kelvaro_4762"},  // still too wide: shown all the same
  };
  for (const Case& c : cases) {
    label->SetWidth(WidthOf(*label, c.fits));
    label->SetCaption(kTarget);
    EXPECT_EQ(label->DisplayText(), c.shown) << c.fits;
    EXPECT_EQ(label->Caption(), kTarget);
  }
}

// The label measures with the font it has now: after its font or its size
// changed, the path is shortened for the new widths.
TEST_F(PathLabelTest, ShortensWithTheFontItHasNow) {
  auto* label = new TPathLabel(form);
  label->SetParent(form);
  const std::string fits = "C:\\...\\Spiele\\Kelvaro_4762";
  for (int pixels : {11, 20, 11, 8}) {
    label->Font()->SetHeight(-pixels);
    label->SetWidth(WidthOf(*label, fits));
    label->SetCaption(kTarget);
    EXPECT_EQ(label->DisplayText(), fits) << pixels;
    label->Font()->SetName(pixels == 20 ? "Courier New" : "MS Sans Serif");
  }
}

TEST_F(PathLabelTest, EmptyPathShowsNothing) {
  auto* label = new TPathLabel(form);
  label->SetParent(form);
  label->SetWidth(0);
  label->SetCaption("");
  EXPECT_EQ(label->DisplayText(), "");
  EXPECT_EQ(label->Caption(), "");
  label->SetCaption("\\");  // the hidden shortcut labels hold "\" when a folder is missing
  EXPECT_EQ(label->Caption(), "\\");
}

TEST_F(PathLabelTest, DrawsTheShortenedText) {
  // The pixels of the label's place, drawn with one label or the other shown there.
  auto look = [&]() {
    std::vector<plat::TColor> px;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x) px.push_back(At(x, y));
    return px;
  };
  auto* label = new TPathLabel(form);
  label->SetParent(form);
  label->SetBounds(0, 0, 60, 20);
  label->SetCaption(kTarget);
  ASSERT_NE(label->DisplayText(), kTarget);
  form->Invalidate();
  const std::vector<plat::TColor> drawn = look();
  label->Hide();
  auto* plain = new plat::TLabel(form);
  plain->SetParent(form);
  plain->SetAutoSize(false);
  plain->SetBounds(0, 0, 60, 20);
  plain->SetFont(label->Font());
  plain->SetCaption(label->DisplayText());
  form->Invalidate();
  EXPECT_TRUE(drawn == look()) << "the label draws its shortened text, as a label of that text does";
  plain->SetCaption(kTarget);
  form->Invalidate();
  EXPECT_FALSE(drawn == look()) << "the full path would look otherwise";
}

TEST_F(PathLabelTest, ItsCaptionIsTheFullPathAlsoAsALabel) {
  auto* label = new TPathLabel(form);
  label->SetParent(form);
  label->SetBounds(0, 0, 60, 20);
  label->SetCaption(kTarget);
  const plat::TLabel* asLabel = label;
  EXPECT_EQ(asLabel->Caption(), kTarget);
  EXPECT_EQ(asLabel->Text(), kTarget);
  // The same path again after a resize is shortened for the new width.
  const std::string narrow = label->DisplayText();
  label->SetWidth(WidthOf(*label, kTarget));
  label->SetCaption(kTarget);
  EXPECT_EQ(label->DisplayText(), kTarget);
  EXPECT_NE(narrow, kTarget);
}

}  // namespace
}  // namespace ctl
