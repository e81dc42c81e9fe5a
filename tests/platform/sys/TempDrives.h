#pragma once
// A fixture that gives each test its own temporary folders as drives C: and
// D:, and its own registry store, and puts everything back afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"

namespace systest {

class TempDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[] = "/tmp/kelvaro-sys-XXXXXX";
    ASSERT_NE(mkdtemp(buf), nullptr);
    root_ = buf;
    std::filesystem::create_directories(root_ + "/c");
    std::filesystem::create_directories(root_ + "/d");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd_ = cwd;
    const char* home = getenv("HOME");
    oldHome_ = home ? home : "";
    setenv("KELVARO_REGISTRY", (root_ + "/registry").c_str(), 1);
    plat::ResetDriveMap();
    plat::SetDriveMap("C=" + root_ + "/c;D=" + root_ + "/d");
    plat::SetCurrentDir("C:\\");
    plat::IOResult();
  }
  void TearDown() override {
    if (chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldCwd_;
    plat::ResetDriveMap();
    unsetenv("KELVARO_REGISTRY");
    setenv("HOME", oldHome_.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Host path below the temporary root.
  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  void WriteHost(const std::string& rel, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(Host(rel)).parent_path());
    std::ofstream(Host(rel), std::ios::binary) << content;
  }
  std::string ReadHost(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool HostExists(const std::string& rel) const { return std::filesystem::exists(Host(rel)); }
  // Files and folders anywhere under the root, for "nothing written elsewhere".
  size_t EntriesOutsideDrives() const {
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(root_)) {
      std::string name = e.path().filename().string();
      if (name != "c" && name != "d" && name != "registry") ++n;
    }
    return n;
  }

  std::string root_;
  std::string oldCwd_;
  std::string oldHome_;
};

}  // namespace systest
