// Drives Install.uzl the way the installer does: loaded at run time, a
// parameter record with text buffers of their exact sizes (so that reading
// past one is caught), and every callback recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "unzproto/UnzDecl.h"

namespace ztest {

struct UnzEvent {
  int kind;
  int error;
  int size;
  std::int64_t size64;
  std::string text;
};

struct UnzRun {
  std::int32_t result = 0;
  std::vector<UnzEvent> events;

  int Count(int kind) const;
  // Events of kind 5 (failures), as "number: text" lines for failure output.
  std::string Failures() const;
  bool HasError(int error) const;
};

struct UnzOptions {
  std::string password;
  std::vector<std::string> specs;
  bool dirNames = false;
  bool overwrite = true;
  bool test = false;
  bool quiet = true;
  bool update = false;
  bool freshen = false;
  // Called with every event; its result goes back to the library.
  std::function<int(const UnzEvent&)> answer;
  // Last changes to the record before the call (own buffers, odd counts).
  std::function<void(inst::UnzExecParams&)> adjust;
};

class UnzLibrary {
 public:
  // The library built into the medium folder.
  UnzLibrary();
  ~UnzLibrary();
  bool Loaded() const { return exec_ != nullptr && version_ != nullptr; }
  std::int32_t Version() const { return version_(); }

  // Extracts `archive` (a host path) into the current folder.
  UnzRun Run(const std::string& archive, const UnzOptions& options) const;
  // Calls the entry point with a record prepared by the caller.
  std::int32_t Exec(inst::UnzExecParams& params) const { return exec_(&params); }

 private:
  void* handle_ = nullptr;
  inst::UnzLibExecProc exec_ = nullptr;
  inst::GetUnzLibVersionProc version_ = nullptr;
};

// A fresh folder under the system's temporary folder, removed with all it
// holds (read-only parts included) on destruction.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Makes the given folder current for the scope's life.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& path);
  ~CurrentFolder();

 private:
  std::string previous_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// Names in a folder, sorted, "." and ".." left out.
std::vector<std::string> ListFolder(const std::string& path);
// Deterministic test data: random bytes, or text that compresses well.
std::string RandomBytes(std::size_t size, std::uint32_t seed);
std::string TextBytes(std::size_t size, std::uint32_t seed);
// Runs a shell command quietly; true on exit code 0.
bool Shell(const std::string& command);
// Runs `body` in a child process and returns its exit code (-1 when it died),
// for tests that change process-wide limits or rights.
int InChild(const std::function<int()>& body);
// Drops the rights that let the superuser write into read-only folders
// (only in the calling process; for InChild bodies).
void DropFileRights();

}  // namespace ztest
