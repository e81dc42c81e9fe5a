#pragma once
// A fixture that starts the installer's four windows headless, on a drive C:
// in a temporary folder, with a registry store and a sound recorder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/sys/Sound.h"
#include "support/TestDriver.h"

namespace installer_test {

class InstallerWindows : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Windows path below drive C: of the test.
  std::filesystem::path HostOf(const std::string& relative) const { return drive_ / relative; }
  void MakeFolder(const std::string& relative) const;
  // Names of the sounds played so far, with "!" after a synchronous one.
  std::string Sounds() const;
  // The window as the user sees it, written to the build folder's screenshots.
  void Screenshot(plat::TCustomForm* form, const std::string& name);

  std::filesystem::path root_;
  std::filesystem::path drive_;
  std::filesystem::path hostFolder_;
  plat::RecordingAudio* audio_ = nullptr;
  std::unique_ptr<plat::TTestDriver> driver_;
};

// The pixels of two bitmaps are the same.
bool SamePicture(plat::TBitmap& a, plat::TBitmap& b);
// The pixels of a form's surface at a control's place show the bitmap.
bool ShowsPicture(plat::TControl* c, plat::TBitmap& b);

}  // namespace installer_test
