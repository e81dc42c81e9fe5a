/*
 * Each test gets a fresh temporary folder mapped as drive C:, a registry store of its own,
 * recorded sounds and a test driver, and then the installer's forms are created with the main one
 * shown. TearDown undoes this, leaving the current folder before the temporary tree is removed.
 * The helpers make folders on that drive, list the recorded sounds, save screenshots and compare
 * pixels against bitmaps.
 */
#include "InstallerWindows.h"

#include <unistd.h>

#include <cstdlib>

#include "installer/FolderChooser.h"
#include "helpwindow/HelpForm.h"
#include "installer/MainForm.h"
#include "installer/MessageDialog.h"
#include "installer/Startup.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"

namespace installer_test {

namespace fs = std::filesystem;

void InstallerWindows::SetUp() {
  // The counter together with the process id names a distinct folder for each SetUp, e.g. process
  // 500's second test gets the suffix "_500_2".
  static int serial = 0;
  root_ = fs::temp_directory_path() /
          ("kelvaro_windows_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
  drive_ = root_ / "c";
  fs::create_directories(drive_);
  std::error_code ec;
  // Remembered so TearDown can return here; if the current folder cannot be read, the temporary
  // folder is used instead.
  hostFolder_ = fs::current_path(ec);
  if (ec) hostFolder_ = fs::temp_directory_path();
  // Overwrite flag 0 keeps a value the environment already has, while the registry path is always
  // replaced so each test's store lives under its own root.
  setenv("KELVARO_HEADLESS", "1", 0);
  setenv("KELVARO_REGISTRY", (root_ / "registry").c_str(), 1);
  plat::SetDriveMap("C=" + drive_.string() + ";Z=/");
  // The application and the sound recorder are set up before the forms are created, so every sound
  // the forms play is recorded.
  plat::Application->Initialize();
  audio_ = &plat::UseRecordingAudio();
  driver_ = std::make_unique<plat::TTestDriver>();
  inst::CreateInstallerForms("secret");
  inst::Form1->Show();
  // Runs pending events once, so each test starts after the show has been handled.
  driver_->Pump();
}

void InstallerWindows::TearDown() {
  driver_.reset();
  inst::FreeInstallerForms();
  // These handlers outlive the freed forms on the application object, so they are cleared for the
  // next test.
  plat::Application->OnActivate = nullptr;
  plat::Application->OnDeactivate = nullptr;
  plat::ResetDriveMap();
  unsetenv("KELVARO_REGISTRY");
  // The windows make drive roots current, down to the host's folder: go back
  // before the temporary drive goes away.
  std::error_code ec;
  fs::current_path(hostFolder_, ec);
  // The error_code overloads keep a failed chdir or removal from throwing during teardown.
  fs::remove_all(root_, ec);
}

void InstallerWindows::MakeFolder(const std::string& relative) const {
  fs::create_directories(drive_ / relative);
}

std::string InstallerWindows::Sounds() const {
  std::string out;
  for (const plat::RecordedSound& s : audio_->Plays()) {
    if (!out.empty()) out += " ";
    // A synchronous click followed by an asynchronous one gives "A_Click! A_Click".
    out += s.source + (s.sync ? "!" : "");
  }
  return out;
}

void InstallerWindows::Screenshot(plat::TCustomForm* form, const std::string& name) {
  const fs::path dir = fs::path(KELVARO_BINARY_DIR) / "screenshots";
  fs::create_directories(dir);
  EXPECT_TRUE(driver_->SavePng(form, (dir / (name + ".png")).string()));
}

bool SamePicture(plat::TBitmap& a, plat::TBitmap& b) {
  // Empty bitmaps never count as equal, even to each other.
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.Empty()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetSurface()->PixelRGB(x, y) != b.GetSurface()->PixelRGB(x, y)) return false;
  return true;
}

bool ShowsPicture(plat::TControl* c, plat::TBitmap& b) {
  plat::TCustomForm* form = c->GetParentForm();
  form->PaintNow();
  plat::Surface* screen = form->Surface()->GetSurface();
  // The control's origin is mapped through screen coordinates into the form's client space, where
  // the surface is read.
  const plat::TPoint at = form->ScreenToClient(c->ClientToScreen(plat::Point(0, 0)));
  // Only the bitmap's area is compared, so control pixels beyond its width or height are not
  // checked.
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (screen->PixelRGB(at.x + x, at.y + y) != b.GetSurface()->PixelRGB(x, y)) return false;
  return true;
}

}  // namespace installer_test
