#pragma once
// What the SDL backend asks of the X display itself, where SDL leaves it to
// Xlib or guesses: X errors, whether a window manager runs, whether a window
// can take the input focus, and waiting for input without SDL's wake-up event.
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace plat {

// Every X error is written to standard error and the program goes on. Xlib's
// own handler ends the process, for errors that a window manager or another
// client can provoke at any moment (a window it has not mapped yet, one that
// went away in the meantime).
void InstallX11ErrorHandler();

// What the X server's own pointer event says, passed on by SDL as a system
// event just before SDL's translation: where on the screen the pointer was,
// and for a press or release when it happened (SDL keeps neither).
struct TX11PointerEvent {
  int rootX = 0, rootY = 0;
  bool button = false;
  uint32_t time = 0;
};
// False for any other event.
bool X11PointerEvent(const void* sdlEvent, TX11PointerEvent& out);

// The X display an SDL window lives on.
class TX11Display {
 public:
  // Null when the window is not on an X display.
  static std::unique_ptr<TX11Display> Of(SDL_Window* window);
  ~TX11Display();
  // Whether a window manager (one that announces itself on the root window)
  // runs on the screen now.
  bool HasWindowManager() const;
  // Whether the window and all its ancestors are mapped, which the server
  // requires of a window that takes the input focus.
  bool CanTakeFocus(SDL_Window* window) const;
  // Maps (raised) or unmaps the window directly, without any focus request.
  void Map(SDL_Window* window, bool show) const;
  // Waits until the display sends something, a signal arrives or timeoutMs
  // pass (negative: no limit).
  void WaitForInput(int timeoutMs) const;

 private:
  explicit TX11Display(void* display) : display_(display) {}
  void* display_;  // Display*, kept out of this header with Xlib's macros
};

}  // namespace plat
