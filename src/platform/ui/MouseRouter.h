#pragma once
// Mouse routing: to the topmost enabled visible control under the pointer, or to
// the control that holds the capture (from press to release, also outside it);
// enter and leave; double clicks (down, up, double-click, up); hints and cursors.
#include "platform/ui/Backend.h"
#include "platform/ui/Messages.h"

namespace plat {

class TControl;
class TCustomForm;

void RouteMouse(TCustomForm* form, const TInputEvent& e);
// A control leaves the tree, is hidden or dies: the router forgets it; a live control
// that was under the mouse (itself or one inside it) gets its mouse leave first.
void NoteControlGone(TControl* c);
// The mouse is taken from the control under it (a modal window opens, or another
// control takes the capture): it gets its mouse leave and its hint goes, unless it is
// keep itself.
void TakeMouseAway(TControl* keep = nullptr);
// The control under the pointer at the last mouse message.
TControl* ControlUnderMouse();
// The form follows the mouse from its current place until the buttons are released.
void BeginFormMove(TCustomForm* form);
// The key flags of a mouse message's WParam for a shift state, and back.
WPARAM KeysOf(TShiftState s);
TShiftState ShiftFromKeys(WPARAM w);
// A click whose handler changes what lies under the pointer (a button that
// another takes the place of) keeps the second press of a double click from
// reaching that: every press that comes within the double-click time after the
// last press, by the presses' own time stamps, is dropped with its release,
// until a modal window opens.
void DropSecondPressOfDoubleClick();
// Resets the router's memory (between tests).
void ResetMouseRouter();
// Time within which a second press counts as a double click, and the slop in pixels.
constexpr unsigned kDoubleClickTime = 500;
constexpr int kDoubleClickSlop = 2;

}  // namespace plat
