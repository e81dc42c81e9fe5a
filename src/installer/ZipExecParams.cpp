/*
 * Fills the unzip library's parameter record before a run. FillExecParams sets the flags from the
 * unpacker's options. A TExecTexts object, held for the length of one run, points the record's
 * text fields at buffers it owns and clears those pointers again when it is destroyed.
 */
#include "installer/ZipExecParams.h"

#include <algorithm>
#include <cstring>

#include "installer/ZipUnpack.h"
#include "platform/ui/Strings.h"

namespace inst {

namespace {

// The record takes its yes/no fields as UnzTrue or UnzFalse, not as C++ bools.
std::int32_t Flag(bool b) { return b ? UnzTrue : UnzFalse; }

// A text copied into a NUL-terminated buffer of `size` bytes, cut to fit.
std::unique_ptr<char[]> TextBuffer(const std::string& text, std::size_t size) {
  std::unique_ptr<char[]> buffer(new char[size]);
  // `size` must be at least 1, since one byte is kept for the NUL. For example, "abc" in 8 bytes
  // copies 3 bytes and zeroes the other 5.
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer.get(), text.data(), n);
  std::memset(buffer.get() + n, 0, size - n);
  return buffer;
}

}  // namespace

TExecTexts::TExecTexts(UnzExecParams& params, const std::string& archiveName, const std::string& password,
                       const plat::TStrings& specs)
    : params_(params),
      name_(TextBuffer(archiveName, UnzNameBufferSize)),
      password_(TextBuffer(password, UnzPasswordBufferSize)) {
  params_.ZipNameText = name_.get();
  params_.PasswordText = password_.get();
  params_.SpecCount = 0;
  // Spec lines are stored in order, and SpecCount counts only those stored.
  for (int i = 0; i < specs.Count(); ++i) {
    if (params_.SpecCount >= UnzMaxSpecs) break;  // the record has no room for more
    specs_.push_back(TextBuffer(specs.Strings(i), UnzSpecBufferSize));
    params_.SpecTexts[params_.SpecCount++] = specs_.back().get();
  }
}

TExecTexts::~TExecTexts() {
  // Each pointer in the record is cleared before its buffer is freed.
  for (int i = params_.SpecCount - 1; i >= 0; --i) params_.SpecTexts[i] = nullptr;
  while (!specs_.empty()) specs_.pop_back();
  params_.SpecCount = 0;
  params_.PasswordText = nullptr;
  password_.reset();
  params_.ZipNameText = nullptr;
  name_.reset();
}

void TZipUnpacker::FillExecParams() {
  UnzExecParams& p = *execParams_;
  p.WindowHandle = reinterpret_cast<void*>(ownerHandle_);
  p.OwnerComponent = static_cast<plat::TObject*>(this);
  p.ParamsVersion = UnzParamsVersion;
  p.CallbackAddr = &TZipUnpacker::UnzipCallback;
  p.TraceFlag = Flag(Trace);
  p.Reserved1 = 0;
  p.TestFlag = Flag(ExtrOptions.Contains(ExtrTest));
  p.Reserved2 = 0;
  p.Reserved3 = 0;
  p.QuietFlag = UnzTrue;
  p.VerboseFlag = Flag(Verbose);
  // Tracing forces verbose output whatever Verbose says.
  if (p.TraceFlag) p.VerboseFlag = UnzTrue;
  p.UpdateFlag = Flag(ExtrOptions.Contains(ExtrUpdate));
  p.FreshenFlag = Flag(ExtrOptions.Contains(ExtrFreshen));
  // When both Update and Freshen are chosen, Update wins.
  if (p.FreshenFlag && p.UpdateFlag) p.FreshenFlag = UnzFalse;
  p.DirNamesFlag = Flag(ExtrOptions.Contains(ExtrDirNames));
  p.OverwriteFlag = Flag(ExtrOptions.Contains(ExtrOverWrite));
  p.Marker = UnzParamsMarker;
}

}  // namespace inst
