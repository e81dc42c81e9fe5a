// The controls themselves: sizes from the font and the page's numbers
// (clamped), what a reset restores, radio groups, and the section's lookups.
#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "htmlview/document/text/Section.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

namespace hv::test {
namespace {

// The fixture measures with the shared surface canvas, and each call replaces that canvas's font.
class FormControls : public FormsTest {
 protected:
  // Width and height of "A" in a control's font.
  plat::TSize Glyph(const plat::TFont* Font) {
    plat::TCanvas& canvas = surface.Canvas();
    canvas.Font().Assign(Font);
    return canvas.TextExtent("A");
  }
};

// The first number of SIZE counts as characters. Empty, zero, negative, non-numeric and
// overflowing values give 20, "-3,1" gives 1, and INT_MAX is clamped to 500.
TEST_F(FormControls, TextFieldsAreAsWideAsTheirCharacters) {
  struct {
    const char* Size;
    int32_t Chars;
  } cases[] = {{"", 20}, {" size=0", 20}, {" size=7", 7}, {" size=\"40,1\"", 40}, {" size=\"12 3\"", 12},
               {" size=\"x,1\"", 20}, {" size=\",5\"", 20}, {" size=-3", 20}, {" size=\"-3,1\"", 1},
               {" size=2147483647", 500}, {" size=\"99999999999,1\"", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    Parse(std::string("<input name=e") + c.Size + ">");
    LayOut();
    auto* edit = Named<TEditFormControlObj>("e");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->CharWidth, c.Chars);
    // The edit's width is the width of "A" times the characters, plus 5.
    EXPECT_EQ(edit->Edit()->Width(), Glyph(edit->Edit()->Font()).cx * c.Chars + 5);
    EXPECT_EQ(edit->Edit()->Height(), 20);
  }
}

// Lists show SIZE rows, capped at 200; a multiple list with no size shows at most 8 rows, and an
// empty one shows 1.
TEST_F(FormControls, ListsTextAreasAndButtonsTakeTheirSizeFromTheirFont) {
  Parse("<select name=three size=3><option>a<option>b</select>"
        "<select name=twelve multiple>"
        "<option>1<option>2<option>3<option>4<option>5<option>6<option>7<option>8<option>9<option>10<option>11"
        "<option>twelve</select>"
        "<select name=none multiple></select>"
        "<select name=huge size=999999><option>x</select>"
        "<select name=drop><option>a rather long option</select>"
        "<textarea name=area rows=4 cols=10></textarea>"
        "<textarea name=big rows=2147483647 cols=2147483647></textarea>"
        "<textarea name=negative rows=-4 cols=0></textarea>"
        "<input type=submit name=go value=Los>");
  LayOut();
  struct {
    const char* Name;
    int32_t Rows;
  } lists[] = {{"three", 3}, {"twelve", 8}, {"none", 1}, {"huge", 200}};
  for (const auto& c : lists) {
    SCOPED_TRACE(c.Name);
    auto* list = Named<TListBoxFormControlObj>(c.Name);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->VisibleRows, c.Rows);
    const plat::TSize a = Glyph(list->ListBox()->Font());
    // The rows and columns lie inside a two-pixel frame, beside the bar when it shows.
    const int bar = list->OptionCount() > c.Rows ? 16 : 0;
    EXPECT_EQ(list->ListBox()->Height(), a.cy * c.Rows + 4);
    EXPECT_EQ(list->ListBox()->Width(), a.cx * list->WidestOption + 15 + 4 + bar);
    EXPECT_EQ(list->ListBox()->ItemHeight(), a.cy) << "every row asked for shows";
  }
  // "twelve" is the longest option, with six characters.
  EXPECT_EQ(Named<TListBoxFormControlObj>("twelve")->WidestOption, 6);
  EXPECT_EQ(Named<TListBoxFormControlObj>("three")->WidestOption, 3) << "never narrower than three characters";

  auto* drop = Named<TComboFormControlObj>("drop");
  ASSERT_NE(drop, nullptr);
  const plat::TFont standard;
  // The drop-down width comes from the standard font at 20 characters, whatever the length of its
  // longest option.
  EXPECT_EQ(drop->ComboBox()->Width(), Glyph(&standard).cx * 20 + 30 + 4);

  struct {
    const char* Name;
    int32_t Rows, Cols;
  } areas[] = {{"area", 4, 10}, {"big", 200, 500}, {"negative", 1, 1}};
  for (const auto& c : areas) {
    SCOPED_TRACE(c.Name);
    auto* area = Named<TTextAreaFormControlObj>(c.Name);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->RowCount, c.Rows);
    EXPECT_EQ(area->ColCount, c.Cols);
    const plat::TSize a = Glyph(area->Memo()->Font());
    // Frame and both scroll bars (no WRAP) lie outside the rows and columns.
    EXPECT_EQ(area->Memo()->Height(), std::min(a.cy * c.Rows + 5 + 4 + 16, 30000));
    EXPECT_EQ(area->Memo()->Width(), std::min(a.cx * c.Cols + 5 + 4 + 16, 30000));
  }

  auto* go = Named<TButtonFormControlObj>("go");
  plat::TButton& button = *go->Button();
  plat::TCanvas& canvas = surface.Canvas();
  canvas.Font().Assign(button.Font());
  // A button is its caption's width plus 20 and the height of "A" plus 8.
  EXPECT_EQ(button.Width(), canvas.TextWidth("Los") + 20);
  EXPECT_EQ(button.Height(), canvas.TextHeight("A") + 8);
}

TEST_F(FormControls, MaxLengthIsClampedAndPasswordsShowStars) {
  Parse("<input name=a maxlength=3><input name=b maxlength=2147483647><input name=c maxlength=-1>"
        "<input type=password name=p>");
  EXPECT_EQ(Named<TEditFormControlObj>("a")->Edit()->MaxLength(), 3);
  // A very large MAXLENGTH becomes 1000000; a negative one becomes 0.
  EXPECT_EQ(Named<TEditFormControlObj>("b")->Edit()->MaxLength(), 1000000);
  EXPECT_EQ(Named<TEditFormControlObj>("c")->Edit()->MaxLength(), 0) << "no limit";
  EXPECT_EQ(Named<TEditFormControlObj>("p")->Edit()->PasswordChar(), '*');
  EXPECT_EQ(Named<TEditFormControlObj>("a")->Edit()->PasswordChar(), 0);
}

TEST_F(FormControls, ButtonsTakeACaptionByTheirKind) {
  Parse("<input type=submit name=s><input type=RESET name=r><input type=button name=b>"
        "<input type=submit name=v value=Senden>");
  EXPECT_EQ(Named<TButtonFormControlObj>("s")->Button()->Caption(), "Submit");
  // The TYPE value matches whatever its case, so RESET gets the caption for reset.
  EXPECT_EQ(Named<TButtonFormControlObj>("r")->Button()->Caption(), "Reset");
  EXPECT_EQ(Named<TButtonFormControlObj>("b")->Button()->Caption(), "Button");
  EXPECT_EQ(Named<TButtonFormControlObj>("v")->Button()->Caption(), "Senden");
}

TEST_F(FormControls, ResetRestoresEveryInitialValue) {
  Parse("<form><input name=e value=start><input type=checkbox name=c checked>"
        "<input type=radio name=r value=1 checked><input type=radio name=r value=2>"
        "<select name=l multiple><option>A<option selected>B</select>"
        "<select name=d><option>x<option selected>y</select>"
        "<textarea name=t>eins\nzwei</textarea><input type=reset name=reset>");
  auto* e = Named<TEditFormControlObj>("e");
  auto* c = Named<TCheckBoxFormControlObj>("c");
  // Both radio buttons are named r, so they are fetched by their place in document order and not
  // by name.
  auto* r1 = static_cast<TRadioButtonFormControlObj*>(doc->AllFormControls[2]);
  auto* r2 = static_cast<TRadioButtonFormControlObj*>(doc->AllFormControls[3]);
  auto* l = Named<TListBoxFormControlObj>("l");
  auto* d = Named<TComboFormControlObj>("d");
  auto* t = Named<TTextAreaFormControlObj>("t");
  e->Edit()->SetText("changed");
  c->CheckBox()->SetChecked(false);
  r2->RadioButton()->SetChecked(true);
  l->ListBox()->SetSelected(0, true);
  l->ListBox()->SetSelected(1, false);
  d->ComboBox()->SetItemIndex(0);
  t->Memo()->SetText("anders");
  ASSERT_FALSE(r1->RadioButton()->Checked()) << "checking one unchecks its group";

  Named<TButtonFormControlObj>("reset")->Button()->Click();
  EXPECT_EQ(e->Edit()->Text(), "start");
  EXPECT_TRUE(c->CheckBox()->Checked());
  EXPECT_TRUE(r1->RadioButton()->Checked());
  EXPECT_FALSE(r2->RadioButton()->Checked());
  EXPECT_FALSE(l->ListBox()->Selected(0));
  EXPECT_TRUE(l->ListBox()->Selected(1));
  EXPECT_EQ(d->ComboBox()->ItemIndex(), 1);
  ASSERT_EQ(t->Memo()->Lines()->Count(), 2);
  EXPECT_EQ(t->Memo()->Lines()->Strings(0), "eins");
  // After the reset the text area shows the original two lines, and its caret is back on the first
  // row.
  EXPECT_EQ(t->Memo()->CaretPos().y, 0);
}

TEST_F(FormControls, RadioGroupsKeepOneChecked) {
  Parse("<form><input type=radio name=color value=a checked><input type=radio name=Color value=b>"
        "<input type=radio name=other value=c checked><input type=radio value=n1 checked>"
        "<input type=radio value=n2></form>"
        "<form><input type=radio name=color value=d checked></form>");
  // Indices follow document order: 0 to 4 are in the first form (color, Color, other and two
  // without a name), and 5 is color in the second form.
  auto radio = [&](int i) { return static_cast<TRadioButtonFormControlObj*>(doc->AllFormControls[size_t(i)]); };
  struct {
    int Click;
    std::vector<bool> Checked;
  } steps[] = {
      {1, {false, true, true, true, false, true}},  // names match without regard to case; the other form keeps its own
      {0, {true, false, true, true, false, true}},
      {4, {true, false, true, true, true, true}},   // without NAME a radio button unchecks nothing
      {5, {true, false, true, true, true, true}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Click);
    radio(s.Click)->RadioButton()->SetChecked(true);  // reported as a click, as by the user
    // Checking an already checked button, as in the last step, changes nothing.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(radio(i)->RadioButton()->Checked(), s.Checked[size_t(i)]) << i;
  }
}

TEST_F(FormControls, ClicksReachTheObjectClickHandlerWithTheirScript) {
  Parse("<input type=checkbox name=c onclick=\"box()\"><input type=radio name=r onclick=\"dot()\">"
        "<input type=button name=b onclick=\"press()\">");
  std::vector<std::string> scripts;
  std::vector<plat::TObject*> objects;
  // The handler gets the host's viewer as sender, the control object and its onclick text.
  doc->OnObjectClick = [&](plat::TObject* Sender, plat::TObject* Obj, const std::string& OnClick) {
    EXPECT_EQ(Sender, &host.viewer);
    objects.push_back(Obj);
    scripts.push_back(OnClick);
  };
  Named<TCheckBoxFormControlObj>("c")->CheckBox()->SetChecked(true);
  Named<TRadioButtonFormControlObj>("r")->RadioButton()->SetChecked(true);
  Named<TButtonFormControlObj>("b")->Button()->Click();
  // Setting checked through code is reported like a click, for check boxes and radio buttons
  // alike.
  EXPECT_EQ(scripts, (std::vector<std::string>{"box()", "dot()", "press()"}));
  EXPECT_EQ(objects, (std::vector<plat::TObject*>{Named("c"), Named("r"), Named("b")}));
}

TEST_F(FormControls, TheSectionListsItsVisibleControlsInTextOrder) {
  // Character positions are a=0, b=1, the edit 2, c=3 and the check box 4; the hidden input takes
  // no position.
  Parse("ab<input name=e>c<input type=hidden name=h><input type=checkbox name=c>");
  ASSERT_GE(doc->Count(), 1);
  auto* section = dynamic_cast<TSection*>(doc->Items(doc->Count() - 1));
  ASSERT_NE(section, nullptr);
  const TFormControlList& list = section->FormControls;
  ASSERT_EQ(list.Count(), 2) << "hidden inputs stand nowhere";
  EXPECT_EQ(list.ControlAt(2), Named("e"));
  EXPECT_EQ(list.ControlAt(4), Named("c"));
  EXPECT_EQ(list.ControlAt(3), nullptr);
  // The distance is counted from the given position to the next control, and is 9999 past the last
  // one or in an empty list.
  EXPECT_EQ(list.DistanceToNextControl(0), 2);
  EXPECT_EQ(list.DistanceToNextControl(3), 1);
  EXPECT_EQ(list.DistanceToNextControl(5), 9999);
  EXPECT_EQ(TFormControlList().DistanceToNextControl(0), 9999);
  // The check box sits on the baseline and the edit does not.
  EXPECT_TRUE(Named("c")->BaselineAligned);
  EXPECT_FALSE(Named("e")->BaselineAligned);
  // The form counts only its two visible controls; the hidden input is not counted.
  EXPECT_EQ(FormAt(0).VisibleControlCount, 2);
}

}  // namespace
}  // namespace hv::test
