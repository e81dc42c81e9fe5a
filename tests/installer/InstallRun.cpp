/*
 * Implements the InstallRun fixture. SetUp builds a temporary C: drive, a registry store of its
 * own with the shell folders on C:, and the drive map. It then creates the installer forms with
 * the archive password from the build folder, loads the medium and shows Form1. TearDown undoes
 * the same steps in reverse. The helpers queue modal answers, inject input for the installer's own
 * message loop to serve, hook the unpacker's progress event, list the archive entries and parse
 * lnkinfo output.
 */
#include "InstallRun.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "controls/Pathlab.h"
#include "installer/FolderChooser.h"
#include "helpwindow/HelpForm.h"
#include "installer/MainForm.h"
#include "installer/MessageDialog.h"
#include "installer/Startup.h"
#include "installer/ZipMessage.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/SpeedButton.h"

namespace installer_test {

namespace fs = std::filesystem;

namespace {

// Trailing newlines in the password file are stripped, so the archive receives exactly the
// password.
std::string ArchivePassword() {
  std::string password = InstallRun::Slurp(KELVARO_BINARY_DIR "/medium-build/archive-password");
  while (!password.empty() && password.back() == '\n') password.pop_back();
  return password;
}

// Translates through the drive map in force, so it must run after SetDriveMap.
std::string Windows(const fs::path& host) { return plat::WindowsPath(host.string()).path; }

}  // namespace

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string InstallRun::Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void InstallRun::SetUp() {
  // The process id together with this counter gives each test a root folder unique within a run
  // and across parallel processes.
  static int serial = 0;
  root_ = fs::temp_directory_path() /
          ("kelvaro_install_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
  drive_ = root_ / "c";
  fs::create_directories(drive_ / "Desktop");
  fs::create_directories(drive_ / "Startmenue" / "Programme");
  // Overwrite flag 0 keeps a headless setting already in the environment. The registry path is
  // always replaced, so each test gets a fresh store.
  setenv("KELVARO_HEADLESS", "1", 0);
  setenv("KELVARO_REGISTRY", (root_ / "registry").c_str(), 1);
  // D: is a drive that has no free space at all.
  plat::SetDriveMap("C=" + drive_.string() + ";D=/proc;Z=/");
  {
    // The block ends the registry object before the forms are created.
    plat::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
    reg.WriteString("Desktop", "C:\\Desktop");
    reg.WriteString("Programs", "C:\\Startmenue\\Programme");
  }
  // Any message from the archive component counts as a test failure.
  inst::SetZipMessageSink([](const std::string& m) { ADD_FAILURE() << "archive component: " << m; });
  plat::Application->Initialize();
  audio_ = &plat::UseRecordingAudio();
  driver_ = std::make_unique<plat::TTestDriver>();
  // Form1 must exist before UseMedium and SetDLLDirectory address it.
  inst::CreateInstallerForms(ArchivePassword());
  UseMedium(KELVARO_MEDIUM_DIR);
  // The test program is not on the medium, so the library is named by its folder.
  inst::Form1->ZipUnpacker1->SetDLLDirectory(Windows(KELVARO_MEDIUM_DIR));
  inst::Form1->Show();
  // Serves the pending events, so the window is up when the test body starts.
  driver_->Pump();
}

// The driver goes first, then the forms. The application's activation hooks are cleared, so none
// remains once the forms are freed.
void InstallRun::TearDown() {
  driver_.reset();
  inst::FreeInstallerForms();
  plat::Application->OnActivate = nullptr;
  plat::Application->OnDeactivate = nullptr;
  inst::SetZipMessageSink(nullptr);
  plat::ResetDriveMap();
  unsetenv("KELVARO_REGISTRY");
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing inside TearDown.
  fs::remove_all(root_, ec);
}

void InstallRun::UseMedium(const fs::path& hostFolder) {
  medium_ = hostFolder;
  // The program folder is passed in Windows form with a trailing "\".
  inst::Form1->UseProgramFolder(Windows(hostFolder) + "\\");
}

void InstallRun::SetTarget(const std::string& windowsPath) { inst::Form1->PathLabel1->SetCaption(windowsPath); }

// The answers are queued before the click, because the click runs the whole procedure and its
// notices are modal. Form3 is closed through its own button handler, any other window with mrOk.
void InstallRun::ClickStart() {
  // Enough answers for every notice one run can show; the rest are dropped.
  for (int i = 0; i < 4; ++i)
    driver_->AnswerNextModal([](plat::TCustomForm& f) {
      if (&f == inst::Form3)
        inst::Form3->SpeedButton1Click(inst::Form3->SpeedButton1);
      else
        f.SetModalResult(plat::mrOk);
    });
  driver_->Click(inst::Form1->SpeedButton2);
}

// Wraps the current OnProgress handler. Only events with a size above zero count as new files, and
// newFiles_ keeps counting across calls. With n = 1, `during` runs at the first such event, before
// the original handler.
void InstallRun::DuringFile(int n, std::function<void()> during) {
  inst::TZipUnpacker* zip = inst::Form1->ZipUnpacker1;
  auto handler = zip->OnProgress;
  zip->OnProgress = [this, n, during, handler](plat::TObject* s, inst::ProgressType t, const std::string& name,
                                                std::int64_t size) {
    if (size > 0 && ++newFiles_ == n) during();
    handler(s, t, name, size);
  };
}

// Aims at the control's centre. For example, a control at form offset (10,20) of size 80×24 is
// clicked at (50,32).
void InstallRun::QueueClick(plat::TControl* c, uint32_t afterMs) {
  const plat::TPoint at = c->FormOffset();
  QueueClickAt(plat::GetParentForm(c), {at.x + c->Width() / 2, at.y + c->Height() / 2}, afterMs);
}

// Move, down and up share one timestamp, now + afterMs. They are only injected here; the
// installer's message loop serves them later.
void InstallRun::QueueClickAt(plat::TCustomForm* form, plat::TPoint at, uint32_t afterMs) {
  const uint32_t stamp = driver_->Backend().Now() + afterMs;
  for (auto kind : {plat::TInputEvent::MouseMove, plat::TInputEvent::MouseDown, plat::TInputEvent::MouseUp}) {
    plat::TInputEvent e;
    e.kind = kind;
    e.window = form->BackendId();
    e.x = at.x;
    e.y = at.y;
    e.time = stamp;
    driver_->Backend().Inject(e);
  }
}

void InstallRun::Screenshot(const std::string& name) {
  const fs::path dir = fs::path(KELVARO_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  // A PNG that cannot be written counts as a test failure.
  EXPECT_TRUE(driver_->SavePng(inst::Form1, (dir / (name + ".png")).string()));
}

std::vector<std::string> InstallRun::ArchiveNames() {
  // The stack form owns the unpacker and frees it when the function returns, after the names have
  // been copied out.
  plat::TForm owner(nullptr);
  auto* zip = new inst::TZipUnpacker(&owner);  // the form frees it
  zip->SetZipFilename(Windows(fs::path(KELVARO_MEDIUM_DIR) / "install.dat"));
  std::vector<std::string> names;
  for (const auto& e : zip->Entries()) names.push_back(e->FileName);
  return names;
}

// Runs lnkinfo with stderr discarded. Each line that holds a colon is split at its first colon
// into a trimmed label and value, so values keep any further colons. A repeated label keeps its
// last value, and a failed popen gives an empty map.
std::map<std::string, std::string> LnkInfo(const fs::path& file) {
  std::map<std::string, std::string> fields;
  const std::string cmd = "lnkinfo '" + file.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return fields;
  std::array<char, 4096> line;
  auto trim = [](const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  while (fgets(line.data(), line.size(), p.get())) {
    const std::string l = line.data();
    const size_t colon = l.find(':');
    if (colon != std::string::npos) fields[trim(l.substr(0, colon))] = trim(l.substr(colon + 1));
  }
  return fields;
}

}  // namespace installer_test
