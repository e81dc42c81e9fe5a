#pragma once
// Start-up and end of what every HTML view of the process shares: the screen
// palette, the shared pictures and image cache, and the view's cursors.
namespace hv {

// Screen cursor numbers of the view.
constexpr int crViewerLink = 1;   // cursor 1003, the hand over links
constexpr int crViewerIBeam = 2;  // cursor 1006

// Makes every shared value; before any viewer exists. A second call does
// nothing until the finalisation.
void InitializeViewerGlobals();
// Undoes the above, except the cursors, which the screen keeps owning.
void FinalizeViewerGlobals();

}  // namespace hv
