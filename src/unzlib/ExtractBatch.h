// One call of the library: every wanted entry of the archive into the
// current folder, reported through the caller's callback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "unzproto/UnzDecl.h"
#include "unzlib/EntryHeaders.h"
#include "unzlib/FolderCache.h"
#include "unzlib/Reporter.h"

struct zip;

namespace unz {

struct ExtractSettings {
  std::string archive;
  std::string password;
  std::vector<std::string> specs;
  bool test = false;
  bool keepFolders = false;
  bool overwrite = false;
  bool update = false;
  bool freshen = false;
  bool quiet = false;
  bool trace = false;
};

// Reads the settings out of the caller's record. Texts are read no further
// than their buffers reach, so an unterminated text is cut, never overrun.
ExtractSettings ReadSettings(const inst::UnzExecParams& params);

class ExtractBatch {
 public:
  ExtractBatch(ExtractSettings settings, Reporter& reporter)
      : s_(std::move(settings)), rep_(reporter) {}

  // 0 when every wanted entry was done, else the first error number.
  std::int32_t Run();

 private:
  void Entry(zip* archive, int folder, std::int64_t index);
  void Fail(inst::UnzErrorNumber error, const std::string& text);
  void Notice(inst::UnzErrorNumber error, const std::string& text);

  ExtractSettings s_;
  Reporter& rep_;
  std::int32_t result_ = inst::UnzErrNone;
  bool abort_ = false;  // a failure that ends the whole batch (disk full)
  FolderCache folders_;
  EntryHeaders headers_;
  std::vector<char> buffer_ = std::vector<char>(inst::UnzStepBytes);
};

}  // namespace unz
