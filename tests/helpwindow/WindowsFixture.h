#pragma once
// Headless application and a sound recorder for the tests of the shared windows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sys/Sound.h"
#include "platform/ui/Application.h"

namespace help_test {

class WindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("KELVARO_HEADLESS", "1", 0);
    static bool initialized = false;
    if (!initialized) plat::Application->Initialize();
    initialized = true;
  }

  void TearDown() override {
    plat::Application->OnActivate = nullptr;
    plat::Application->OnDeactivate = nullptr;
  }

  plat::RecordingAudio& audio = plat::UseRecordingAudio();
};

}  // namespace help_test
