// Names typed into the folder chooser of Install in a real window under Xvfb,
// bare and under a window manager: "Spiele & Spaß" shows in both path labels
// with the "&" as a character, and every letter of generated names typed on the
// German keyboard shows in the chooser's. What the screen shows at each label is
// compared with the text drawn as it is by the same windows made headless, with
// a plain label in the path label's stead.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "InstallerWindows.h"
#include "LabelPixels.h"
#include "controls/Pathlab.h"
#include "installer/FolderChooser.h"
#include "installer/MainForm.h"
#include "platform/sys/Ansi.h"
#include "platform/ui/Edit.h"
#include "platform/ui/SpeedButton.h"
#include "support/RealWindow.h"

namespace installer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Quoted;

class RealNamesAsTyped : public InstallerWindows, public ::testing::WithParamInterface<real_window::Desktop> {
 protected:
  // Script that starts Install on the German keyboard, waits for its window,
  // opens the folder chooser with "Pfad:" and clicks into the edit for the new
  // folder's name. Where each window lies is read from the display, since a
  // window manager places and frames them itself: the script prints "main
  // window X Y" and "chooser window X Y" (the chooser is the window of the
  // same name that is not the main one).
  std::string OpenChooser() const {
    const plat::TPoint edit2 = OnForm(inst::Form2->Edit2);
    return real_window::PollFunctions() +
           real_window::StartAndFindWindow("KELVARO_DRIVES='C=" + Quoted(drive_.string()) + ";Z=/' KELVARO_REGISTRY='" +
                                               Quoted((root_ / "registry").string()) + "' '" + Quoted(install_) + "'",
                                           kName) +
           real_window::GermanKeyboard() +
           "eval $(xdotool getwindowgeometry --shell $wid); mx=$X; my=$Y; echo \"main window $mx $my\"; "
           "screen_settled '" + Quoted((root_ / "start.xwd").string()) + "'; "
           "xdotool mousemove $((mx + 50)) $((my + 298)) click 1; "
           "poll_until has_windows " + kName + " 2; sleep 1; "
           "cwid=$(xdotool search --onlyvisible --name " + kName + " | grep -vx \"$wid\" | head -n 1); "
           "eval $(xdotool getwindowgeometry --shell $cwid); cx=$X; cy=$Y; echo \"chooser window $cx $cy\"; "
           "xdotool mousemove $((cx + " + std::to_string(edit2.x + 250) + ")) $((cy + " + std::to_string(edit2.y + 10) +
           ")) click 1; ";
  }

  // Script that types `name` (in the display code page) as the new folder's
  // name in place of what the edit holds, and dumps the screen to `dump` once
  // it has settled.
  static std::string TypeName(const std::string& name, const std::string& dump) {
    return "xdotool key End; xdotool key --repeat 30 BackSpace; xdotool type '" +
           Quoted(plat::Cp1252ToUtf8(name).value_or("")) + "'; xdotool mousemove 5 5; screen_settled '" +
           Quoted(dump) + "'; ";
  }

  // Where a window lies on the screen, as the script printed it after `key`.
  static plat::TPoint Printed(const std::string& out, const std::string& key) {
    plat::TPoint at = plat::Point(-1, -1);
    if (const size_t pos = out.find(key); pos != std::string::npos)
      std::istringstream(out.substr(pos + key.size())) >> at.x >> at.y;
    return at;
  }

  // Where a control lies in its form's client area.
  static plat::TPoint OnForm(plat::TControl* c) {
    return c->GetParentForm()->ScreenToClient(c->ClientToScreen(plat::Point(0, 0)));
  }

  // Whether the screen dump shows at the label's place, its form's client
  // area lying at `form` on the screen, what the headless label shows now drawn
  // as it is.
  static bool ShowsLiterally(const plat::Surface& screen, plat::TPoint form, ctl::TPathLabel* label) {
    const plat::TPoint at = OnForm(label);
    std::vector<uint32_t> shown;
    for (int y = 0; y < label->Height(); ++y)
      for (int x = 0; x < label->Width(); ++x) shown.push_back(screen.PixelRGB(form.x + at.x + x, form.y + at.y + y));
    return shown == LiteralPixels(label, label->DisplayText());
  }

  static constexpr const char* kName = "'^Install Kelvaro_4762$'";
  const std::string install_ = std::string(KELVARO_MEDIUM_DIR) + "/Install";
};

TEST_P(RealNamesAsTyped, BothPathLabelsShowTheAmpersandOnTheScreen) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(fs::exists(install_)) << install_;
  const std::string chooserDump = (root_ / "chooser.xwd").string(), mainDump = (root_ / "main.xwd").string();
  const plat::TPoint ok = OnForm(inst::Form2->SB_Beenden);
  const std::string script =
      OpenChooser() + TypeName("Spiele & Spa\xDF", chooserDump) +
      "xdotool mousemove $((cx + " + std::to_string(ok.x + 20) + ")) $((cy + " + std::to_string(ok.y + 16) +
      ")) click 1; poll_until has_windows " + kName + " 1; xdotool mousemove 5 5; "
      "screen_settled '" + Quoted(mainDump) + "'; kill $pid; wait $pid";
  int status = 0;
  const std::string out = real_window::RunUnderXvfb(script, 200, status, GetParam());
  const plat::TPoint mainAt = Printed(out, "main window "), chooserAt = Printed(out, "chooser window ");
  ASSERT_TRUE(mainAt.x >= 0 && mainAt.y >= 0 && chooserAt.x >= 0 && chooserAt.y >= 0) << out;
  std::unique_ptr<plat::Surface> chooser = real_window::ReadXwd(chooserDump), main = real_window::ReadXwd(mainDump);
  ASSERT_TRUE(chooser && main) << out;

  // The same windows headless, in the state the user brought the real ones to.
  const std::string folder = "C:\\Spiele & Spa\xDF\\";
  inst::Form2->Edit2->SetText("Spiele & Spa\xDF");
  ASSERT_EQ(inst::Form2->Edit1->Caption(), folder);
  inst::Form1->PathLabel1->SetCaption(folder);
  inst::Form2->Show();
  driver_->Pump();
  EXPECT_TRUE(ShowsLiterally(*chooser, chooserAt, inst::Form2->Edit1)) << "the chooser's path\n" << out;
  EXPECT_TRUE(ShowsLiterally(*main, mainAt, inst::Form1->PathLabel1)) << "the start page's path\n" << out;
}

// Names made of what the German keyboard types without AltGr and without dead
// keys, umlauts and "ß" among them, from a fixed seed.
std::vector<std::string> GermanNames() {
  const std::string keys =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
      "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xA7\xB0 &!$%()=+#-_,;.'";
  std::mt19937 random(4762);
  std::vector<std::string> names;
  for (int n = 0; n < 5; ++n) {
    std::string name;
    const int count = std::uniform_int_distribution<int>(6, 14)(random);
    for (int i = 0; i < count; ++i) name += keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
    names.push_back(name);
  }
  return names;
}

TEST_P(RealNamesAsTyped, EveryTypedLetterShowsInTheChoosersPath) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(fs::exists(install_)) << install_;
  const std::vector<std::string> names = GermanNames();
  auto dumpOf = [&](size_t i) { return (root_ / ("name" + std::to_string(i) + ".xwd")).string(); };
  std::string script = OpenChooser();
  for (size_t i = 0; i < names.size(); ++i) script += TypeName(names[i], dumpOf(i));
  script += "kill $pid; wait $pid";
  int status = 0;
  const std::string out = real_window::RunUnderXvfb(script, 200, status, GetParam());
  const plat::TPoint chooserAt = Printed(out, "chooser window ");
  ASSERT_TRUE(chooserAt.x >= 0 && chooserAt.y >= 0) << out;

  inst::Form2->Show();
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(plat::Cp1252ToUtf8(names[i]).value_or(""));
    std::unique_ptr<plat::Surface> screen = real_window::ReadXwd(dumpOf(i));
    ASSERT_TRUE(screen) << out;
    inst::Form2->Edit2->SetText(names[i]);
    driver_->Pump();
    EXPECT_TRUE(ShowsLiterally(*screen, chooserAt, inst::Form2->Edit1)) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealNamesAsTyped, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace installer_test
