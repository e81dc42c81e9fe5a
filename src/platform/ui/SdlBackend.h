#pragma once
// The SDL2 backend: each form a borderless top-level window showing the form's
// surface; SDL mouse, keyboard and text input become input events (UTF-8 text
// becomes Windows-1252); cursors, minimising and the clipboard go through SDL.
#include <string>

#include "platform/ui/Backend.h"

namespace plat {

// Null (with the reason in error) when SDL cannot open the display.
TBackend* CreateSdlBackend(std::string& error);

}  // namespace plat
