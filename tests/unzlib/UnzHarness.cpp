/*
 * Loads the unzip library from the medium folder and runs its entry point with a parameter record
 * whose text buffers have exactly the sizes the component uses, so reading past one is caught.
 * Each callback is copied into an UnzRun, and the options' answer decides what goes back. The
 * remaining helpers serve the tests: a self-removing temporary folder, a scoped change of the
 * working folder, file access, seeded test data, quiet shell commands, and running a body in a
 * forked child that may drop its file rights.
 */
#include "unzlib/UnzHarness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ztest {
namespace {

// Reaches Callback through OwnerComponent; it lives on Run's stack, so it is valid only while
// exec_ runs.
struct RunContext {
  UnzRun* run;
  const UnzOptions* options;
};

std::int32_t Callback(inst::UnzCallbackInfo* info) {
  auto* ctx = static_cast<RunContext*>(info->OwnerComponent);
  // strnlen stops at the end of MessageText, so a message without a terminator is still read only
  // within the array.
  UnzEvent e{info->EventKind, info->ErrorNumber, info->EntrySize, info->EntrySize64,
             std::string(info->MessageText, strnlen(info->MessageText, sizeof info->MessageText))};
  ctx->run->events.push_back(e);
  // Without an answer function every event gets 0.
  return ctx->options->answer ? ctx->options->answer(e) : 0;
}

// A text buffer of exactly `size` bytes, as the component allocates it.
std::unique_ptr<char[]> Buffer(const std::string& text, std::size_t size) {
  std::unique_ptr<char[]> b(new char[size]);
  // One byte is kept for the terminator, so longer text is cut: with size 4, "abcdef" becomes
  // "abc".
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(b.get(), text.data(), n);
  b[n] = '\0';
  return b;
}

}  // namespace

int UnzRun::Count(int kind) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [kind](const UnzEvent& e) { return e.kind == kind; }));
}

std::string UnzRun::Failures() const {
  std::string s;
  // Every kind numbered at or above UnzEventInfo counts; error 3 with text "bad" adds "3: bad\n".
  for (const UnzEvent& e : events)
    if (e.kind >= inst::UnzEventInfo) s += std::to_string(e.error) + ": " + e.text + "\n";
  return s;
}

bool UnzRun::HasError(int error) const {
  return std::any_of(events.begin(), events.end(), [error](const UnzEvent& e) {
    return e.kind == inst::UnzEventError && e.error == error;
  });
}

UnzLibrary::UnzLibrary() {
  // RTLD_NOW resolves every symbol while loading; on failure exec_ and version_ stay null, so
  // Loaded() is false.
  handle_ = dlopen(KELVARO_MEDIUM_DIR "/Install.uzl", RTLD_NOW | RTLD_LOCAL);
  if (!handle_) return;
  exec_ = reinterpret_cast<inst::UnzLibExecProc>(dlsym(handle_, inst::UnzLibExecName));
  version_ = reinterpret_cast<inst::GetUnzLibVersionProc>(dlsym(handle_, inst::GetUnzLibVersionName));
}

UnzLibrary::~UnzLibrary() {
  if (handle_) dlclose(handle_);
}

UnzRun UnzLibrary::Run(const std::string& archive, const UnzOptions& o) const {
  UnzRun run;
  RunContext ctx{&run, &o};
  // Zeroing leaves every field not set below, such as unused SpecTexts slots, at zero or null.
  auto params = std::make_unique<inst::UnzExecParams>();
  std::memset(params.get(), 0, sizeof *params);
  auto name = Buffer(archive, inst::UnzNameBufferSize);
  auto password = Buffer(o.password, inst::UnzPasswordBufferSize);
  std::vector<std::unique_ptr<char[]>> specs;
  // The vector owns the spec buffers until exec_ has returned.
  for (const std::string& s : o.specs) specs.push_back(Buffer(s, inst::UnzSpecBufferSize));
  params->OwnerComponent = &ctx;
  params->ParamsVersion = inst::UnzParamsVersion;
  params->CallbackAddr = &Callback;
  params->PasswordText = password.get();
  params->TestFlag = o.test ? inst::UnzTrue : inst::UnzFalse;
  params->QuietFlag = o.quiet ? inst::UnzTrue : inst::UnzFalse;
  params->UpdateFlag = o.update ? inst::UnzTrue : inst::UnzFalse;
  params->FreshenFlag = o.freshen ? inst::UnzTrue : inst::UnzFalse;
  params->DirNamesFlag = o.dirNames ? inst::UnzTrue : inst::UnzFalse;
  params->OverwriteFlag = o.overwrite ? inst::UnzTrue : inst::UnzFalse;
  params->SpecCount = static_cast<std::int32_t>(specs.size());
  for (std::size_t i = 0; i < specs.size(); ++i) params->SpecTexts[i] = specs[i].get();
  params->ZipNameText = name.get();
  params->Marker = inst::UnzParamsMarker;
  // adjust runs after all defaults, so it can override any field, Marker included.
  if (o.adjust) o.adjust(*params);
  // Callback appends to run.events during this call.
  run.result = exec_(params.get());
  return run;
}

TempFolder::TempFolder() {
  // mkdtemp replaces the XXXXXX in place, hence the writable data().
  std::string templ = (std::filesystem::temp_directory_path() / "unzlib-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Adds owner rights to every directory first, so remove_all can enter and empty read-only ones;
  // symlinks are skipped so no target outside gets changed.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

CurrentFolder::CurrentFolder(const std::string& path) {
  previous_ = std::filesystem::current_path().string();
  // Throws if the folder cannot be entered, and the old folder then stays current.
  std::filesystem::current_path(path);
}

CurrentFolder::~CurrentFolder() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing.
  std::filesystem::current_path(previous_, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // symlink_status makes a dangling symlink count as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::vector<std::string> ListFolder(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder yields an empty list instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(path, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  // mt19937's sequence is fixed by the standard, so a seed gives the same bytes everywhere.
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

std::string TextBytes(std::size_t size, std::uint32_t seed) {
  static const char* const words[] = {"Kelvaro ", "Nebel ", "Turm ", "Karte ", "Stufe\r\n", "Feuer "};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < size) s += words[rng() % 6];
  s.resize(size);
  return s;
}

bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

int InChild(const std::function<int()>& body) {
  // Flushing first keeps the child from writing the parent's buffered output a second time.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // A body that throws exits with 99.
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    // _exit skips exit handlers and static destructors that belong to the parent's state.
    _exit(code);
  }
  int status = 0;
  // -1 covers a failed fork, a failed wait and a child killed by a signal.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void DropFileRights() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return;
  // These three capability numbers are below 32, so they all sit in data[0].
  const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
  data[0].effective &= ~mask;
  // Only the effective set is cleared; the permitted set is left as it was.
  syscall(SYS_capset, &header, data);
}

}  // namespace ztest
