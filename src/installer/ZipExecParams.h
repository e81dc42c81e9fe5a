// The texts that the library's parameter record points to while the library
// runs: the archive's name, the password and one line per file spec, each in
// a buffer of the width the record gives it and cut to fit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "unzproto/UnzDecl.h"

namespace plat {
class TStrings;
}

namespace inst {

class TExecTexts {
 public:
  // Fills the record's text fields; specs beyond the record's room are left out.
  TExecTexts(UnzExecParams& params, const std::string& archiveName, const std::string& password,
             const plat::TStrings& specs);
  // The buffers go, the specs last first, and the record keeps no address of them.
  ~TExecTexts();
  TExecTexts(const TExecTexts&) = delete;
  TExecTexts& operator=(const TExecTexts&) = delete;

 private:
  UnzExecParams& params_;
  std::unique_ptr<char[]> name_;
  std::unique_ptr<char[]> password_;
  std::vector<std::unique_ptr<char[]>> specs_;
};

}  // namespace inst
