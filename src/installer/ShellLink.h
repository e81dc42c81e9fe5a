#pragma once
// TShellLink: writes and reads shortcut (.lnk) files through the shell link
// object. The installer fills one instance and calls Write for each shortcut.
#include <cstdint>
#include <string>

#include "platform/ui/Component.h"

namespace inst {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

class TShellLink : public plat::TComponent {
 public:
  explicit TShellLink(plat::TComponent* AOwner);

  std::string Arguments;
  std::string Description;
  std::string IconFile;  // empty: no icon location is set
  std::string ProgramFile;
  std::string LinkFile;
  std::string WorkingDirectory;
  int32_t IconIndex = 0;
  uint16_t HotKey = 0;
  TWindowState WindowState = TWindowState::wsNormal;

  // Builds the shortcut from the properties and saves it to LinkFile. An empty
  // WorkingDirectory becomes the folder of ProgramFile, and keeps that value.
  // Results of the link object are not checked, as the installer expects.
  void Write();
  // Loads LinkFile and fills the properties from it.
  void Read();
};

}  // namespace inst
