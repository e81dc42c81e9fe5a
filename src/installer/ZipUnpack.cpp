// The archive component: its settings, the reading of the entry headers and
// the run of one extraction through the unzip library.
#include "installer/ZipUnpack.h"

#include <cstring>
#include <exception>

#include "installer/LibraryArchiveName.h"
#include "installer/UnzLibrary.h"
#include "installer/ZipDataSizes.h"
#include "installer/ZipExecParams.h"
#include "installer/ZipHeaderInput.h"
#include "installer/ZipHeaderScan.h"
#include "installer/ZipMessage.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Streams.h"
#include "platform/ui/Form.h"

namespace inst {

namespace {

// A self-extracting archive's program part comes first; its archive is looked for after it.
constexpr std::int64_t kSelfExtractorStart = 14000;
constexpr std::size_t kMaxPassword = 255;

}  // namespace

// The form's window handle is later passed to the library as WindowHandle, and the parameter
// record starts out all zero.
TZipUnpacker::TZipUnpacker(plat::TComponent* AOwner)
    : plat::TComponent(AOwner),
      fSpecArgs_(std::make_unique<plat::TStringList>()),
      execParams_(std::make_unique<UnzExecParams>()) {
  auto* form = dynamic_cast<plat::TCustomForm*>(AOwner);
  if (!form) throw plat::EInvalidCast();
  ownerHandle_ = form->Handle();
  std::memset(execParams_.get(), 0, sizeof *execParams_);
}

TZipUnpacker::~TZipUnpacker() { ClearEntries(); }

void TZipUnpacker::SetFSpecArgs(const plat::TStrings* lines) { fSpecArgs_->Assign(lines); }

// Setting a name rescans the file at once, so Entries, FirstHeaderOffset and UncompressedTotal
// follow the new archive.
void TZipUnpacker::SetZipFilename(const std::string& name) {
  zipFilename_ = name;
  ReadDirectory();
}

void TZipUnpacker::SetPassword(const std::string& password) {
  password_ = password.substr(0, kMaxPassword);
}

void TZipUnpacker::SetDLLDirectory(const std::string& dir) {
  if (dir == dllDirectory_) return;
  std::string value = dir;
  // One trailing backslash is dropped, so "dir\" becomes "dir". The equality check above compares
  // against the unstripped text.
  if (!value.empty() && value.back() == '\\') value.pop_back();
  dllDirectory_ = value;
}

int TZipUnpacker::EntryCount() const {
  // With no archive named the count is 0, whatever the list holds.
  if (zipFilename_.empty()) return 0;
  return static_cast<int>(entries_.size());
}

void TZipUnpacker::ClearEntries() {
  while (!entries_.empty()) entries_.pop_back();
}

void TZipUnpacker::ReadDirectory() {
  ClearEntries();
  uncompressedTotal_ = 0;
  // A missing file still raises OnDirUpdate, with an empty entry list.
  if (!plat::FileExists(zipFilename_)) {
    if (OnDirUpdate) OnDirUpdate(this);
    return;
  }
  firstHeaderOffset_ = 0;
  auto stream = std::make_unique<plat::TFileStream>(zipFilename_, plat::fmOpenRead | plat::fmShareDenyWrite);
  std::exception_ptr error;
  try {
    // The extension is compared in upper case, so ".exe" also starts the scan past the
    // self-extractor's program.
    if (plat::UpperCase(plat::ExtractFileExt(zipFilename_)) == ".EXE")
      stream->Seek(kSelfExtractorStart, plat::soFromBeginning);
    ZipHeaderInput in(*stream);
    ScanHeaders(in, {entries_, firstHeaderOffset_});
    // This is a fresh directory reader, because UncompressedTotal walks the whole directory. It
    // runs only when the scan threw nothing.
    uncompressedTotal_ = TCentralDirectory(*stream).UncompressedTotal();
  } catch (...) {
    // The error is held so that the file is closed and OnDirUpdate sees the entries found so far
    // before the exception goes on.
    error = std::current_exception();
  }
  stream.reset();
  if (OnDirUpdate) OnDirUpdate(this);
  if (error) std::rethrow_exception(error);
}

void TZipUnpacker::ExtractFiles() {
  lastResult_ = 0;
  if (!plat::FileExists(zipFilename_)) {
    ShowZipMessage("Error - no zip file specified");
    return;
  }
  // A call made while a run is going, for example from an event handler, returns at once.
  if (ExtractBusy) return;
  ExtractBusy = 1;
  CancelRequested = 0;

  // Only a library loaded by this call is unloaded at its end; one loaded before stays loaded.
  bool loadedHere = false;
  if (!UnzLibHandle) {
    LoadUnzipLibrary();
    loadedHere = true;
  }
  // When LoadUnzipLibrary fails, the handle stays null and no run takes place.
  if (!UnzLibHandle) {
    ExtractBusy = 0;
    return;
  }
  if (!ExtrBaseDir.empty()) {
    // The library writes into the current folder: a folder that is missing or
    // cannot be entered would leave it writing wherever the process stands.
    if (plat::DirectoryExists(ExtrBaseDir))
      plat::ChDir(ExtrBaseDir);
    else
      plat::SetInOutRes(plat::ERROR_PATH_NOT_FOUND);
    // IOResult reports either a failed ChDir or the path error set just above.
    if (plat::IOResult() != 0) {
      ShowZipMessage("Cannot enter " + ExtrBaseDir);
      lastResult_ = UnzErrCreateFile;
      if (loadedHere) UnloadUnzipLibrary();
      ExtractBusy = 0;
      return;
    }
  }
  FillExecParams();

  {
    // The name and texts live only inside this block, so the record's text pointers are cleared
    // before the library can be unloaded.
    const TLibraryArchiveName archive(zipFilename_);
    const TExecTexts texts(*execParams_, archive.Text(), password_, *fSpecArgs_);
    if (UnzLibExec) {
      try {
        lastResult_ = UnzLibExec(execParams_.get());
      } catch (...) {
        // An exception from the library is caught here, and lastResult_ keeps the 0 it was given
        // at the start.
        ShowZipMessage("Fatal DLL Error: abort exception");
      }
    }
    // The specs are cleared after every run, however it ended.
    fSpecArgs_->Clear();
  }

  if (loadedHere) UnloadUnzipLibrary();
  // The cancel flag is reset, so a request made during this run does not stop the next one.
  CancelRequested = 0;
  ExtractBusy = 0;
}

}  // namespace inst
