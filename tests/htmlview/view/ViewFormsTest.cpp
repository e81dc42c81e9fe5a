// Form controls in a view: each kind stands at its place in the text with
// its size, scrolled-out controls leave the panel, Tab walks the form's
// controls and brings the focused one into view, Enter in a lone field
// submits, a new document takes the old controls with it, and an installed
// page shows its search form in its table cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/document/forms/InputControls.h"
#include "htmlview/document/forms/ListControls.h"
#include "htmlview/document/forms/TextAreaControl.h"
#include "platform/gfx/Png.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Strings.h"
#include "support/TestDriver.h"

namespace hv::test {
namespace {

class ViewForms : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    driver = std::make_unique<plat::TTestDriver>();
  }
  void TearDown() override {
    driver.reset();
    ViewTest::TearDown();
  }
  TFormControlObj* Named(const std::string& Name) const {
    for (TFormControlObj* c : view->Document().AllFormControls)
      if (c->NameText == Name) return c;
    return nullptr;
  }
  // The control's window rectangle on the form's surface.
  plat::TRect OnSurface(const TFormControlObj& Control) const {
    const plat::TWinControl& w = *Control.WindowControl();
    const plat::TPoint at = w.FormOffset();
    return plat::Rect(at.x, at.y, at.x + w.Width(), at.y + w.Height());
  }
  static constexpr plat::TColor kPage = 0x00C0E0C0;  // BGCOLOR #C0E0C0
  std::unique_ptr<plat::TTestDriver> driver;
};

const char kSmallForm[] =
    "<BODY BGCOLOR=#C0E0C0><FORM ACTION=suche.htm>"
    "Name <INPUT NAME=name VALUE=Kelvaro SIZE=12> <INPUT TYPE=checkbox NAME=box CHECKED>"
    " <INPUT TYPE=radio NAME=r CHECKED><INPUT TYPE=radio NAME=r><BR>"
    "<SELECT NAME=drop><OPTION>Erste<OPTION>Zweite</SELECT> "
    "<SELECT NAME=list SIZE=3><OPTION>eins<OPTION SELECTED>zwei<OPTION>drei</SELECT><BR>"
    "<TEXTAREA NAME=text ROWS=3 COLS=20>Zeile eins\nZeile zwei</TEXTAREA><BR>"
    "<INPUT TYPE=submit NAME=go VALUE=Suchen> <INPUT TYPE=reset>"
    "</FORM>";

TEST_F(ViewForms, EachKindStandsAtItsPlaceWithItsSize) {
  view->LoadHtmlFile(Write("form.htm", kSmallForm));
  plat::TBitmap& shot = Painted();
  if (const char* out = std::getenv("KELVARO_FORM_PNG")) plat::SavePng(shot, out);
  const char* names[] = {"name", "box", "r", "drop", "list", "text", "go"};
  plat::TRect previous{};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TFormControlObj* c = Named(name);
    ASSERT_NE(c, nullptr);
    const plat::TWinControl& w = *c->WindowControl();
    EXPECT_TRUE(c->Placed);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Parent(), view->GetPaintPanel());
    const plat::TRect r = OnSurface(*c);
    // In reading order: right of the one before on its line, or below it.
    EXPECT_TRUE(r.left >= previous.right || r.top >= previous.bottom)
        << r.left << "," << r.top << " after " << previous.right << "," << previous.bottom;
    previous = r;
    // The control covers the page where it stands: none of its pixels
    // inside its frame shows the page colour.
    int pagePixels = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      for (int x = r.left + 2; x < r.right - 2; ++x)
        if ((shot.Canvas().Pixels(x, y) & 0xFFFFFF) == kPage) ++pagePixels;
    EXPECT_EQ(pagePixels, 0);
    // And the page shows right beside it (a blank or the margin).
    EXPECT_EQ(shot.Canvas().Pixels(r.left - 1, (r.top + r.bottom) / 2) & 0xFFFFFF, kPage);
  }
  // The text field is twelve characters wide; the list box three rows high.
  auto* edit = static_cast<TEditFormControlObj*>(Named("name"));
  EXPECT_EQ(edit->CharWidth, 12);
  auto* list = static_cast<TListBoxFormControlObj*>(Named("list"));
  EXPECT_EQ(list->VisibleRows, 3);
  // Check box and radio button stand on the baseline, above the bottom of
  // the text field on their line.
  EXPECT_LT(OnSurface(*Named("box")).bottom, OnSurface(*edit).bottom);
}

TEST_F(ViewForms, ControlsScrolledOutLeaveThePanel) {
  std::string html = "<FORM>";
  for (int i = 0; i < 60; ++i) html += "<P>Feld " + std::to_string(i) + " <INPUT NAME=f" + std::to_string(i) + ">";
  view->LoadHtmlFile(Write("lang.htm", html));
  Painted();
  TFormControlObj* first = Named("f0");
  TFormControlObj* last = Named("f59");
  EXPECT_EQ(first->WindowControl()->Parent(), view->GetPaintPanel());
  EXPECT_EQ(last->WindowControl()->Parent(), nullptr);
  const int shownAtTop = view->GetPaintPanel()->ControlCount();
  view->SetVScrollPosition(MaxScroll());
  Painted();
  EXPECT_EQ(first->WindowControl()->Parent(), nullptr);
  EXPECT_FALSE(first->WindowControl()->Visible());
  EXPECT_EQ(last->WindowControl()->Parent(), view->GetPaintPanel());
  EXPECT_TRUE(last->Placed);
  // The panel holds about a screenful, whatever the page holds.
  EXPECT_LE(view->GetPaintPanel()->ControlCount(), shownAtTop + 2);
}

TEST_F(ViewForms, TabWalksTheControlsAndTheViewFollowsTheFocus) {
  std::string html = "<FORM>";
  for (int i = 0; i < 40; ++i) html += "<P>Feld " + std::to_string(i) + " <INPUT NAME=f" + std::to_string(i) + ">";
  view->LoadHtmlFile(Write("tab.htm", html));
  Painted();
  auto edit = [&](int i) { return static_cast<TEditFormControlObj*>(Named("f" + std::to_string(i)))->Edit(); };
  edit(0)->SetFocus();
  ASSERT_TRUE(edit(0)->Focused());
  int reached = 0;
  for (int i = 1; i < 40; ++i) {
    driver->Key(plat::VK_TAB);
    Painted();
    if (!edit(i)->Focused()) break;
    reached = i;
  }
  EXPECT_EQ(reached, 39) << "Tab reaches every control, also those out of sight";
  EXPECT_GT(view->VScrollPosition(), 0) << "the view scrolled to the focused control";
  const TFormControlObj& focused = *Named("f39");
  EXPECT_TRUE(focused.Placed);
  EXPECT_GE(focused.WindowControl()->Top(), 0);
  EXPECT_LE(focused.WindowControl()->Top() + focused.WindowControl()->Height(), PanelHeight());
}

TEST_F(ViewForms, TabLeavesATextAreaBothWaysAndCtrlTabToo) {
  view->LoadHtmlFile(Write("area.htm",
                           "<FORM><INPUT NAME=vor><BR><TEXTAREA NAME=text ROWS=3 COLS=20>Zeile</TEXTAREA><BR>"
                           "<INPUT NAME=nach></FORM>"));
  Painted();
  plat::TWinControl* before = Named("vor")->WindowControl();
  plat::TWinControl* area = Named("text")->WindowControl();
  plat::TWinControl* after = Named("nach")->WindowControl();
  struct Case {
    plat::TShiftState shift;
    plat::TWinControl* lands;
  };
  for (const Case& c : {Case{0, after}, Case{plat::ssShift, before}, Case{plat::ssCtrl, after}}) {
    area->SetFocus();
    ASSERT_TRUE(area->Focused());
    driver->Key(plat::VK_TAB, c.shift);
    EXPECT_TRUE(c.lands->Focused()) << "shift state " << c.shift;
  }
  EXPECT_EQ(static_cast<TTextAreaFormControlObj*>(Named("text"))->Memo()->Lines()->Text(), "Zeile\r\n")
      << "no tab went into the text";
}

TEST_F(ViewForms, ANewDocumentTakesTheOldControlsWithIt) {
  view->LoadHtmlFile(Write("form.htm", kSmallForm));
  Painted();
  plat::TWeakRef<plat::TWinControl> old(Named("name")->WindowControl());
  const int owned = view->GetPaintPanel()->ComponentCount();
  int windows = 0;
  for (TFormControlObj* c : view->Document().AllFormControls) windows += c->WindowControl() ? 1 : 0;
  ASSERT_EQ(windows, 9);
  view->LoadHtmlFile(Write("leer.htm", "<P>Nichts mehr"));
  Painted();
  EXPECT_EQ(old.get(), nullptr) << "the old window is gone, not merely hidden";
  EXPECT_EQ(view->GetPaintPanel()->ControlCount(), 0);
  EXPECT_EQ(view->GetPaintPanel()->ComponentCount(), owned - windows);
}


// An installed page with nested tables, pictures and a search form: the
// form's two controls stand in their table cell on the first screen.
TEST_F(ViewForms, TheSearchFormOfAnInstalledPageStandsInItsCell) {
  const char* page = "/usr/share/doc/libxslt1-dev/html/index.html";
  if (!std::filesystem::exists(page)) GTEST_SKIP() << page << " is not installed";
  form->SetBounds(0, 0, 800, 600);
  view->SetBounds(0, 0, 800, 600);
  view->SetViewImages(true);
  view->LoadHtmlFile("Z:\\usr\\share\\doc\\libxslt1-dev\\html\\index.html");
  plat::TBitmap& shot = Painted();
  if (const char* out = std::getenv("KELVARO_XSLT_PNG")) plat::SavePng(shot, out);
  ASSERT_EQ(view->Document().Forms.Count(), 1);
  const auto& search = *static_cast<const ThtmlForm*>(view->Document().Forms.Items(0));
  EXPECT_EQ(search.ActionUrl, "search.php");
  EXPECT_EQ(search.MethodText, "get");
  auto* query = static_cast<TEditFormControlObj*>(Named("query"));
  auto* submit = static_cast<TButtonFormControlObj*>(Named("submit"));
  ASSERT_NE(query, nullptr);
  ASSERT_NE(submit, nullptr);
  EXPECT_EQ(query->CharWidth, 20);
  for (const TFormControlObj* c : {static_cast<TFormControlObj*>(query), static_cast<TFormControlObj*>(submit)}) {
    EXPECT_TRUE(c->Placed);
    const plat::TRect r = OnSurface(*c);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, 800);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, 600);
  }
}


// Enter typed into a text field submits its form only when the field is
// the form's one visible control; typed text is what goes.
TEST_F(ViewForms, EnterInALoneFieldSubmitsWhatWasTyped) {
  struct {
    const char* Html;
    std::vector<std::string> Submitted;  // empty: no submission
  } cases[] = {
      {"<FORM><INPUT NAME=q><INPUT TYPE=hidden NAME=h VALUE=1></FORM>", {"q=abc", "h=1"}},
      {"<FORM><INPUT NAME=q><INPUT TYPE=submit NAME=go VALUE=Go></FORM>", {}},
      {"<FORM><INPUT NAME=q></FORM><FORM><INPUT NAME=other></FORM>", {"q=abc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Html);
    view->LoadHtmlFile(Write("enter.htm", c.Html));
    Painted();
    std::vector<std::vector<std::string>> submissions;
    view->Document().SubmitHandler = [&](plat::TObject*, const std::string&, const std::string&, const std::string&,
                                         const std::string&, std::unique_ptr<plat::TStringList> Results) {
      std::vector<std::string> entries;
      for (int i = 0; i < Results->Count(); ++i) entries.push_back(Results->Strings(i));
      submissions.push_back(entries);
    };
    auto* q = static_cast<TEditFormControlObj*>(Named("q"));
    ASSERT_NE(q, nullptr);
    q->Edit()->SetFocus();
    driver->Type("abc");
    driver->Key(plat::VK_RETURN);
    ASSERT_EQ(submissions.size(), c.Submitted.empty() ? 0u : 1u);
    if (!c.Submitted.empty()) {
      EXPECT_EQ(submissions[0], c.Submitted);
    }
  }
}

}  // namespace
}  // namespace hv::test
