// One call of the library: every wanted entry of the archive into the
// current folder, reported through the caller's callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "unzproto/UnzDecl.h"
#include "unzlib/EntryHeaders.h"
#include "unzlib/FolderCache.h"
#include "unzlib/Reporter.h"

struct zip;

namespace unz {

class ArchiveSource;
class DecryptAhead;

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
  ExtractBatch(ExtractSettings settings, Reporter& reporter);
  ~ExtractBatch();

  // 0 when every wanted entry was done, else the first error number.
  std::int32_t Run();

 private:
  struct Described;
  void Entry(zip* archive, ArchiveSource& file, int folder, std::int64_t index);
  // Entry `index`, described ahead or now; Describe describes it now.
  std::unique_ptr<Described> TakeDescribed(zip* archive, std::int64_t index);
  std::unique_ptr<Described> Describe(zip* archive, std::int64_t index);
  // Plans to decrypt the entries after entry `after` beside the current one.
  void PlanAhead(zip* archive, ArchiveSource& file, std::int64_t after);
  void Fail(inst::UnzErrorNumber error, const std::string& text);
  void Notice(inst::UnzErrorNumber error, const std::string& text);

  ExtractSettings s_;
  Reporter& rep_;
  std::int32_t result_ = inst::UnzErrNone;
  bool abort_ = false;  // a failure that ends the whole batch (disk full)
  FolderCache folders_;
  EntryHeaders headers_;
  // Data is read, decrypted and written in pieces of this size: large enough
  // that system calls and the calls through the readers cost little, small
  // enough to stay in the processor's second-level cache.
  static constexpr std::size_t kReadSize = 256 * 1024;
  std::unique_ptr<char[]> buffer_;
  std::int64_t count_ = 0;  // entries in the archive
  std::unique_ptr<DecryptAhead> ahead_;
  std::deque<std::unique_ptr<Described>> described_;  // the next entries, when described ahead
};

}  // namespace unz
