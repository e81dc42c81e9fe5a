#pragma once
// The messages the view posts to itself.
#include "platform/ui/Messages.h"

namespace hv {

// A queued form submission is due for delivery.
inline constexpr plat::UINT WM_DELIVER_SUBMISSION = plat::WM_USER + 100;
// A selection is dragged past the view's edge: scrolling begins.
inline constexpr plat::UINT WM_START_AUTOSCROLL = plat::WM_USER + 102;

}  // namespace hv
