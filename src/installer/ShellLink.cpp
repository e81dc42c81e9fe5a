/*
 * Maps TShellLink's properties to a shell link object and back: Write fills a fresh object and
 * saves it to LinkFile, and Read loads LinkFile and copies each field out, reading texts into
 * 256-byte buffers.
 */
#include "installer/ShellLink.h"

#include "platform/sys/Paths.h"
#include "platform/sys/ShellLink.h"

namespace inst {

namespace {
// The link object's text buffers hold 256 bytes with their NUL.
constexpr size_t kTextBuffer = 256;

int ShowCommandOf(TWindowState s) {
  switch (s) {
    case TWindowState::wsMinimized: return plat::SW_MINIMIZE;
    case TWindowState::wsMaximized: return plat::SW_SHOWMAXIMIZED;
    case TWindowState::wsNormal: break;
  }
  // wsNormal, and any value outside the enum, maps to the normal show command.
  return plat::SW_SHOWNORMAL;
}
}  // namespace

TShellLink::TShellLink(plat::TComponent* AOwner) : plat::TComponent(AOwner) {}

void TShellLink::Write() {
  plat::ShellLinkObject link;
  link.SetArguments(Arguments);
  link.SetDescription(Description);
  link.SetHotkey(HotKey);
  if (!IconFile.empty()) link.SetIconLocation(IconFile, IconIndex);
  link.SetPath(ProgramFile);
  link.SetShowCmd(ShowCommandOf(WindowState));
  // The derived folder is stored back, so a later Write with another ProgramFile keeps the first
  // one's folder.
  if (WorkingDirectory.empty()) WorkingDirectory = plat::ExtractFilePath(ProgramFile);
  link.SetWorkingDirectory(WorkingDirectory);
  link.Save(LinkFile, false);
}

void TShellLink::Read() {
  plat::ShellLinkObject link;
  link.Load(LinkFile, 0);
  Arguments = link.GetArguments(kTextBuffer);
  Description = link.GetDescription(kTextBuffer);
  HotKey = link.GetHotkey();
  // The icon index comes back through this out-parameter.
  int index = 0;
  IconFile = link.GetIconLocation(index, kTextBuffer);
  IconIndex = index;
  ProgramFile = link.GetPath(kTextBuffer, plat::SLGP_UNCPRIORITY);
  // Only the three show commands that Write produces are mapped back.
  switch (link.GetShowCmd()) {
    case plat::SW_SHOWNORMAL: WindowState = TWindowState::wsNormal; break;
    case plat::SW_SHOWMAXIMIZED: WindowState = TWindowState::wsMaximized; break;
    case plat::SW_MINIMIZE: WindowState = TWindowState::wsMinimized; break;
    default: break;  // any other show command keeps the state
  }
  WorkingDirectory = link.GetWorkingDirectory(kTextBuffer);
}

}  // namespace inst
