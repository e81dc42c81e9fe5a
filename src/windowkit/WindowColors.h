#pragma once
// The named colours of the medium's windows (Windows colour values, 0x00BBGGRR).
#include "platform/gfx/Types.h"

namespace windowkit {

// The deep blue of the window frames, caption panels and most pages.
constexpr plat::TColor PanelColor = static_cast<plat::TColor>(10907648);
// The lighter blue of the start page, the folder chooser's fields and button rows.
constexpr plat::TColor PageColor = static_cast<plat::TColor>(12615680);
// The pale yellow behind edit fields and documents.
constexpr plat::TColor FieldColor = static_cast<plat::TColor>(15400959);
// The dark blue of every text on the windows.
constexpr plat::TColor TextColor = static_cast<plat::TColor>(4194304);

// Caption bars: the bright light blue they start with once recoloured, the
// blue they end in as built, and the grey end of an inactive application.
constexpr plat::TColor CaptionLightColor = static_cast<plat::TColor>(16757781);
constexpr plat::TColor CaptionEndColor = static_cast<plat::TColor>(15375872);
constexpr plat::TColor CaptionInactiveColor = static_cast<plat::TColor>(7237230);

}  // namespace windowkit
