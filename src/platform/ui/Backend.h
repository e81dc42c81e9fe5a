#pragma once
// The interface between the windowing layer and what shows its windows: SDL2 on
// a display, or memory only (headless). Chosen once per process from the settings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"
#include "platform/ui/UiTypes.h"

namespace plat {

class TBitmap;
struct TCursorImage;

struct TInputEvent {
  enum Kind {
    MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp, Char,
    AppActivate, AppDeactivate, Expose, CloseRequest,
    QuitRequest  // the session or a signal (SIGTERM, SIGINT) asks the program to end
  };
  Kind kind = MouseMove;
  int window = 0;          // backend window id
  int x = 0, y = 0;        // client co-ordinates of that window
  TMouseButton button = mbLeft;
  TShiftState shift = 0;   // modifier keys and buttons held
  int key = 0;             // virtual key, or wheel delta
  char ch = 0;             // Windows-1252 character
  // When a press or release happened, in ms on the display's own clock (which
  // may differ from the program's): only the differences between events count.
  uint32_t time = 0;
};

class TBackend {
 public:
  virtual ~TBackend() = default;
  virtual bool IsHeadless() const = 0;
  virtual uint32_t Now() = 0;
  // Window of a form: placed at the screen rectangle of its client area.
  virtual int CreateWindow(const std::string& title, const TRect& screenRect, TWindowRole role) = 0;
  virtual void DestroyWindow(int id) = 0;
  virtual void ShowWindow(int id, bool show) = 0;
  virtual void MoveWindow(int id, const TRect& screenRect) = 0;
  virtual void SetTitle(int id, const std::string& title) = 0;
  virtual void RaiseWindow(int id) = 0;
  virtual void MinimizeWindow(int id) = 0;
  // Shows the part r of the form's surface.
  virtual void Present(int id, const TBitmap& surface, const TRect& r) = 0;
  // Next pending input, without waiting.
  virtual bool PollInput(TInputEvent& e) = 0;
  // Takes everything the display has delivered so far into the queue that
  // PollInput reads, also from inside a handler that a poll ran: a display may
  // hand out input in rounds and hold back what came during the current one.
  virtual void GatherInput() {}
  // Waits until input arrives or timeoutMs pass (UINT32_MAX: no limit).
  virtual void WaitInput(uint32_t timeoutMs) = 0;
  virtual void SetCursorShape(TCursor shape, const TCursorImage* custom) = 0;
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual TSize ScreenSize() = 0;
  virtual TPoint MousePos() = 0;
  // True while one of our windows has the keyboard focus.
  virtual bool AnyWindowFocused() = 0;
  // The window that has the keyboard focus (0: none of ours), and giving it to
  // one: a display without a window manager hands the focus to nobody when the
  // focused window goes away, and moves it on no click.
  virtual int FocusedWindow() = 0;
  virtual void FocusWindow(int id) = 0;
  // The size of a window as the display has it, and what it shows (0x00RRGGBB rows);
  // false when the backend cannot tell.
  virtual bool WindowSnapshot(int id, TSize& size, std::vector<uint32_t>& pixels) { return false; }
};

// The process's backend. KELVARO_HEADLESS=1 selects the headless one; otherwise
// SDL2 needs a display. Without either, the program says so in one line and exits.
TBackend& Backend();
bool BackendIsHeadless();

}  // namespace plat
