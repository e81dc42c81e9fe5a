// Form submissions delivered through the view, image inputs clicked, and
// form controls that get the focus scrolled into view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MouseFixture.h"
#include "htmlview/document/FormControlObj.h"
#include "htmlview/document/forms/InputControls.h"
#include "htmlview/images/GifTestWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"

namespace hv::test {
namespace {

// One call of the view's form-submit event as the Submissions handler records it: the four strings
// and the lines of the result list, in order.
struct Delivered {
  std::string action, target, encType, method;
  std::vector<std::string> results;
};

class Submissions : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    view->SetOnFormSubmit([this](plat::TObject* sender, const std::string& action, const std::string& target,
                                 const std::string& encType, const std::string& method,
                                 std::unique_ptr<plat::TStringList> results) {
      // The sender is the view itself.
      EXPECT_EQ(sender, view);
      Delivered d{action, target, encType, method, {}};
      // A null result list records no lines.
      for (int i = 0; results && i < results->Count(); ++i) d.results.push_back(results->Strings(i));
      delivered.push_back(d);
    });
  }
  // What the document hands its submit handler.
  void Submit(const std::string& action, const std::vector<std::string>& entries) {
    auto list = std::make_unique<plat::TStringList>();
    for (const std::string& e : entries) list->Add(e);
    // A failing ASSERT here returns only from this helper, not from the test.
    ASSERT_TRUE(view->Document().SubmitHandler);
    // Calls the document's handler as a form would, with target "ziel", an empty encoding type and
    // method "get".
    view->Document().SubmitHandler(view, action, "ziel", "", "get", std::move(list));
  }
  template <class T>
  T* ControlOf() {
    // Returns the first control of type T in the document's list.
    for (TFormControlObj* c : view->Document().AllFormControls)
      if (auto* t = dynamic_cast<T*>(c)) return t;
    ADD_FAILURE() << "no such control";
    return nullptr;
  }
  std::vector<Delivered> delivered;
};

TEST_F(Submissions, TheSubmitButtonDeliversTheFormOnceItsClickHasReturned) {
  Load("<FORM ACTION=\"senden.cgi\" TARGET=\"rahmen\" METHOD=\"post\" ENCTYPE=\"text/plain\">"
       "<INPUT NAME=\"name\" VALUE=\"Anna\"> <INPUT TYPE=submit NAME=\"los\" VALUE=\"Los\"></FORM>");
  TButtonFormControlObj* button = ControlOf<TButtonFormControlObj>();
  ASSERT_NE(button, nullptr);
  driver->Click(button->WindowControl());
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].action, "senden.cgi");
  EXPECT_EQ(delivered[0].target, "rahmen");
  EXPECT_EQ(delivered[0].encType, "text/plain");
  EXPECT_EQ(delivered[0].method, "post");
  // The text field's entry comes first, then the clicked submit button's name=value pair.
  EXPECT_EQ(delivered[0].results, (std::vector<std::string>{"name=Anna", "los=Los"}));
}

TEST_F(Submissions, WaitForTheLoopAndArriveOnceEachInOrder) {
  Load("<FORM ACTION=\"a\"><INPUT NAME=\"x\"></FORM>");
  Submit("erste", {"a=1", "b=2"});
  Submit("zweite", {"c=3"});
  // Nothing arrives while the calls are on the stack; both wait in the view's queue.
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(view->QueuedSubmissions(), 2u);
  // One pump delivers both, in the order they were submitted.
  driver->Pump();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].action, "erste");
  EXPECT_EQ(delivered[0].results, (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_EQ(delivered[1].action, "zweite");
  EXPECT_EQ(delivered[1].results, std::vector<std::string>{"c=3"});
  // Later time brings no second delivery: each entry is handed over once and the queue empties.
  driver->Advance(1000);
  EXPECT_EQ(delivered.size(), 2u);
  EXPECT_EQ(view->QueuedSubmissions(), 0u);
}

TEST_F(Submissions, ThatCannotBeDeliveredAreFreed) {
  Load("<FORM ACTION=\"a\"><INPUT NAME=\"x\"></FORM>");
  // The handler went away before delivery: nothing arrives, nothing stays.
  Submit("erste", {"a=1"});
  // Clearing the view's handler clears the document's too, so the queued entry is dropped on the
  // next pump.
  view->SetOnFormSubmit(nullptr);
  EXPECT_FALSE(view->Document().SubmitHandler);
  driver->Pump();
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(view->QueuedSubmissions(), 0u);
  // The view went away: its queue goes with it.
  view->SetOnFormSubmit([this](plat::TObject*, const std::string& action, const std::string&, const std::string&,
                               const std::string&, std::unique_ptr<plat::TStringList>) {
    delivered.push_back({action, "", "", "", {}});
  });
  Submit("zweite", {"b=2"});
  Submit("dritte", {"c=3"});
  // Deleting the view with two entries queued drops them: the pump afterwards delivers nothing.
  // view is nulled because the object no longer exists.
  delete view;
  view = nullptr;
  driver->Pump();
  EXPECT_TRUE(delivered.empty());
}

TEST_F(Submissions, AnImageInputSubmitsThePointClicked) {
  gifw::Frame frame;
  frame.Width = 50;
  frame.Height = 40;
  // Every pixel uses palette entry 1, which the paint check below expects as RGB(0,0,200).
  frame.Pixels.assign(50 * 40, 1);
  const gifw::Bytes gif = gifw::Builder(50, 40, 1, {0, 0, 0, 0, 0, 200}).Image(frame).Finish();
  Write("karte.gif", std::string(gif.begin(), gif.end()));
  // Pictures must be shown for the input to be drawn from its file.
  view->SetViewImages(true);
  Load("<FORM ACTION=\"karte.cgi\"><INPUT TYPE=image NAME=\"k\" SRC=\"karte.gif\" WIDTH=50 HEIGHT=40></FORM>");
  const plat::TPoint corner = At(IndexOf("\x04"));
  // At adds 1 to x and 4 to y; taking those off gives the picture's corner, and adding 12 and 7
  // gives the point that is reported below.
  const plat::TPoint p = plat::Point(corner.x - 1 + 12, corner.y - 4 + 7);
  // The picture stands where the input stood, drawn from its file.
  EXPECT_EQ(Painted().Canvas().Pixels(1 + p.x, 1 + p.y) & 0xFFFFFF, plat::RGB(0, 0, 200));
  Move(p);
  // The hand shows, but there is no address to report.
  EXPECT_EQ(Panel()->Cursor(), crViewerLink);
  EXPECT_EQ(view->GetLinkUnderMouse(), "");
  Click(p);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].action, "karte.cgi");
  // The click's offset from the picture's corner, 12 and 7, comes back as the input's name with .x
  // and .y.
  EXPECT_EQ(delivered[0].results, (std::vector<std::string>{"k.x=12", "k.y=7"}));
}


using ControlFocus = Submissions;

TEST_F(ControlFocus, AControlOutOfViewIsScrolledToTheMiddle) {
  Load("<FORM><INPUT NAME=\"oben\">" + Body(80) + "<P><INPUT NAME=\"unten\">" + Body(80) + "</FORM>");
  std::vector<TEditFormControlObj*> edits;
  for (TFormControlObj* c : view->Document().AllFormControls)
    if (auto* e = dynamic_cast<TEditFormControlObj*>(c)) edits.push_back(e);
  ASSERT_EQ(edits.size(), 2u);
  const int32_t lower = edits[1]->LineTop;
  // The lower field starts beyond the first screen.
  ASSERT_GT(lower, view->ClientHeight());
  // Tab goes from the field on show to the one far below.
  edits[0]->GetWinControl()->SetFocus();
  driver->Pump();
  EXPECT_EQ(view->VScrollPosition(), 0);
  driver->Key(plat::VK_TAB);
  ASSERT_TRUE(edits[1]->GetWinControl()->Focused());
  // The field's line top ends at half the client height: with LineTop 2000 and a client height of
  // 300, position 1850.
  EXPECT_EQ(view->VScrollPosition(), lower - view->ClientHeight() / 2);
  // And back up, out of sight above.
  driver->Key(plat::VK_TAB, plat::ssShift);
  ASSERT_TRUE(edits[0]->GetWinControl()->Focused());
  EXPECT_EQ(view->VScrollPosition(), 0);
  // In sight, but in the lowest 20 pixels: to the middle too.
  view->SetVScrollPosition(lower - view->ClientHeight() + 10);
  driver->Pump();
  driver->Key(plat::VK_TAB);
  EXPECT_EQ(view->VScrollPosition(), lower - view->ClientHeight() / 2);
  // Well inside: it stays.
  const int32_t inside = lower - 50;
  // Shift-Tab first, so the next Tab reaches the lower field again; it then lies 50 pixels below
  // the top, well inside, and the position stays.
  driver->Key(plat::VK_TAB, plat::ssShift);
  view->SetVScrollPosition(inside);
  driver->Pump();
  driver->Key(plat::VK_TAB);
  ASSERT_TRUE(edits[1]->GetWinControl()->Focused());
  EXPECT_EQ(view->VScrollPosition(), inside);
}

}  // namespace
}  // namespace hv::test
