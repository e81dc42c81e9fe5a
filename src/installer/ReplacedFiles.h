#pragma once
// The user's files that an installation writes over. The unzip library
// announces each file before it puts it in place; at that moment a file of
// exactly that name that was in the target before is moved into a holding
// folder inside the target, whose name is new in every installation, so no
// archive entry can be named like it. A cleanup deletes what the installation wrote and
// puts the user's files back; a successful installation drops the copies of
// the files it wrote anew. Names are taken exactly as the library writes them:
// a file whose name differs only in case is another file and is never touched.
#include <set>
#include <string>
#include <vector>

namespace inst {

class TReplacedFiles {
 public:
  // A new installation into folder (Windows path ending in "\"); what an
  // earlier one kept must have been put back or dropped before.
  void Begin(const std::string& folder);
  // The library is about to write `name` (as it reported it) into the folder.
  // False when a file of that name is there and cannot be moved aside: the
  // installation must stop before the library writes over it.
  bool BeforeWrite(const std::string& name);
  // True once BeforeWrite refused a name in this installation.
  bool Refused() const { return refused_; }
  // Cleanup: deletes the file this installation wrote under `name`, exactly
  // that name and only when it was announced.
  void RemoveWritten(const std::string& name);
  // Cleanup: each kept file returns to its place, replacing what the
  // installation left there.
  void PutBack();
  // Success: a copy whose file the installation wrote anew goes; a file the
  // installation did not write returns to its place.
  void DropOrReturnCopies();

  struct Kept {
    std::string original;  // host path of the user's file
    std::string copy;      // host path of the copy in the holding folder
  };
  const std::vector<Kept>& Files() const { return kept_; }
  // Host path of the holding folder, empty while nothing was moved aside.
  const std::string& HoldingFolder() const { return holding_; }

 private:
  // Host path of `name` below the target, spelt as the library wrote it;
  // empty when the name does not stay inside.
  std::string HostPathOf(const std::string& name) const;
  bool MakeHoldingFolder();
  void DropHoldingFolder();

  std::string hostFolder_;
  std::string holding_;
  std::vector<Kept> kept_;
  std::set<std::string> announced_;
  bool refused_ = false;
};

}  // namespace inst
