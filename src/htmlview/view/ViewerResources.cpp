/*
 * Sets up, once per process, the screen palette, the shared images and, when a screen exists, the
 * view's two cursors; a flag makes repeated setup or teardown calls do nothing.
 */
#include "htmlview/view/ViewerResources.h"

#include "htmlview/images/ScreenPalette.h"
#include "htmlview/images/SharedImages.h"
#include "platform/ui/Screen.h"

namespace hv {

namespace {
bool Initialized = false;
}  // namespace

void InitializeViewerGlobals() {
  if (Initialized) return;
  Initialized = true;
  InitializeScreenPalette();
  InitializeSharedImages();
  if (plat::Screen) {
    plat::Screen->SetCursors(crViewerLink, plat::LoadCursor(1003));
    plat::Screen->SetCursors(crViewerIBeam, plat::LoadCursor(1006));
  }
}

void FinalizeViewerGlobals() {
  if (!Initialized) return;
  Initialized = false;
  FinalizeScreenPalette();
  FinalizeSharedImages();
}

}  // namespace hv
