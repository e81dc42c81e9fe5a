#pragma once
// The layers of src/, lowest first, and what each may include besides its own
// folder. Platform: base below gfx and sys (which know nothing of each other),
// ui above both. The drawn controls and the HTML view sit side by side on the
// platform; inside the view: util, then reader and images side by side, then
// document (with its text/ and tables/ folders), parser, view. The pieces every
// window shares (frame, colours, form builder, pictures, click sound) sit on the
// controls; the help window uses them and the view, the programs use it.
// The unzip library knows only the records it shares with the installer.
#include <array>

#include "LayerCheck.h"

namespace layering {

inline const std::array<Layer, 17> kLayers = {{
    {"platform/base", {}},
    {"platform/gfx", {"platform/base"}},
    {"platform/sys", {"platform/base"}},
    {"platform/ui", {"platform/base", "platform/gfx", "platform/sys"}},
    {"controls", {"platform/base", "platform/gfx", "platform/sys", "platform/ui"}},
    {"htmlview/util", {"platform/base", "platform/gfx", "platform/sys", "platform/ui"}},
    {"htmlview/reader", {"platform/base", "platform/gfx", "platform/sys", "platform/ui", "htmlview/util"}},
    {"htmlview/images", {"platform/base", "platform/gfx", "platform/sys", "platform/ui", "htmlview/util"}},
    {"htmlview/document",
     {"platform/base", "platform/gfx", "platform/sys", "platform/ui", "htmlview/util", "htmlview/reader",
      "htmlview/images"}},
    {"htmlview/parser",
     {"platform/base", "platform/gfx", "platform/sys", "platform/ui", "htmlview/util", "htmlview/reader",
      "htmlview/images", "htmlview/document"}},
    {"htmlview/view",
     {"platform/base", "platform/gfx", "platform/sys", "platform/ui", "htmlview/util", "htmlview/reader",
      "htmlview/images", "htmlview/document", "htmlview/parser"}},
    {"windowkit", {"platform/base", "platform/gfx", "platform/sys", "platform/ui", "controls"}},
    {"helpwindow",
     {"platform/base", "platform/gfx", "platform/sys", "platform/ui", "controls", "windowkit", "htmlview/util",
      "htmlview/reader", "htmlview/images", "htmlview/document", "htmlview/parser", "htmlview/view"}},
    {"installer",
     {"platform/base", "platform/gfx", "platform/sys", "platform/ui", "controls", "htmlview/util",
      "htmlview/reader", "htmlview/images", "htmlview/document", "htmlview/parser", "htmlview/view", "windowkit",
      "helpwindow", "unzproto"}},
    {"viewer",
     {"platform/base", "platform/gfx", "platform/sys", "platform/ui", "controls", "htmlview/util",
      "htmlview/reader", "htmlview/images", "htmlview/document", "htmlview/parser", "htmlview/view",
      "windowkit", "helpwindow"}},
    {"unzproto", {}},
    {"unzlib", {"unzproto"}},
}};

}  // namespace layering
