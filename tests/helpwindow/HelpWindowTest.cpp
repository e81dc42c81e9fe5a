/*
 * Creates the help form for three folder strings, including a drive root and a path with spaces.
 * Checks that the form takes its program folder and help file path from the string it is given.
 * Also checks that it installs the application's activation handlers, which recolour the caption
 * bar's gradient. TearDown deletes the global form and nulls it, so each parameter starts with a
 * new form.
 */
#include "helpwindow/HelpForm.h"

#include <string>

#include "controls/CaptionBar.h"
#include "windowkit/WindowsFixture.h"

namespace help_test {

using windowkit_test::WindowsTest;

namespace {

using help::Form4;

class HelpWindow : public WindowsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void TearDown() override {
    delete Form4;
    Form4 = nullptr;
    WindowsTest::TearDown();
  }
};

// Any program of the medium opens the window on its own folder.
TEST_P(HelpWindow, ShowsTheHelpDocumentOfTheFolderItIsGiven) {
  plat::Application->CreateForm(Form4, std::string(GetParam()));
  EXPECT_EQ(Form4->ProgramFolder, GetParam());
  // The file name is appended with no separator, so each parameter ends in a backslash.
  EXPECT_EQ(Form4->HelpFile, std::string(GetParam()) + "Hilfe.htm");
}

TEST_P(HelpWindow, TakesOverTheApplicationsActivation) {
  plat::Application->CreateForm(Form4, std::string(GetParam()));
  // ASSERT, because calling an unset handler below would crash instead of failing.
  ASSERT_TRUE(plat::Application->OnDeactivate);
  ASSERT_TRUE(plat::Application->OnActivate);
  plat::Application->OnDeactivate(plat::Application);
  EXPECT_EQ(Form4->CaptionBar_Label->Gradient()->EndColor(), static_cast<plat::TColor>(7237230));
  plat::Application->OnActivate(plat::Application);
  // Activation must set a different end colour than deactivation set just before.
  EXPECT_EQ(Form4->CaptionBar_Label->Gradient()->EndColor(), static_cast<plat::TColor>(10907648));
}

INSTANTIATE_TEST_SUITE_P(Folders, HelpWindow,
                         ::testing::Values("C:\\Spiele\\Kelvaro_4762\\", "D:\\", "Z:\\tmp\\Mit Leerzeichen\\"));

}  // namespace
}  // namespace help_test
