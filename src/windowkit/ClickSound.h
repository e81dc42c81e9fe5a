#pragma once
// The click of the windows' buttons, for the windows that play it directly.

namespace windowkit {

// Button click feedback ("A_Click"); never blocks the caller, and falls back
// to the system sound if the resource is gone.
void PlayClickSound();

}  // namespace windowkit
