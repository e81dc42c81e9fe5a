/*
 * Builds the shared window frame on a bare borderless form for the installer's four windows and
 * checks the controls that come back: a client-aligned body panel, a top-aligned caption panel
 * inside it, and a caption bar inside that. The expected sizes follow from this nesting, each
 * level losing 4 pixels from each side or from each dimension. A second test checks that switching
 * the application's activation changes only the end colour of the caption bar's gradient.
 */
#include "windowkit/WindowFrame.h"

#include <memory>
#include <string>

#include "WindowsFixture.h"
#include "controls/CaptionBar.h"
#include "controls/ClrPanel.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Form.h"

namespace windowkit_test {
namespace {

using plat::TColor;

struct FrameCase {
  const char* window;
  int width, height;
  // The look holds the caption, the glyph resource, and optional overrides. Cases that leave out
  // the panel name, panel height or colours are checked against whatever TFrameLook defaults to,
  // because the expectations read those values back from c.look.
  windowkit::TFrameLook look;
  // Expected bounds of the caption panel and of the caption bar in it.
  int panelWidth, panelHeight;
  int barWidth, barHeight;
};

// Makes gtest print a failing parameter by its window name.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.window; }

// The four windows of the installer as they are built.
const FrameCase kFrames[] = {
    {"main", 358, 364, {.caption = "Kelvaro_4762", .glyph = "CAPTION_INSTALL"}, 350, 41, 346, 37},
    {"folder", 287, 454, {.caption = "Verzeichnis", .glyph = "CAPTION_FOLDER"}, 279, 41, 275, 37},
    {"notice", 314, 281,
     {.captionPanelName = "ColorPanel2",
      .captionPanelHeight = 40,
      .caption = "Hinweis",
      .glyph = "CAPTION_NOTICE",
      .startColor = static_cast<TColor>(16757781),
      .endColor = static_cast<TColor>(10907648)},
     306, 40, 302, 36},
    {"help", 500, 495, {.caption = "Installationshilfe", .glyph = "CAPTION_HELP"}, 492, 41, 488, 37},
};

class WindowFrame : public WindowsTest, public ::testing::WithParamInterface<FrameCase> {
 protected:
  // The form has no border, so the client-aligned body takes exactly the case's client size.
  void SetUp() override {
    form = std::make_unique<plat::TForm>(nullptr);
    form->SetBorderStyle(plat::bsNone);
    form->SetClientWidth(GetParam().width);
    form->SetClientHeight(GetParam().height);
  }
  std::unique_ptr<plat::TForm> form;
};

TEST_P(WindowFrame, BuildsBodyCaptionPanelAndCaptionBar) {
  const FrameCase& c = GetParam();
  const windowkit::TWindowFrame frame = windowkit::BuildWindowFrame(form.get(), c.look);

  ASSERT_NE(frame.body, nullptr);
  EXPECT_EQ(frame.body->Name(), "ColorPanel1");
  EXPECT_EQ(frame.body->Parent(), form.get());
  EXPECT_EQ(frame.body->Owner(), form.get());
  EXPECT_EQ(frame.body->Align(), plat::alClient);
  EXPECT_EQ(frame.body->Color(), static_cast<TColor>(10907648));
  EXPECT_EQ(frame.body->BevelInner(), plat::bvLowered);
  EXPECT_EQ(frame.body->BorderWidth(), 2);
  EXPECT_EQ(frame.body->Width(), c.width);
  EXPECT_EQ(frame.body->Height(), c.height);

  ASSERT_NE(frame.captionPanel, nullptr);
  EXPECT_EQ(frame.captionPanel->Name(), c.look.captionPanelName);
  EXPECT_EQ(frame.captionPanel->Parent(), frame.body);
  EXPECT_EQ(frame.captionPanel->Align(), plat::alTop);
  EXPECT_EQ(frame.captionPanel->Color(), static_cast<TColor>(10907648));
  EXPECT_EQ(frame.captionPanel->BevelInner(), plat::bvLowered);
  // The panel sits 4 pixels inside the body and is 8 narrower. For "main", 358 - 8 = 350.
  EXPECT_EQ(frame.captionPanel->Left(), 4);
  EXPECT_EQ(frame.captionPanel->Top(), 4);
  EXPECT_EQ(frame.captionPanel->Width(), c.panelWidth);
  EXPECT_EQ(frame.captionPanel->Height(), c.panelHeight);

  ctl::TCaptionBar* bar = frame.captionBar;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Name(), "CaptionBar_Label");
  EXPECT_EQ(bar->Parent(), frame.captionPanel);
  EXPECT_EQ(bar->Caption(), c.look.caption);
  // The bar sits 2 pixels inside the panel and is 4 smaller each way. For "main", 350 - 4 = 346
  // wide and 41 - 4 = 37 high; for "notice", 40 - 4 = 36 high.
  EXPECT_EQ(bar->Left(), 2);
  EXPECT_EQ(bar->Top(), 2);
  EXPECT_EQ(bar->Width(), c.barWidth);
  EXPECT_EQ(bar->Height(), c.barHeight);
  EXPECT_TRUE(bar->FormMove);
  EXPECT_FALSE(bar->Glyph()->Empty()) << c.look.glyph;
  EXPECT_EQ(bar->Font()->Color(), plat::clWhite);
  EXPECT_EQ(bar->Font()->Height(), -13);
  EXPECT_EQ(bar->Gradient()->Steps(), 255);
  EXPECT_EQ(bar->Gradient()->Style(), ctl::gsBottom);
  // Both colours come from the case's own look, so "notice" checks its overrides and the other
  // cases check the defaults.
  EXPECT_EQ(bar->Gradient()->StartColor(), c.look.startColor);
  EXPECT_EQ(bar->Gradient()->EndColor(), c.look.endColor);
}

TEST_P(WindowFrame, CaptionBarFollowsTheApplicationsActivation) {
  ctl::TCaptionBar* bar = windowkit::BuildWindowFrame(form.get(), GetParam().look).captionBar;
  // Inactive and active states differ only in the end colour, 7237230 against 10907648. The start
  // colour stays at 16757781 in both.
  windowkit::ShowApplicationActive(bar, false);
  EXPECT_EQ(bar->Gradient()->StartColor(), static_cast<TColor>(16757781));
  EXPECT_EQ(bar->Gradient()->EndColor(), static_cast<TColor>(7237230));
  windowkit::ShowApplicationActive(bar, true);
  EXPECT_EQ(bar->Gradient()->StartColor(), static_cast<TColor>(16757781));
  EXPECT_EQ(bar->Gradient()->EndColor(), static_cast<TColor>(10907648));
}

// Test names end in the window name, such as ".../main".
INSTANTIATE_TEST_SUITE_P(Windows, WindowFrame, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace windowkit_test
