/*
 * Runs one extraction batch. Run opens the archive once as a regular file, hands it to libzip and
 * the header check, and calls Entry for each index in order until the entries end, a disk fills or
 * the reporter stops. Entry takes the entry's description, from described_ when PlanAhead already
 * made it, then filters by spec and name and decides on any existing file. It then reads through
 * EntryReader into a TargetFile and commits that file. The one DecryptAhead is shared by every
 * entry, and PlanAhead feeds it the following entries once the current one is open.
 */
#include "unzlib/ExtractBatch.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "unzlib/ArchiveSource.h"
#include "unzlib/DecryptAhead.h"
#include "unzlib/EntryName.h"
#include "unzlib/EntryReader.h"
#include "unzlib/FolderCache.h"
#include "unzlib/SpecMatch.h"
#include "unzlib/TargetFile.h"
#include "unzlib/TraditionalEntry.h"

namespace unz {
namespace {

std::string BoundedText(const char* buf, std::size_t size) {
  if (!buf) return {};
  // At most size - 1 bytes are read, up to the first NUL, so a buffer without one still gives
  // bounded text.
  const void* nul = std::memchr(buf, '\0', size - 1);
  const std::size_t n = nul ? static_cast<const char*>(nul) - buf : size - 1;
  return std::string(buf, n);
}

// Wrong or missing passwords, CRC failures and unsupported methods get their own numbers; every
// other libzip error counts as damage.
inst::UnzErrorNumber Classify(int zipError) {
  switch (zipError) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return inst::UnzErrWrongPassword;
    case ZIP_ER_CRC:
      return inst::UnzErrCrc;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_OPNOTSUPP:
      return inst::UnzErrUnsupported;
    default:
      return inst::UnzErrDamaged;
  }
}

bool IsDiskFull(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

struct ArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

// An entry as libzip and the headers' check describe it.
struct ExtractBatch::Described {
  std::int64_t index = -1;
  bool stated = false;   // libzip could describe it
  bool checked = false;  // its local header fits its central record
  zip_stat_t st;
  std::string why;  // when not checked
  EntryData data;
  std::string name;  // as the host spells it, when checked
};

ExtractBatch::ExtractBatch(ExtractSettings settings, Reporter& reporter)
    : s_(std::move(settings)), rep_(reporter), ahead_(std::make_unique<DecryptAhead>()) {}

ExtractBatch::~ExtractBatch() = default;

std::unique_ptr<ExtractBatch::Described> ExtractBatch::TakeDescribed(zip_t* archive, std::int64_t index) {
  // Entries may have been described already, to decrypt them ahead; the
  // headers are checked once, in order.
  while (!described_.empty() && described_.front()->index < index) described_.pop_front();
  if (!described_.empty() && described_.front()->index == index) {
    std::unique_ptr<Described> d = std::move(described_.front());
    described_.pop_front();
    return d;
  }
  return Describe(archive, index);
}

std::unique_ptr<ExtractBatch::Described> ExtractBatch::Describe(zip_t* archive, std::int64_t index) {
  auto d = std::make_unique<Described>();
  d->index = index;
  zip_stat_init(&d->st);
  d->stated = zip_stat_index(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW, &d->st) == 0 &&
              (d->st.valid & ZIP_STAT_NAME);
  if (d->stated) d->checked = headers_.Check(static_cast<std::uint64_t>(index), d->st, d->why, d->data, d->name);
  return d;
}

void ExtractBatch::PlanAhead(zip_t* archive, ArchiveSource& file, std::int64_t after) {
  // Without a password no entry can be decrypted ahead, so nothing is described early either.
  if (s_.password.empty()) return;
  // The entries after the current one that will be read under the cipher,
  // in order, as far as the room for decrypting ahead goes; the others are
  // passed over.
  std::int64_t index = after + 1;
  // Planning resumes after the last entry already described, so no entry is described twice and
  // Check keeps seeing rising indexes.
  if (!described_.empty()) index = std::max(index, described_.back()->index + 1);
  // Every entry in reach is described and kept, planned or not, so its header is checked here once
  // and TakeDescribed later hands the result to Entry.
  for (; index < count_ && ahead_->WantsMore() && described_.size() < DecryptAhead::kMaxPlanned; ++index) {
    described_.push_back(Describe(archive, index));
    const Described& d = *described_.back();
    TargetName target;
    // These conditions mirror Entry's own filters up to the name. An entry Entry then skips, for
    // instance one beside an existing file, is dropped when a later entry is taken.
    if (d.stated && d.checked && TraditionalEntry::Takes(d.st) && MatchesAnySpec(s_.specs, d.st.name) &&
        MapEntryName(d.name, s_.keepFolders, target) == NameKind::File)
      ahead_->Plan(file, static_cast<std::uint64_t>(index), d.data, s_.password);
  }
}

ExtractSettings ReadSettings(const inst::UnzExecParams& p) {
  ExtractSettings s;
  s.archive = BoundedText(p.ZipNameText, inst::UnzNameBufferSize);
  s.password = BoundedText(p.PasswordText, inst::UnzPasswordBufferSize);
  // SpecCount is clamped to 0..UnzMaxSpecs, and empty patterns are left out.
  const int count = p.SpecCount < 0 ? 0 : (p.SpecCount > inst::UnzMaxSpecs ? inst::UnzMaxSpecs : p.SpecCount);
  for (int i = 0; i < count; ++i) {
    std::string spec = BoundedText(p.SpecTexts[i], inst::UnzSpecBufferSize);
    if (!spec.empty()) s.specs.push_back(std::move(spec));
  }
  s.test = p.TestFlag != 0;
  s.keepFolders = p.DirNamesFlag != 0;
  s.overwrite = p.OverwriteFlag != 0;
  s.update = p.UpdateFlag != 0;
  // Update takes precedence over freshen, and verbose or trace output turns quiet off.
  s.freshen = p.FreshenFlag != 0 && !s.update;
  s.trace = p.TraceFlag != 0;
  s.quiet = p.QuietFlag != 0 && p.VerboseFlag == 0 && !s.trace;
  return s;
}

void ExtractBatch::Fail(inst::UnzErrorNumber error, const std::string& text) {
  // Only the first error becomes the batch's result; later ones are still reported.
  if (result_ == inst::UnzErrNone) result_ = error;
  rep_.Message(inst::UnzEventError, error, text);
}

void ExtractBatch::Notice(inst::UnzErrorNumber error, const std::string& text) {
  if (!s_.quiet) rep_.Message(inst::UnzEventInfo, error, text);
}

std::int32_t ExtractBatch::Run() {
  if (s_.trace) rep_.Message(inst::UnzEventInfo, inst::UnzErrNone, "Opening archive " + s_.archive);
  // Opened once and looked at through the descriptor, so the file checked is
  // the file read; without blocking, so a pipe in its place is refused, not waited on.
  const int fd = s_.archive.empty() ? -1 : ::open(s_.archive.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st {};
  // A failed open, a non-regular file such as a pipe or folder, and an empty file are all refused
  // as unopenable.
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
    if (fd >= 0) ::close(fd);
    Fail(inst::UnzErrOpenArchive, "Cannot open archive " + s_.archive);
    rep_.BatchEnd();
    return rep_.Stopped() ? inst::UnzErrCancelled : result_;
  }
  ArchiveSource* file = nullptr;
  zip_source_t* source = ArchiveSource::Create(fd, static_cast<std::uint64_t>(st.st_size), &file);
  zip_error_t zerr;
  zip_error_init(&zerr);
  std::unique_ptr<zip_t, ArchiveCloser> archive(
      source ? zip_open_from_source(source, ZIP_RDONLY, &zerr) : nullptr);
  if (!archive) {
    // libzip leaves the source to its creator when opening fails, so it is freed here.
    if (source) zip_source_free(source);
    const int code = source ? zip_error_code_zip(&zerr) : ZIP_ER_MEMORY;
    // Not a zip, unopenable or unreadable maps to the open error; any other code maps to damage.
    const inst::UnzErrorNumber n = code == ZIP_ER_NOZIP || code == ZIP_ER_OPEN || code == ZIP_ER_READ
                                       ? inst::UnzErrOpenArchive
                                       : inst::UnzErrDamaged;
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    Fail(n, "Cannot open archive " + s_.archive + ": " + zip_error_strerror(&e));
    zip_error_fini(&e);
    zip_error_fini(&zerr);
    rep_.BatchEnd();
    return rep_.Stopped() ? inst::UnzErrCancelled : result_;
  }
  zip_error_fini(&zerr);
  const std::int64_t count = zip_get_num_entries(archive.get(), 0);
  count_ = count;
  std::string why;
  int ferr = 0;
  FolderHandle current = FolderHandle::OpenCurrent(ferr);
  if (!current.valid()) {
    Fail(inst::UnzErrCreateFile, std::string("Cannot open the current folder: ") + std::strerror(ferr));
  } else if (count > 0 && !headers_.Open(*file, static_cast<std::uint64_t>(count), why)) {
    Fail(inst::UnzErrDamaged, "Cannot open archive " + s_.archive + ": " + why);
  } else {
    if (count <= 0) Fail(inst::UnzErrOpenArchive, "The archive " + s_.archive + " holds no entries");
    for (std::int64_t i = 0; i < count && !abort_ && !rep_.Stopped(); ++i)
      Entry(archive.get(), *file, current.fd(), i);
  }
  // A stop requested by the reporter returns at once, without BatchEnd.
  if (rep_.Stopped()) return inst::UnzErrCancelled;
  rep_.BatchEnd();
  return rep_.Stopped() ? inst::UnzErrCancelled : result_;
}

void ExtractBatch::Entry(zip_t* archive, ArchiveSource& file, int folder, std::int64_t index) {
  const std::unique_ptr<Described> described = TakeDescribed(archive, index);
  if (!described->stated) {
    Fail(inst::UnzErrDamaged, "Damaged entry " + std::to_string(index + 1));
    return;
  }
  const zip_stat_t& st = described->st;
  const std::string stored = st.name;
  if (!described->checked) {
    Fail(inst::UnzErrDamaged, "Damaged entry " + stored + ": " + described->why);
    return;
  }
  // An entry matching no spec is passed over silently, after its header was still checked.
  if (!MatchesAnySpec(s_.specs, stored)) return;

  TargetName target;
  const NameKind kind = MapEntryName(described->name, s_.keepFolders, target);
  if (kind == NameKind::Unsafe) {
    Fail(inst::UnzErrUnsafeName, "Skipped " + described->name + ": the name leaves the target folder");
    return;
  }
  int err = 0;
  if (kind == NameKind::Folder) {
    // A folder entry in test mode, or one with no folders as in flat mode, makes nothing.
    if (!s_.test && !target.folders.empty() &&
        !FolderHandle::OpenBelow(folder, target.folders, true, err).valid())
      Fail(inst::UnzErrCreateFile, "Cannot make folder " + target.reported + ": " + std::strerror(err));
    return;
  }

  int dir = -1;
  if (!s_.test) {
    dir = folders_.Open(folder, target.folders, err);
    if (dir < 0) {
      Fail(inst::UnzErrCreateFile, "Cannot make the folder of " + target.reported + ": " + std::strerror(err));
      return;
    }
  }
  // Plain overwriting needs no look at what is there: the rename into place
  // replaces a file or a link itself and fails on a folder.
  if (!s_.test && !(s_.overwrite && !s_.update && !s_.freshen)) {
    std::time_t onDisk = 0;
    const Existing existing = Probe(dir, target.file, onDisk);
    // A missing stored time counts as 0, which is never later than an on-disk time of 0 or more,
    // so update and freshen keep such files.
    const std::time_t stored_time = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
    if (s_.freshen && existing != Existing::File) return;
    if ((s_.update || s_.freshen) && existing == Existing::File && stored_time <= onDisk) return;
    if (existing != Existing::None && !s_.overwrite && !s_.update && !s_.freshen) {
      Notice(inst::UnzErrExists, "Kept existing " + target.reported);
      return;
    }
  }

  const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
  if (encrypted && s_.password.empty()) {
    Fail(inst::UnzErrWrongPassword, target.reported + ": the entry is encrypted and no password was given");
    return;
  }
  EntryReader entry;
  if (!entry.Open(archive, file, static_cast<zip_uint64_t>(index), described->data, st, s_.password, ahead_.get())) {
    Fail(Classify(entry.ErrorCode()), target.reported + ": " + entry.ErrorText());
    return;
  }
  // What this entry held from ahead is its own now; the next ones are decrypted beside it.
  PlanAhead(archive, file, index);

  TargetFile out;
  // Test mode creates no file, but the data is still read and checked in full.
  if (!s_.test && !out.Create(dir, target.file, err)) {
    Fail(IsDiskFull(err) ? inst::UnzErrDiskFull : inst::UnzErrCreateFile,
         "Cannot create " + target.reported + ": " + std::strerror(err));
    // A full disk stops the batch: abort_ ends Run's loop before the next entry.
    if (IsDiskFull(err)) abort_ = true;
    return;
  }
  // When NewFile returns false, the entry ends without an error of its own.
  if (!rep_.NewFile(target.reported, (st.valid & ZIP_STAT_SIZE) ? st.size : 0)) return;

  if (!buffer_) buffer_.reset(new char[kReadSize]);  // pages are touched only as far as entries fill them
  char* const buffer = buffer_.get();
  std::uint64_t written = 0;
  for (;;) {
    const std::int64_t n = entry.Read(buffer, kReadSize);
    if (n < 0) {
      inst::UnzErrorNumber num = Classify(entry.ErrorCode());
      std::string text = target.reported + ": " + entry.ErrorText();
      // Under encryption a CRC error may come from a wrong password, so the text says so.
      if (num == inst::UnzErrCrc && encrypted) text += " (wrong password?)";
      Fail(num, text);
      return;
    }
    if (n == 0) break;
    if (!s_.test && !out.Write(buffer, static_cast<std::size_t>(n), err)) {
      const bool full = IsDiskFull(err);
      Fail(full ? inst::UnzErrDiskFull : inst::UnzErrWrite,
           "Cannot write " + target.reported + (full ? ": disk full" : std::string(": ") + std::strerror(err)));
      abort_ = full;
      return;
    }
    // Step is called once for each whole UnzStepBytes boundary crossed. Going from 1.5 to 3.2
    // steps' worth of bytes, before is 1 and the loop runs for 1 and 2, calling Step twice. A
    // false from Step ends the entry without Commit.
    const std::uint64_t before = written / inst::UnzStepBytes;
    written += static_cast<std::uint64_t>(n);
    for (std::uint64_t s = before; s < written / inst::UnzStepBytes; ++s)
      if (!rep_.Step()) return;
  }
  if (s_.test) {
    if (s_.trace) rep_.Message(inst::UnzEventInfo, inst::UnzErrNone, "OK " + target.reported);
    return;
  }
  // Only a fully read entry is committed, with its stored time when libzip gives one and 0
  // otherwise.
  if (!out.Commit((st.valid & ZIP_STAT_MTIME) ? st.mtime : 0, err)) {
    const bool full = IsDiskFull(err);
    Fail(full ? inst::UnzErrDiskFull : inst::UnzErrWrite,
         "Cannot write " + target.reported + ": " + std::strerror(err));
    abort_ = full;
    return;
  }
  if (s_.trace) rep_.Message(inst::UnzEventInfo, inst::UnzErrNone, "Extracted " + target.reported);
}

}  // namespace unz
