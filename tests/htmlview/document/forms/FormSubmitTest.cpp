// What a form submits: the entries of every kind of control in document
// order, the pressed button's entry last, the form's attributes; Enter in a
// lone text field; nothing without a receiver.
#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

namespace hv::test {
namespace {

// The three ways a case sets off a submission: clicking the button control with the given NAME,
// sending key 13 to a text field's edit window, or submitting an image input at a set click point.
enum TAction { ClickButton, PressEnter, ClickImage };

// Each case parses its own document and acts once. It then expects either exactly one recorded
// submission with these entries in this order, or no submission at all.
TEST_F(FormsTest, EachKindOfControlSubmitsItsEntries) {
  struct {
    const char* Name;
    const char* Html;
    TAction Action;
    // An empty string stands for a control with no NAME attribute.
    const char* Control;  // the button, field or image input acted on
    // False means the action must never reach the submit handler, so no submission may be
    // recorded.
    bool Submits;
    std::vector<std::string> Results;
  } cases[] = {
      {"text field then the pressed button", "<form><input name=q value=abc><input type=submit name=go value=Find>",
       ClickButton, "go", true, {"q=abc", "go=Find"}},
      {"button without NAME adds no entry", "<form><input name=q value=abc><input type=submit value=Find>",
       ClickButton, "", true, {"q=abc"}},
      {"password field submits its text", "<form><input type=password name=pw value=geheim><input type=submit>",
       ClickButton, "", true, {"pw=geheim"}},
      {"image input at its place among the entries",
       "<form><input name=a value=1><input type=image name=map src=x.gif><input name=b value=2>", ClickImage,
       "map", true, {"a=1", "map.x=10", "map.y=20", "b=2"}},
      {"image input without NAME", "<form><input type=image src=x.gif>", ClickImage, "", true, {"x=10", "y=20"}},
      {"multiple list: the selected options, by value or text",
       "<form><select name=l multiple><option value=1>A<option selected>B<option selected>C</select>"
       "<input type=submit>",
       ClickButton, "", true, {"l=B", "l=C"}},
      {"list box without SELECTED: its first option",
       "<form><select name=l size=3><option value=v1>A<option>B</select><input type=submit>", ClickButton, "",
       true, {"l=v1"}},
      {"drop-down list without SELECTED: its first option",
       "<form><select name=c><option>A<option>B</select><input type=submit>", ClickButton, "", true, {"c=A"}},
      {"drop-down list: the last SELECTED option",
       "<form><select name=c><option selected>A<option selected>B<option>C</select><input type=submit>",
       ClickButton, "", true, {"c=B"}},
      {"text area: one entry per line", "<form><textarea name=t>eins\nzwei</textarea><input type=submit>",
       ClickButton, "", true, {"t=eins", "t=zwei"}},
      {"radio button without VALUE", "<form><input type=radio name=r checked><input type=submit>", ClickButton,
       "", true, {"r="}},
      {"unchecked boxes give nothing, checked ones name=value",
       "<form><input type=checkbox name=a><input type=checkbox name=b checked>"
       "<input type=checkbox name=c value=ja checked><input type=radio name=r value=x><input type=submit>",
       ClickButton, "", true, {"b=On", "c=ja"}},
      {"hidden fields in document order",
       "<form><input type=hidden name=h1 value=1><input name=q><input type=hidden name=h2 value=2>"
       "<input type=submit name=s value=S>",
       ClickButton, "s", true, {"h1=1", "q=", "h2=2", "s=S"}},
      {"Enter in the only field, hidden ones beside it",
       "<form><input type=hidden name=h value=1><input name=q value=abc>", PressEnter, "q", true, {"h=1", "q=abc"}},
      {"Enter beside a submit button does nothing", "<form><input name=q value=abc><input type=submit>",
       PressEnter, "q", false, {}},
      {"a reset button submits nothing", "<form><input name=q value=abc><input type=reset name=r>", ClickButton,
       "r", false, {}},
      {"a plain button submits nothing", "<form><input name=q><input type=button name=b>", ClickButton, "b", false,
       {}},
      {"only the controls of the button's own form",
       "<form><input name=a value=1></form><form><input name=b value=2><input type=submit name=s value=S></form>",
       ClickButton, "s", true, {"b=2", "s=S"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The previous case's submissions are dropped so that the count checked below covers only this
    // case's action.
    submissions.clear();
    Parse(c.Html);
    switch (c.Action) {
      case ClickButton: {
        TButtonFormControlObj* button = nullptr;
        // Named would cast only the first control with the name, and that control may not be a
        // button. This loop checks every control and keeps the last button whose NameText matches,
        // so a nameless submit is found beside nameless fields.
        for (TFormControlObj* control : doc->AllFormControls)
          if (auto* b = dynamic_cast<TButtonFormControlObj*>(control); b && b->NameText == c.Control) button = b;
        ASSERT_NE(button, nullptr);
        button->Button()->Click();
        break;
      }
      case PressEnter: {
        auto* edit = Named<TEditFormControlObj>(c.Control);
        ASSERT_NE(edit, nullptr);
        // The key goes by reference, so the handler could change it; the expectation below
        // requires it to come back as 13.
        uint16_t key = 13;
        edit->Edit()->OnKeyDown(edit->Edit(), key, 0);
        EXPECT_EQ(key, 13) << "the key stays as it was";
        break;
      }
      case ClickImage: {
        auto* image = Named<TImageFormControlObj>(c.Control);
        ASSERT_NE(image, nullptr);
        // These coordinates become the image's entries: with NAME map they give "map.x=10" and
        // "map.y=20", and with no NAME just "x=10" and "y=20".
        image->ClickX = 10;
        image->ClickY = 20;
        image->SubmitWithClickPoint();
        break;
      }
    }
    // The unsigned literal matches the type of size(), so ASSERT_EQ compares like with like.
    ASSERT_EQ(submissions.size(), c.Submits ? 1u : 0u);
    if (c.Submits) {
      // Whole vectors are compared, so order counts: entries come in document order, and an
      // image's point sits at the image's own place among them.
      EXPECT_EQ(submissions[0].Results, c.Results);
    }
  }
}

// The first submission carries the stored point. The later button click of the same form must not
// send it again, so the second submission holds only the button's entry.
TEST_F(FormsTest, TheImagePointGoesOnlyWithTheSubmissionItMade) {
  Parse("<form><input type=image name=map src=x.gif><input type=submit name=go value=Go>");
  auto* image = Named<TImageFormControlObj>("map");
  image->ClickX = 3;
  image->ClickY = 4;
  image->SubmitWithClickPoint();
  Named<TButtonFormControlObj>("go")->Button()->Click();
  ASSERT_EQ(submissions.size(), 2u);
  EXPECT_EQ(submissions[0].Results, (std::vector<std::string>{"map.x=3", "map.y=4"}));
  EXPECT_EQ(submissions[1].Results, (std::vector<std::string>{"go=Go"}));
}

TEST_F(FormsTest, TheFormsAttributesGoWithTheEntries) {
  struct {
    const char* Html;
    TSubmission Expected;
  } cases[] = {
      {"<form method=post action=/cgi target=main enctype=text/plain>", {"/cgi", "main", "text/plain", "post", {}}},
      {"<form method=postal>", {"", "", "", "post", {}}},
      {"<form Method=GeT>", {"", "", "", "GeT", {}}},
      {"<form>", {"", "", "", "Get", {}}},
      {"", {"", "", "", "Get", {}}},  // the control's own form
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Html);
    submissions.clear();
    // None of these prefixes adds a control, so the appended nameless submit input is the first
    // control with an empty NAME and Named finds it.
    Parse(std::string(c.Html) + "<input type=submit>");
    Named<TButtonFormControlObj>("")->Button()->Click();
    ASSERT_EQ(submissions.size(), 1u);
    const TSubmission& s = submissions[0];
    EXPECT_EQ(s.Action, c.Expected.Action);
    EXPECT_EQ(s.Target, c.Expected.Target);
    EXPECT_EQ(s.EncType, c.Expected.EncType);
    EXPECT_EQ(s.Method, c.Expected.Method);
  }
}

TEST_F(FormsTest, WithoutAReceiverNothingIsGatheredAndNothingChanges) {
  // Passing false skips installing the SubmitHandler, so the document has no receiver for the
  // submission.
  Parse("<form><input type=image name=map src=x.gif><input name=q value=abc>", false);
  auto* image = Named<TImageFormControlObj>("map");
  // Only ClickX is set, because the check below asks only whether an entry is still pending, not
  // what it says.
  image->ClickX = 1;
  image->SubmitWithClickPoint();
  EXPECT_TRUE(submissions.empty());
  // No entries were asked for, so the point is still waiting to be sent.
  std::string entry;
  EXPECT_TRUE(image->GetSubmitEntry(0, entry));
  // The edit still holds "abc", so an attempt to submit with no receiver leaves the field's
  // contents as they were.
  EXPECT_EQ(Named<TEditFormControlObj>("q")->Edit()->Text(), "abc");
}

TEST_F(FormsTest, AReceiverThatClearsTheDocumentEndsTheClickSafely) {
  Parse("<form><input type=submit name=go value=Go>");
  int calls = 0;
  // This handler clears the document from inside the click, which frees every form control,
  // including the button being clicked. The checks below require that no submission follows and
  // that the control list ends up empty.
  doc->OnObjectClick = [&](plat::TObject*, plat::TObject*, const std::string&) {
    ++calls;
    doc->ClearContents();
  };
  auto* button = Named<TButtonFormControlObj>("go");
  // The window goes with the document, so the click comes through a kept handler.
  const plat::TNotifyEvent click = button->Button()->OnClick;
  click(nullptr);
  // The handler ran exactly once, so clearing the document did not fire the click a second time.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(submissions.empty());
  EXPECT_TRUE(doc->AllFormControls.empty());
}

}  // namespace
}  // namespace hv::test
