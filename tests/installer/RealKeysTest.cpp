// Keys on a real display: the notice of Install under Xvfb with the SDL2
// backend closes with Alt+O and with O, as it does headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/RealWindow.h"

namespace installer_test {
namespace {

namespace fs = std::filesystem;
using real_window::Quoted;

class RealKeys : public ::testing::TestWithParam<real_window::Desktop> {};

TEST_P(RealKeys, TheNoticeClosesWithAltOAndWithO) {
  if (const std::string why = real_window::MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
  const std::string install = std::string(KELVARO_MEDIUM_DIR) + "/Install";
  ASSERT_TRUE(fs::exists(install)) << install;
  const std::string registry = real_window::TempName("kelvaro_real_keys") + ".registry";
  const std::string shot = real_window::TempName("kelvaro_real_keys") + ".xwd";
  // Without a drive C: Start gives the notice that the drive cannot be reached.
  // The pointer stays on the main window, where the display sends the keys.
  // The notice is a second window of the same name.
  const std::string name = "'^Install Kelvaro_4762$'";
  std::string script =
      real_window::PollFunctions() +
      real_window::StartAndFindWindow(
          "KELVARO_DRIVES='Z=/' KELVARO_REGISTRY='" + Quoted(registry) + "' '" + Quoted(install) + "'", name) +
      "screen_settled '" + Quoted(shot) + "'; eval $(xdotool getwindowgeometry --shell $wid); ";
  for (const char* key : {"alt+o", "o"})
    script += "xdotool mousemove $((X + 300)) $((Y + 338)) click 1; poll_until has_windows " + name + " 2; "
              "echo \"shown " + std::string(key) + " $(windows " + name + ")\"; xdotool key " + key +
              "; poll_until has_windows " + name + " 1; echo \"after " + key + " $(windows " + name + ")\"; ";
  script += "kill $pid; wait $pid";
  int status = 0;
  const std::string out = real_window::RunUnderXvfb(script, 120, status, GetParam());
  fs::remove(shot);
  fs::remove(registry);
  for (const char* key : {"alt+o", "o"}) {
    EXPECT_NE(out.find("shown " + std::string(key) + " 2\n"), std::string::npos) << "the notice is up: " << out;
    EXPECT_NE(out.find("after " + std::string(key) + " 1\n"), std::string::npos) << key << " closes it: " << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealKeys, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

}  // namespace
}  // namespace installer_test
