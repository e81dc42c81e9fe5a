// The keys the installer's windows answer, pressed as a user presses them:
// the notice closes with the OK button's letter, its focus buttons take Tab;
// the chooser moves between its edit field and the tree; the main window's
// buttons take no focus, so its keys leave it as it is.
#include <string>
#include <vector>

#include "InstallerWindows.h"
#include "controls/ClrPanel.h"
#include "controls/FolderTree.h"
#include "controls/Pathlab.h"
#include "installer/FolderChooser.h"
#include "installer/MainForm.h"
#include "installer/MessageDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

namespace installer_test {
namespace {

using inst::Form1;
using inst::Form2;
using inst::Form3;

using WindowKeys = InstallerWindows;

std::string FocusName(plat::TCustomForm* f) { return f->ActiveControl() ? f->ActiveControl()->Name() : "-"; }

struct NoticeKey {
  const char* what;
  int vk;
  plat::TShiftState shift;
  const char* typed;  // the character the key types, "" for none
  bool closes;
};

void PrintTo(const NoticeKey& k, std::ostream* os) { *os << k.what; }

class NoticeKeys : public WindowKeys, public ::testing::WithParamInterface<NoticeKey> {};

// The OK button's underlined letter closes the notice, with or without Alt; the
// letters of the hidden "Ja" and "Nein" and the dialog keys leave it up, as no
// button of the notice is a default or cancel button.
TEST_P(NoticeKeys, OnlyTheOkLetterClosesTheNotice) {
  const NoticeKey& k = GetParam();
  bool closed = false;
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    driver_->KeyDown(k.vk, k.shift);
    if (*k.typed) driver_->Type(k.typed);
    driver_->KeyUp(k.vk, k.shift);
    // The modal loop ends once the answer returns.
    closed = Form3->ModalResult() != plat::mrNone;
    if (!closed) driver_->Click(Form3->SpeedButton1);
  });
  inst::ShowNotice("Auf das Laufwerk:", "Q:\\", "kann nicht zugegriffen werden.");
  EXPECT_EQ(closed, k.closes);
  EXPECT_FALSE(Form3->Visible());
  EXPECT_EQ(Sounds(), "A_Click");
}

INSTANTIATE_TEST_SUITE_P(Keys, NoticeKeys,
                         ::testing::Values(NoticeKey{"Alt+O", 'O', plat::ssAlt, "", true},
                                           NoticeKey{"O", 'O', 0, "o", true},
                                           NoticeKey{"Shift+O", 'O', plat::ssShift, "O", true},
                                           NoticeKey{"Alt+J", 'J', plat::ssAlt, "", false},
                                           NoticeKey{"N", 'N', 0, "n", false},
                                           NoticeKey{"Enter", plat::VK_RETURN, 0, "", false},
                                           NoticeKey{"Space", plat::VK_SPACE, 0, " ", false},
                                           NoticeKey{"Escape", plat::VK_ESCAPE, 0, "", false}));

// The one-pixel buttons hold the focus in their tab order, round and back.
TEST_F(WindowKeys, TabWalksTheNoticesFocusButtons) {
  std::vector<std::string> forward, back;
  std::string first;
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    first = FocusName(Form3);
    for (int i = 0; i < 3; ++i) {
      driver_->Key(plat::VK_TAB);
      forward.push_back(FocusName(Form3));
    }
    for (int i = 0; i < 2; ++i) {
      driver_->Key(plat::VK_TAB, plat::ssShift);
      back.push_back(FocusName(Form3));
    }
    driver_->Key('O', plat::ssAlt);
  });
  inst::ShowNotice("Bei der Installation ist ein", "Fehler aufgetreten.", "Installieren Sie bitte erneut.");
  EXPECT_EQ(first, "Button1");
  EXPECT_EQ(forward, (std::vector<std::string>{"Button2", "Button3", "Button1"}));
  EXPECT_EQ(back, (std::vector<std::string>{"Button3", "Button2"}));
}

// With "Ja" and "Nein" shown, their letters end the dialog with their results.
TEST_F(WindowKeys, TheYesAndNoLettersAnswerTheQuestion) {
  Form3->SpeedButton1->SetVisible(false);
  Form3->SpeedButton2->SetVisible(true);
  Form3->SpeedButton3->SetVisible(true);
  for (auto [key, result] : {std::pair{'J', 1}, std::pair{'N', 2}}) {
    driver_->AnswerNextModal([&, key = key](plat::TCustomForm&) { driver_->Key(key, plat::ssAlt); });
    EXPECT_EQ(Form3->ShowModal(), result) << key;
  }
}

// The chooser: the focus starts in the sub-folder field and Tab moves it to the
// tree and back; typing builds the path; Enter and Escape do not close it.
TEST_F(WindowKeys, TheChooserMovesBetweenFieldAndTree) {
  std::vector<std::string> focus;
  std::string path;
  bool stillUp = false;
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    focus.push_back(FocusName(Form2));
    driver_->Key(plat::VK_END);
    driver_->Type("2");
    path = Form2->Edit1->Caption();
    for (int vk : {plat::VK_RETURN, plat::VK_ESCAPE}) driver_->Key(vk);
    stillUp = Form2->ModalResult() == plat::mrNone;
    driver_->Key(plat::VK_TAB);
    focus.push_back(FocusName(Form2));
    driver_->Key(plat::VK_TAB);
    focus.push_back(FocusName(Form2));
    driver_->Key(plat::VK_TAB, plat::ssShift);
    focus.push_back(FocusName(Form2));
    driver_->Click(Form2->SB_Beenden);
  });
  Form2->ShowModal();
  EXPECT_EQ(focus, (std::vector<std::string>{"Edit2", "FolderTree1", "Edit2", "FolderTree1"}));
  EXPECT_EQ(path, "C:\\Kelvaro_47622\\");
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(Sounds(), "A_Click");
}

// The main window holds only speed buttons, which take no focus: no key starts,
// ends or opens anything, and the start page stays.
TEST_F(WindowKeys, TheMainWindowsButtonsTakeNoKeys) {
  const std::vector<std::pair<int, plat::TShiftState>> keys = {
      {plat::VK_TAB, 0},    {plat::VK_TAB, plat::ssShift}, {plat::VK_RETURN, 0}, {plat::VK_SPACE, 0},
      {plat::VK_ESCAPE, 0}, {'S', plat::ssAlt},            {'P', plat::ssAlt},   {plat::VK_DOWN, 0}};
  for (auto [vk, shift] : keys) driver_->Key(vk, shift);
  driver_->Type("sp ");
  EXPECT_EQ(Form1->ActiveControl(), nullptr);
  EXPECT_TRUE(Form1->Visible());
  EXPECT_TRUE(Form1->ColorPanel2->Visible()) << "the start page";
  EXPECT_FALSE(Form1->ColorPanel4->Visible()) << "no installation started";
  EXPECT_FALSE(plat::Application->Terminated());
  EXPECT_TRUE(driver_->ModalLog().empty());
  EXPECT_EQ(Sounds(), "");
}

}  // namespace
}  // namespace installer_test
