// The smoke form in a real window: under Xvfb with the SDL2 backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/gfx/Png.h"
#include "support/RealWindow.h"

namespace {

using real_window::Quoted;
using real_window::RunCommand;

// The smoke form taking its screenshot into png.
std::string ScreenshotScript(const std::string& program, const std::string& png) {
  // Both paths go through Quoted and are placed inside single quotes for the shell.
  return "'" + Quoted(program) + "' --screenshot '" + Quoted(png) + "'";
}

// Each test runs once per entry in real_window::kDesktops.
class RealSmokeForm : public ::testing::TestWithParam<real_window::Desktop> {};

TEST_P(RealSmokeForm, TheFormShowsInARealWindowUnderXvfb) {
  // A missing xvfb-run or window manager skips the test instead of failing it.
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  if (real_window::ManagerMissing(GetParam())) GTEST_SKIP() << "openbox is not installed";
  std::string program = std::string(UI_SMOKE_FORM_FILE);
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  // The process id in the name keeps parallel runs apart. Removing the file first means a leftover
  // screenshot cannot pass the test.
  std::string png = (std::filesystem::temp_directory_path() / ("kelvaro_ui_smoke_smoke_" + std::to_string(getpid()) + ".png")).string();
  std::filesystem::remove(png);
  int status = 0;
  std::string out = real_window::RunUnderXvfb(ScreenshotScript(program, png), 120, status, GetParam());
  ASSERT_EQ(status, 0) << out;
  // The program's own output must report a real 480x360 window.
  EXPECT_NE(out.find("window 480x360\n"), std::string::npos) << "the real window, not the surface: " << out;
  auto shot = plat::LoadPng(png);
  ASSERT_TRUE(shot) << png;
  EXPECT_EQ(shot->Width(), 480);
  EXPECT_EQ(shot->Height(), 360);
  // The window shows what was painted: the face colour at a corner of the form and
  // the white of the paint box.
  EXPECT_EQ(shot->PixelRGB(200, 230), 0xC0C0C0u);
  // A point inside the paint box is expected to be pure white.
  EXPECT_EQ(shot->PixelRGB(364, 162), 0xFFFFFFu);
  std::filesystem::remove(png);
}

TEST_P(RealSmokeForm, TheWindowIsShownWithoutAnyOpenGlDriverOrShaderCache) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  if (real_window::ManagerMissing(GetParam())) GTEST_SKIP() << "openbox is not installed";
  std::string program = std::string(UI_SMOKE_FORM_FILE);
  auto home = std::filesystem::temp_directory_path() / ("kelvaro_ui_smoke_home" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "cache");
  std::string png = (home / "shot.png").string();
  // The dynamic loader names every library the process loads, also those opened later.
  int status = 0;
  // A fresh HOME and XDG_CACHE_HOME show whether the program writes a cache. LD_DEBUG=files makes
  // the loader print every library it loads, and leak checking is turned off.
  const std::string settings = "HOME='" + home.string() + "' XDG_CACHE_HOME='" + (home / "cache").string() +
                               "' ASAN_OPTIONS=detect_leaks=0 LD_DEBUG=files";
  std::string out = RunCommand(real_window::XvfbCommand(ScreenshotScript(program, png), 120, settings, GetParam()), status);
  ASSERT_EQ(status, 0) << out.substr(0, 2000);
  EXPECT_NE(out.find("window 480x360\n"), std::string::npos);
  // Any of these names in the loader's output means an OpenGL or DRI library was loaded.
  for (const char* lib : {"file=libGL.so", "file=libGLX", "file=libEGL", "_dri.so"})
    EXPECT_EQ(out.find(lib), std::string::npos) << lib << " was loaded";
  // Neither the given cache directory nor a default .cache under HOME may gain files.
  EXPECT_FALSE(std::filesystem::exists(home / "cache" / "mesa_shader_cache"));
  EXPECT_FALSE(std::filesystem::exists(home / ".cache"));
  std::filesystem::remove_all(home);
}

TEST_P(RealSmokeForm, TermAndInterruptSignalsEndTheProgramLikeClosingItsWindow) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  if (real_window::ManagerMissing(GetParam())) GTEST_SKIP() << "openbox is not installed";
  std::string program = std::string(UI_SMOKE_FORM_FILE);
  // Each signal starts the program anew.
  for (const char* signal : {"TERM", "INT"}) {
    // A shell starts a background program with SIGINT ignored; env gives it back the
    // signal's default, as a program started from a terminal has it.
    std::string script = "env --default-signal=INT '" + program + "' & pid=$!; xdotool search --sync --onlyvisible --name 'Steuerelemente' "
                         ">/dev/null; kill -" + std::string(signal) + " $pid; wait $pid; echo \"exit $?\"";
    int status = 0;
    std::string out = RunCommand(real_window::XvfbCommand(script, 60, "ASAN_OPTIONS=detect_leaks=0", GetParam()), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("exit 0\n"), std::string::npos) << signal << ": " << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, RealSmokeForm, ::testing::ValuesIn(real_window::kDesktops),
                         real_window::DesktopParamName());

TEST(SmokeForm, WithoutDisplayOrHeadlessSettingTheProgramSaysSoAndEnds) {
  std::string program = std::string(UI_SMOKE_FORM_FILE);
  int status = 0;
  // All three variables are removed and stderr is merged into the output, so the message can be
  // compared in full, and the status must be non-zero.
  std::string out = RunCommand("env -u KELVARO_HEADLESS -u DISPLAY -u WAYLAND_DISPLAY '" + program + "' 2>&1", status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(out, "no display: set DISPLAY, or KELVARO_HEADLESS=1 to run without one\n");
}

}  // namespace
