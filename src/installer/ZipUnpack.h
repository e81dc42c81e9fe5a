// TZipUnpacker wraps Install.uzl for the installer. It reads the archive's
// entry headers itself (the progress display needs the count up front) and
// turns the library's callbacks into ordinary component events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "unzproto/UnzDecl.h"
#include "installer/ZipDecl.h"
#include "platform/ui/Component.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Strings.h"

namespace inst {

class TZipUnpacker : public plat::TComponent {
 public:
  // The unpacker reports to its form's window, so any other owner is refused
  // (EInvalidCast).
  explicit TZipUnpacker(plat::TComponent* AOwner);
  ~TZipUnpacker() override;

  // Published.
  bool Verbose = false;
  bool Trace = false;
  std::string ExtrBaseDir;
  AddOpts AddOptions;
  ExtrOpts ExtrOptions;
  SFXOpts SFXOptions;
  std::int32_t AddCompLevel = 9;
  std::string SFXPath;
  OvrOpts SFXOverWriteMode = OvrConfirm;
  std::string SFXCaption = "Self-extracting Archive";
  std::string SFXDefaultDir;
  std::string SFXCommandLine;
  plat::TNotifyEvent OnDirUpdate;
  TProgressEvent OnProgress;
  TMessageEvent OnMessage;

  // File specs of the next extraction (all entries when empty); cleared by it.
  plat::TStringList* FSpecArgs() const { return fSpecArgs_.get(); }
  void SetFSpecArgs(const plat::TStrings* lines);  // copies the lines
  const std::string& ZipFilename() const { return zipFilename_; }
  // Stores the name and reads the archive's entry headers.
  void SetZipFilename(const std::string& name);
  const std::string& Password() const { return password_; }
  void SetPassword(const std::string& password);  // kept to 255 characters
  const std::string& DLLDirectory() const { return dllDirectory_; }
  void SetDLLDirectory(const std::string& dir);

  // Raised from a progress handler to cancel the extraction in progress.
  std::uint8_t CancelRequested = 0;
  // Set while ExtractFiles runs.
  std::uint8_t ExtractBusy = 0;

  plat::HWND OwnerHandle() const { return ownerHandle_; }
  std::int32_t LastResult() const { return lastResult_; }
  std::int32_t FirstHeaderOffset() const { return firstHeaderOffset_; }
  const std::vector<std::unique_ptr<ZipDirEntry>>& Entries() const { return entries_; }
  const UnzExecParams& ExecParams() const { return *execParams_; }

  int EntryCount() const;
  // The uncompressed sizes of every entry the archive's central directory
  // lists, added up: what an extraction of the whole archive writes.
  std::uint64_t UncompressedTotal() const { return zipFilename_.empty() ? 0 : uncompressedTotal_; }
  void ClearEntries();
  void ReadDirectory();

  void LoadUnzipLibrary();
  void UnloadUnzipLibrary();
  void FillExecParams();
  void ExtractFiles();

  // The library's callback; OwnerComponent must be a TZipUnpacker.
  static std::int32_t UnzipCallback(UnzCallbackInfo* Info);

 private:
  plat::HWND ownerHandle_ = 0;
  std::vector<std::unique_ptr<ZipDirEntry>> entries_;
  std::unique_ptr<plat::TStringList> fSpecArgs_;
  std::string zipFilename_;
  std::int32_t lastResult_ = 0;
  std::string password_;
  std::int32_t firstHeaderOffset_ = 0;
  std::uint64_t uncompressedTotal_ = 0;
  std::string dllDirectory_;
  std::unique_ptr<UnzExecParams> execParams_;
};

// A CR or LF at the end, and then one just before it, become NUL; the
// length stays.
std::string StripLineEnd(std::string text);

}  // namespace inst
