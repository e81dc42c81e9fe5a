#include "installer/ZipUnpack.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "installer/UnzLibrary.h"
#include "installer/ZipDataSizes.h"
#include "installer/ZipMessage.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/Ansi.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/FileRoutines.h"
#include "platform/sys/Library.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Streams.h"
#include "platform/ui/Form.h"

namespace inst {

namespace {

constexpr const char* kLibraryName = "Install.uzl";
// A self-extracting archive's program part comes first; its archive is looked for after it.
constexpr std::int64_t kSelfExtractorStart = 14000;
constexpr int kMaxTries = 60000;
// Longest name kept of an entry: its buffer has 256 bytes with the NUL.
constexpr std::size_t kMaxEntryName = 255;
constexpr std::size_t kMaxPassword = 255;

std::int32_t Flag(bool b) { return b ? UnzTrue : UnzFalse; }

// A text copied into a NUL-terminated buffer of `size` bytes, cut to fit.
std::unique_ptr<char[]> TextBuffer(const std::string& text, std::size_t size) {
  std::unique_ptr<char[]> buffer(new char[size]);
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer.get(), text.data(), n);
  std::memset(buffer.get() + n, 0, size - n);
  return buffer;
}

}  // namespace

// Reads the archive through a buffer, so that the byte-wise scan does not cost
// a system call per byte; positions are those of the file.
class ZipHeaderInput {
 public:
  explicit ZipHeaderInput(plat::TStream& stream) : stream_(stream) {
    size_ = stream_.Size();
    pos_ = stream_.Position();
  }
  std::int64_t Size() const { return size_; }
  std::int64_t Position() const { return pos_; }
  // Short reads only happen at the end of the file.
  std::int64_t Read(void* out, std::int64_t count) {
    auto* dst = static_cast<std::uint8_t*>(out);
    std::int64_t done = 0;
    while (done < count) {
      if (next_ == filled_ && !Fill()) break;
      const std::int64_t n = std::min<std::int64_t>(count - done, filled_ - next_);
      std::memcpy(dst + done, buffer_ + next_, static_cast<std::size_t>(n));
      next_ += static_cast<std::size_t>(n);
      done += n;
      pos_ += n;
    }
    return done;
  }
  bool ReadByte(std::uint8_t& b) { return Read(&b, 1) == 1; }
  // Runs `read` on the stream itself; the buffered position stays as it was.
  template <typename Read>
  auto Apart(Read read) {
    auto result = read(stream_);
    stream_.Seek(pos_ + static_cast<std::int64_t>(filled_ - next_), plat::soFromBeginning);
    return result;
  }
  // Moves by `delta` bytes; the new position (as the stream reports it).
  std::int64_t SeekRelative(std::int64_t delta) {
    const std::int64_t target = pos_ + delta;
    const std::int64_t bufferStart = pos_ - static_cast<std::int64_t>(next_);
    if (target >= bufferStart && target <= bufferStart + static_cast<std::int64_t>(filled_)) {
      next_ = static_cast<std::size_t>(target - bufferStart);
      pos_ = target;
      return pos_;
    }
    const std::int64_t landed = stream_.Seek(target, plat::soFromBeginning);
    next_ = filled_ = 0;
    if (landed >= 0) pos_ = landed;
    return landed;
  }

 private:
  bool Fill() {
    if (stream_.Position() != pos_) stream_.Seek(pos_, plat::soFromBeginning);
    const std::int64_t n = stream_.Read(buffer_, sizeof buffer_);
    next_ = 0;
    filled_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    return filled_ > 0;
  }

  plat::TStream& stream_;
  std::int64_t size_ = 0;
  std::int64_t pos_ = 0;
  std::uint8_t buffer_[8192];
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
};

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
  if (!value.empty() && value.back() == '\\') value.pop_back();
  dllDirectory_ = value;
}

int TZipUnpacker::EntryCount() const {
  if (zipFilename_.empty()) return 0;
  return static_cast<int>(entries_.size());
}

void TZipUnpacker::ClearEntries() {
  while (!entries_.empty()) entries_.pop_back();
}

void TZipUnpacker::ReadDirectory() {
  ClearEntries();
  if (!plat::FileExists(zipFilename_)) {
    if (OnDirUpdate) OnDirUpdate(this);
    return;
  }
  firstHeaderOffset_ = 0;
  auto stream = std::make_unique<plat::TFileStream>(zipFilename_, plat::fmOpenRead | plat::fmShareDenyWrite);
  std::exception_ptr error;
  try {
    if (plat::UpperCase(plat::ExtractFileExt(zipFilename_)) == ".EXE")
      stream->Seek(kSelfExtractorStart, plat::soFromBeginning);
    ZipHeaderInput in(*stream);
    ScanHeaders(in);
  } catch (...) {
    error = std::current_exception();
  }
  stream.reset();
  if (OnDirUpdate) OnDirUpdate(this);
  if (error) std::rethrow_exception(error);
}

namespace {

constexpr std::uint32_t kMaskedSize = 0xFFFFFFFF;
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;

// The local header leaves the size of the data to a ZIP64 field or a data descriptor.
bool HasUnstatedSize(const ZipDirEntry& e) {
  return e.CompressedSize == kMaskedSize || e.UncompressedSize == kMaskedSize ||
         (e.GeneralFlags & kDataDescriptorFlag) != 0;
}

}  // namespace

std::uint64_t TZipUnpacker::DataSize(const ZipDirEntry& e, std::int64_t headerAt,
                                     const std::vector<std::uint8_t>& extra, ZipHeaderInput& in) {
  if (!HasUnstatedSize(e)) return e.CompressedSize;
  // A streaming tool writes its sizes (ZIP64 ones too) only after the data.
  if (e.GeneralFlags & kDataDescriptorFlag) {
    if (!centralSizes_) centralSizes_ = in.Apart(CentralDataSizes);
    const auto it = centralSizes_->find(headerAt);
    if (it != centralSizes_->end()) return it->second;
  }
  if (e.CompressedSize == kMaskedSize || e.UncompressedSize == kMaskedSize)
    if (const auto zip64 = LocalZip64CompressedSize(extra)) return *zip64;
  return e.CompressedSize;
}

void TZipUnpacker::ScanHeaders(ZipHeaderInput& in) {
  centralSizes_.reset();
  bool scanning = true;
  int tries = 0;
  for (;;) {
    std::uint32_t signature = 0;
    if (scanning) {
      std::uint8_t b = 0;
      if (!in.ReadByte(b) || ++tries > kMaxTries) {
        ShowZipMessage("No valid zip entries found");
        return;
      }
      if (b != 'P') continue;
      bool matched = true;
      for (std::uint8_t want : {std::uint8_t('K'), std::uint8_t(3), std::uint8_t(4)}) {
        if (!in.ReadByte(b)) {
          ShowZipMessage("No valid zip entries found");
          return;
        }
        if (b != want) {
          matched = false;
          break;
        }
      }
      if (!matched) continue;
      scanning = false;
      signature = LocalHeaderSignature;
      firstHeaderOffset_ = static_cast<std::int32_t>(in.Position() - 4);
    } else {
      std::uint8_t sig[4];
      if (in.Read(sig, 4) < 4) throw plat::EStreamError("Error reading Zip File");
      signature = plat::ByteReader(sig, sizeof sig).U32();
    }

    if (signature == LocalHeaderSignature) {
      const std::int64_t headerAt = in.Position() - 4;
      auto entry = std::make_unique<ZipDirEntry>();
      std::uint8_t h[LocalHeaderRest];
      bool complete = in.Read(h, LocalHeaderRest) == LocalHeaderRest;
      if (complete) {
        plat::ByteReader fields(h, sizeof h);
        entry->VersionNeeded = fields.U16();
        entry->GeneralFlags = fields.U16();
        entry->CompressionMethod = fields.U16();
        entry->ModTime = fields.U16();
        entry->ModDate = fields.U16();
        entry->Crc32 = fields.U32();
        entry->CompressedSize = fields.U32();
        entry->UncompressedSize = fields.U32();
        entry->FileNameLength = fields.U16();
        entry->ExtraFieldLength = fields.U16();
        // The name buffer holds 255 characters and its NUL; a longer name is
        // cut there and the rest of it passed over.
        char name[kMaxEntryName + 1] = {};
        const std::int64_t kept = std::min<std::int64_t>(entry->FileNameLength, kMaxEntryName);
        const std::int64_t rest = entry->FileNameLength - kept;
        complete = in.Read(name, kept) == kept;
        if (complete && rest > 0) {
          complete = in.Position() + rest <= in.Size() && in.SeekRelative(rest) == in.Position();
        }
        if (complete) entry->FileName.assign(name, strnlen(name, sizeof name));
      }
      if (!complete) {
        if (entries_.empty()) {
          scanning = true;
          continue;
        }
        throw plat::EStreamError("Error 2 reading Zip file");
      }
      const std::int64_t stated = HasUnstatedSize(*entry) ? 0 : entry->CompressedSize;
      if (in.Position() + entry->ExtraFieldLength + stated > in.Size() - EndOfCentralSize) {
        if (entries_.empty()) {
          scanning = true;
          continue;
        }
        throw plat::EStreamError("Error 3 reading Zip file");
      }
      std::vector<std::uint8_t> extra(entry->ExtraFieldLength);
      if (in.Read(extra.data(), entry->ExtraFieldLength) != entry->ExtraFieldLength)
        throw plat::EStreamError("Error 4 reading Zip file");
      const std::uint64_t dataSize = DataSize(*entry, headerAt, extra, in);
      if (dataSize > static_cast<std::uint64_t>(std::max<std::int64_t>(0, in.Size() - EndOfCentralSize - in.Position()))) {
        if (entries_.empty()) {
          scanning = true;
          continue;
        }
        throw plat::EStreamError("Error 3 reading Zip file");
      }
      // A data descriptor after the data is passed over by the signature loop.
      const std::int64_t expected = in.Position() + static_cast<std::int64_t>(dataSize);
      if (in.SeekRelative(static_cast<std::int64_t>(dataSize)) != expected)
        throw plat::EStreamError("Error 5 reading Zip file");
      entries_.push_back(std::move(entry));
      continue;
    }
    if (signature == CentralHeaderSignature || signature == EndOfCentralSignature) return;
  }
}

void TZipUnpacker::LoadUnzipLibrary() {
  std::string name;
  if (!dllDirectory_.empty() && plat::FileExists(dllDirectory_ + "\\" + kLibraryName))
    name = dllDirectory_ + "\\" + kLibraryName;
  else
    name = kLibraryName;

  plat::SetErrorMode(plat::SEM_FAILCRITICALERRORS | plat::SEM_NOGPFAULTERRORBOX);
  void* handle = nullptr;
  try {
    handle = plat::LoadLibrary(name);
  } catch (...) {
    plat::SetErrorMode(0);
    throw;
  }
  plat::SetErrorMode(0);
  if (reinterpret_cast<std::uintptr_t>(handle) <= 32) {
    UnzLibHandle = nullptr;
    ShowZipMessage("Install.uzl not found");
    return;
  }
  UnzLibHandle = handle;
  if (Trace) ShowZipMessage("UNZ DLL Loaded");
  UnzLibExec = reinterpret_cast<UnzLibExecProc>(plat::GetProcAddress(UnzLibHandle, UnzLibExecName));
  if (!UnzLibExec) ShowZipMessage(std::string(UnzLibExecName) + " function not found in " + kLibraryName);
  GetUnzLibVersion =
      reinterpret_cast<GetUnzLibVersionProc>(plat::GetProcAddress(UnzLibHandle, GetUnzLibVersionName));
  if (!GetUnzLibVersion)
    ShowZipMessage(std::string(GetUnzLibVersionName) + " function not found in " + kLibraryName);
}

void TZipUnpacker::UnloadUnzipLibrary() {
  if (UnzLibHandle) plat::FreeLibrary(UnzLibHandle);
  UnzLibHandle = nullptr;
  UnzLibExec = nullptr;
  GetUnzLibVersion = nullptr;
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
  if (p.TraceFlag) p.VerboseFlag = UnzTrue;
  p.UpdateFlag = Flag(ExtrOptions.Contains(ExtrUpdate));
  p.FreshenFlag = Flag(ExtrOptions.Contains(ExtrFreshen));
  if (p.FreshenFlag && p.UpdateFlag) p.FreshenFlag = UnzFalse;
  p.DirNamesFlag = Flag(ExtrOptions.Contains(ExtrDirNames));
  p.OverwriteFlag = Flag(ExtrOptions.Contains(ExtrOverWrite));
  p.Marker = UnzParamsMarker;
}

void TZipUnpacker::ExtractFiles() {
  lastResult_ = 0;
  if (!plat::FileExists(zipFilename_)) {
    ShowZipMessage("Error - no zip file specified");
    return;
  }
  if (ExtractBusy) return;
  ExtractBusy = 1;
  CancelRequested = 0;

  bool loadedHere = false;
  if (!UnzLibHandle) {
    LoadUnzipLibrary();
    loadedHere = true;
  }
  if (!UnzLibHandle) {
    ExtractBusy = 0;
    return;
  }
  if (!ExtrBaseDir.empty() && plat::DirectoryExists(ExtrBaseDir)) {
    plat::ChDir(ExtrBaseDir);
    if (plat::IOResult() != 0) {
      // The library writes into the current folder, which is then another one.
      ShowZipMessage("Cannot enter " + ExtrBaseDir);
      lastResult_ = UnzErrCreateFile;
      if (loadedHere) UnloadUnzipLibrary();
      ExtractBusy = 0;
      return;
    }
  }
  FillExecParams();

  UnzExecParams& p = *execParams_;
  // The library opens the archive itself, so it gets the archive's host path.
  const plat::PathResult host = plat::HostPath(zipFilename_);
  std::unique_ptr<char[]> nameBuffer = TextBuffer(host ? host.path : zipFilename_, UnzNameBufferSize);
  std::unique_ptr<char[]> passwordBuffer = TextBuffer(password_, UnzPasswordBufferSize);
  std::vector<std::unique_ptr<char[]>> specBuffers;
  p.ZipNameText = nameBuffer.get();
  p.PasswordText = passwordBuffer.get();
  p.SpecCount = 0;
  for (int i = 0; i < fSpecArgs_->Count(); ++i) {
    if (p.SpecCount >= UnzMaxSpecs) break;  // the record has no room for more
    specBuffers.push_back(TextBuffer(fSpecArgs_->Strings(i), UnzSpecBufferSize));
    p.SpecTexts[p.SpecCount++] = specBuffers.back().get();
  }

  if (UnzLibExec) {
    try {
      lastResult_ = UnzLibExec(&p);
    } catch (...) {
      ShowZipMessage("Fatal DLL Error: abort exception");
    }
  }

  fSpecArgs_->Clear();
  // The buffers go now; the record keeps no address of them.
  for (int i = p.SpecCount - 1; i >= 0; --i) p.SpecTexts[i] = nullptr;
  while (!specBuffers.empty()) specBuffers.pop_back();
  p.SpecCount = 0;
  p.PasswordText = nullptr;
  passwordBuffer.reset();
  p.ZipNameText = nullptr;
  nameBuffer.reset();

  if (loadedHere) UnloadUnzipLibrary();
  CancelRequested = 0;
  ExtractBusy = 0;
}

std::int32_t TZipUnpacker::UnzipCallback(UnzCallbackInfo* Info) {
  auto* owner = dynamic_cast<TZipUnpacker*>(static_cast<plat::TObject*>(Info->OwnerComponent));
  if (!owner) throw plat::EInvalidCast();
  plat::TObject* sender = owner;
  const std::string text(Info->MessageText, strnlen(Info->MessageText, sizeof Info->MessageText));
  switch (Info->EventKind) {
    case UnzEventNewFile:
      if (owner->OnProgress) owner->OnProgress(sender, ProgrFileStart, text, Info->EntrySize);
      break;
    case UnzEventStep:
      if (owner->OnProgress) owner->OnProgress(sender, ProgrStep, " ", 0);
      break;
    case UnzEventBatchEnd:
      if (owner->OnProgress) owner->OnProgress(sender, ProgrBatchEnd, " ", 0);
      break;
    default:
      if (Info->EventKind >= UnzEventInfo && owner->OnMessage)
        owner->OnMessage(sender, Info->ErrorNumber, StripLineEnd(text));
      break;
  }
  return owner->CancelRequested ? -1 : 0;
}

std::string StripLineEnd(std::string text) {
  if (text.empty()) return text;
  auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  if (isLineEnd(text.back())) text.back() = '\0';
  if (text.size() > 1 && isLineEnd(text[text.size() - 2])) text[text.size() - 2] = '\0';
  return text;
}

}  // namespace inst
