// Shared set-up of the archive component's tests: an owner form, the
// component, captured messages, a temporary folder and Windows names for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "installer/ZipMessage.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Form.h"

namespace ztest {

class ZipUnpackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDir_ = std::filesystem::current_path();
    std::string templ = (std::filesystem::temp_directory_path() / "zipunpack-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    host_ = templ;
    inst::SetZipMessageSink([this](const std::string& m) { messages.push_back(m); });
    form = std::make_unique<plat::TForm>(nullptr);
    zip = new inst::TZipUnpacker(form.get());
    zip->OnDirUpdate = [this](plat::TObject*) { ++dirUpdates; };
  }
  void TearDown() override {
    form.reset();  // frees the component it owns
    inst::SetZipMessageSink(nullptr);
    std::error_code ec;
    std::filesystem::current_path(previousDir_, ec);
    std::filesystem::remove_all(host_, ec);
  }

  // Host and Windows names of a file in the temporary folder.
  std::string Host(const std::string& name) const { return host_ + "/" + name; }
  std::string Win(const std::string& name) const { return plat::WindowsPath(Host(name)).path; }
  std::string WriteArchive(const std::string& name, const std::string& bytes) const {
    std::ofstream f(Host(name), std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Win(name);
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static std::string MediumWin() { return plat::WindowsPath(KELVARO_MEDIUM_DIR).path; }

  std::unique_ptr<plat::TForm> form;
  inst::TZipUnpacker* zip = nullptr;
  std::vector<std::string> messages;
  int dirUpdates = 0;

 private:
  std::string host_;
  std::filesystem::path previousDir_;
};

}  // namespace ztest
