/*
 * Checks the message window, Form3, as the installer uses it. ShowNotice fills the heading and
 * three lines, shows only OK and runs modally until a button is clicked. With all three buttons
 * shown, each ends the modal call with its own result. Every click sounds asynchronously.
 */
#include "installer/MessageDialog.h"

#include "InstallerWindows.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpeedButton.h"

namespace installer_test {
namespace {

using inst::Form3;

using MessageDialog = InstallerWindows;

TEST_F(MessageDialog, NoticeShowsThreeLinesAndOnlyOk) {
  bool answered = false;
  // The callback runs while the notice is modal, so the captions are checked as shown.
  driver_->AnswerNextModal([&](plat::TCustomForm& f) {
    answered = true;
    EXPECT_EQ(&f, Form3);
    EXPECT_EQ(Form3->Label4->Caption(), "Hinweis:");
    EXPECT_EQ(Form3->Label1->Caption(), "Konnte Startmen\xFCverkn\xFCpfung");
    EXPECT_EQ(Form3->Label2->Caption(), "nicht erstellen.");
    EXPECT_EQ(Form3->Label3->Caption(), "");
    EXPECT_TRUE(Form3->SpeedButton1->Visible());
    EXPECT_FALSE(Form3->SpeedButton2->Visible());
    EXPECT_FALSE(Form3->SpeedButton3->Visible());
    Screenshot(Form3, "Install-notice");
    driver_->Click(Form3->SpeedButton1);
  });
  inst::ShowNotice("Konnte Startmen\xFCverkn\xFCpfung", "nicht erstellen.", "");
  EXPECT_TRUE(answered);
  EXPECT_FALSE(Form3->Visible());
  // Exactly one sound, the OK click, and it does not wait to finish.
  ASSERT_EQ(audio_->Plays().size(), 1u);
  EXPECT_EQ(audio_->Plays()[0].source, "A_Click");
  EXPECT_FALSE(audio_->Plays()[0].sync);
}

struct ButtonCase {
  plat::TSpeedButton* inst::TForm3::*button;
  plat::TModalResult result;
};

// Parameters print as their expected result in gtest messages.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << "result " << c.result; }

class YesNoDialog : public MessageDialog, public ::testing::WithParamInterface<ButtonCase> {};

// With "Ja" and "Nein" shown the buttons end the dialog with 1 or 2; OK counts as "Ja".
TEST_P(YesNoDialog, ButtonsEndWithTheirResult) {
  // Normally only OK shows; all three are made visible so any of them can be clicked.
  Form3->SpeedButton1->SetVisible(true);
  Form3->SpeedButton2->SetVisible(true);
  Form3->SpeedButton3->SetVisible(true);
  driver_->AnswerNextModal([&](plat::TCustomForm&) {
    driver_->Click(Form3->*GetParam().button);
  });
  // ShowModal returns the result set by the button clicked inside the queued answer.
  EXPECT_EQ(Form3->ShowModal(), GetParam().result);
  EXPECT_EQ(Sounds(), "A_Click");
}

INSTANTIATE_TEST_SUITE_P(Buttons, YesNoDialog,
                         ::testing::Values(ButtonCase{&inst::TForm3::SpeedButton1, 1},
                                           ButtonCase{&inst::TForm3::SpeedButton2, 1},
                                           ButtonCase{&inst::TForm3::SpeedButton3, 2}));

}  // namespace
}  // namespace installer_test
