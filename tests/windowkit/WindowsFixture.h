#pragma once
// Headless application and a sound recorder for the tests of the shared windows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sys/Sound.h"
#include "platform/ui/Application.h"
#include "support/Headless.h"

namespace windowkit_test {

class WindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { plat::StartHeadlessApplication(); }

  void TearDown() override {
    plat::Application->OnActivate = nullptr;
    plat::Application->OnDeactivate = nullptr;
  }

  plat::RecordingAudio& audio = plat::UseRecordingAudio();
};

}  // namespace windowkit_test
