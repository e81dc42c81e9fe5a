#pragma once
// The files of the target folder that an extraction with overwriting will
// replace. Before extracting, each such file is set aside under a free name
// beside it; a cleanup puts the user's files back, a successful installation
// drops the copies. Without this a cancelled installation would delete files
// that the user had before it.
#include <string>
#include <vector>

namespace inst {

class TReplacedFiles {
 public:
  // Sets aside every existing file of folder (ending in "\") that one of the
  // archive's entry names will be written to. The unzip library writes every
  // entry flat into the folder, under the last part of its name.
  void SetAside(const std::string& folder, const std::vector<std::string>& entryNames);
  // Cleanup: each set-aside file returns to its place, replacing what the
  // extraction left there.
  void PutBack();
  // Success: a copy whose file the extraction wrote anew goes; a file the
  // extraction did not write returns to its place.
  void Discard();

  struct Kept {
    std::string original;  // Windows path of the user's file
    std::string copy;      // where it waits meanwhile
  };
  const std::vector<Kept>& Files() const { return kept_; }

 private:
  std::vector<Kept> kept_;
};

// The name an entry is written under when stored folders are not recreated:
// the part after the last "/", "\" or ":"; empty for a folder entry.
std::string FlatEntryName(const std::string& stored);

}  // namespace inst
