#pragma once
// A fixture that runs the installer headless on the real medium (its
// install.dat and Install.uzl): drive C: in a temporary folder, D: mapped to
// a drive without free space, Z: the host's root (where the medium lies), a
// registry store of its own whose shell folders lie on C:, and a recorder
// for the sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/Sound.h"
#include "support/TestDriver.h"

namespace installer_test {

class InstallRun : public ::testing::Test {
 public:
  static std::string Slurp(const std::filesystem::path& p);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Host path below drive C:.
  std::filesystem::path OnC(const std::string& relative) const { return drive_ / relative; }
  // A medium of the test: the real Install.uzl still loads, install.dat is the given file.
  void UseMedium(const std::filesystem::path& hostFolder);
  // The path the user chose.
  void SetTarget(const std::string& windowsPath);
  // Clicks "Start"; the notices the procedure shows are answered with "OK".
  void ClickStart();
  // Runs `during` inside the progress event of the n-th new file (1 = first),
  // before the installer's handler sees it.
  void DuringFile(int n, std::function<void()> during);
  // Puts a click on a control into the input queue without serving it: the
  // installer's own message processing has to serve it. The press is stamped
  // `afterMs` after now on the display's clock: a user who aims at a button
  // that has just appeared takes his time; a double click is quicker.
  void QueueClick(plat::TControl* c, uint32_t afterMs = 1000);
  // The same at a point of a form's client area.
  void QueueClickAt(plat::TCustomForm* form, plat::TPoint at, uint32_t afterMs = 1000);
  // The main window as the user sees it, written to the build folder's screenshots.
  void Screenshot(const std::string& name);
  // Lets time pass on the clock, firing the timers.
  void Advance(uint32_t ms) { driver_->Advance(ms); }
  // The notices and message boxes shown so far, their texts "|"-joined.
  const std::vector<std::string>& Modals() const { return driver_->ModalLog(); }
  // The entry names of the medium's install.dat.
  static std::vector<std::string> ArchiveNames();

  std::filesystem::path root_;
  std::filesystem::path drive_;
  std::filesystem::path medium_;
  plat::RecordingAudio* audio_ = nullptr;
  std::unique_ptr<plat::TTestDriver> driver_;
  int newFiles_ = 0;
};

// The fields that lnkinfo prints, by label; empty when it cannot read the file.
std::map<std::string, std::string> LnkInfo(const std::filesystem::path& file);

}  // namespace installer_test
