#pragma once
// The stress tests that drive a program of the built medium in a real window,
// round after round, on a display that a screen reader keeps busy: bare, and
// under a window manager that maps its windows late. The program must live
// through every round and the display report no error.
//
// Only test programs that are given the screen reader and the slow-mapping shim
// (SCREEN_READER_FILE, SLOW_MAP_SHIM_FILE) include this.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RealWindow.h"

namespace real_window {

// A test of one medium program, run on each desktop; it skips where the
// desktop's tools are missing and fails at once where the program is.
class RealStressTest : public ::testing::TestWithParam<Desktop> {
 protected:
  explicit RealStressTest(const std::string& program) : program_(std::string(KELVARO_MEDIUM_DIR) + "/" + program) {}

  void SetUp() override {
    if (const std::string why = MissingForDesktop(GetParam()); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(std::filesystem::exists(program_)) << program_;
  }

  const std::string& Program() const { return program_; }

  // Loads the display for a minute, runs `start` (a command line that starts
  // the program) and finds its window `name` ($pid, $wid, and the window's
  // place in $X and $Y), then runs `round` up to `rounds` times while the
  // program lives. Prints "rounds N" for the rounds run and, half a second
  // after the last, "alive" when the program still runs; then ends it. Gives
  // what the script printed, stopped after `seconds`.
  std::string RunRounds(const std::string& start, const std::string& name, int rounds, const std::string& round,
                        int seconds) const {
    const std::string script =
        PollFunctions() + StartBusyDesktop(GetParam(), SCREEN_READER_FILE, SLOW_MAP_SHIM_FILE, 60) +
        StartAndFindWindow(start, name) +
        "eval $(xdotool getwindowgeometry --shell $wid); i=0; while [ $i -lt " + std::to_string(rounds) +
        " ] && kill -0 $pid 2>/dev/null; do i=$((i+1)); " + round +
        " done; echo \"rounds $i\"; sleep 0.5; if kill -0 $pid 2>/dev/null; then echo alive; kill $pid; fi; "
        "wait $pid";
    int status = 0;
    return RunUnderXvfb(script, seconds, status);
  }

  // What RunRounds printed shows every round run, the program alive after
  // them and no X error.
  void ExpectLivedThroughRounds(const std::string& out, int rounds) const {
    EXPECT_NE(out.find("rounds " + std::to_string(rounds) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("alive\n"), std::string::npos) << program_ << " is still running: " << out;
    EXPECT_FALSE(ShowsXError(out)) << out;
  }

 private:
  std::string program_;
};

}  // namespace real_window
