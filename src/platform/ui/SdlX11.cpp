/*
 * Works with Xlib directly behind SDL windows. It installs a process-wide handler that logs X
 * errors and carries on, and it unpacks the X pointer events that SDL passes on as system events.
 * TX11Display is built from a window's WM info and keeps the Display that all its methods use: it
 * detects a window manager, tests whether a window is viewable, maps or unmaps windows, and waits
 * on the connection's socket.
 */
#include "platform/ui/SdlX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <string>

namespace plat {

namespace {

int RecordError(Display* display, XErrorEvent* e) {
  char text[160] = "";
  XGetErrorText(display, e->error_code, text, sizeof text);
  char request[80] = "";
  const std::string number = std::to_string(e->request_code);
  // The request name is looked up in Xlib's error database under the request code's decimal
  // string, and that same string is the default when no name is found.
  XGetErrorDatabaseText(display, "XRequest", number.c_str(), number.c_str(), request, sizeof request);
  std::fprintf(stderr, "X error, ignored: %s in request %s (resource 0x%lx)\n", text, request, e->resourceid);
  return 0;
}

}  // namespace

void InstallX11ErrorHandler() { XSetErrorHandler(RecordError); }

bool X11PointerEvent(const void* sdlEvent, TX11PointerEvent& out) {
  const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
  if (ev.type != SDL_SYSWMEVENT || !ev.syswm.msg || ev.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = ev.syswm.msg->msg.x11.event;
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
      // Only presses and releases carry the server time, narrowed to 32 bits; motion and crossing
      // events report time 0.
      out = TX11PointerEvent{x.xbutton.x_root, x.xbutton.y_root, true, static_cast<uint32_t>(x.xbutton.time)};
      return true;
    case MotionNotify:
      out = TX11PointerEvent{x.xmotion.x_root, x.xmotion.y_root, false, 0};
      return true;
    case EnterNotify:
    case LeaveNotify:
      out = TX11PointerEvent{x.xcrossing.x_root, x.xcrossing.y_root, false, 0};
      return true;
    default:
      return false;
  }
}

std::unique_ptr<TX11Display> TX11Display::Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version field is filled in first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return nullptr;
  return std::unique_ptr<TX11Display>(new TX11Display(info.info.x11.display));
}

TX11Display::~TX11Display() = default;

bool TX11Display::HasWindowManager() const {
  Display* d = static_cast<Display*>(display_);
  // A manager that follows the desktop conventions names a window of its own
  // on the root window, and the same window names itself.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  auto windowProperty = [&](Window w) -> Window {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    // Exactly one 32-bit window value of type WINDOW is accepted; Xlib hands back format-32 data
    // as longs, which is why it is read as a Window.
    if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
      found = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return found;
  };
  const Window child = windowProperty(DefaultRootWindow(d));
  // The child must name itself as well, so a property left behind by a manager that has exited is
  // not taken as a running one.
  return child != 0 && windowProperty(child) == child;
}

namespace {
Window XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}
}  // namespace

bool TX11Display::CanTakeFocus(SDL_Window* window) const {
  const Window w = XWindowOf(window);
  XWindowAttributes a;
  // map_state is IsViewable only when the window and every ancestor are mapped; a mapped window
  // under an unmapped parent is IsUnviewable.
  return w && XGetWindowAttributes(static_cast<Display*>(display_), w, &a) && a.map_state == IsViewable;
}

void TX11Display::Map(SDL_Window* window, bool show) const {
  const Window w = XWindowOf(window);
  if (!w) return;
  Display* d = static_cast<Display*>(display_);
  if (show)
    XMapRaised(d, w);
  else
    XUnmapWindow(d, w);
  // The request is sent now instead of waiting for Xlib's next flush.
  XFlush(d);
}

void TX11Display::WaitForInput(int timeoutMs) const {
  Display* d = static_cast<Display*>(display_);
  // Whatever is buffered is read first; only an empty buffer waits at the socket.
  if (XPending(d) > 0) return;
  // The poll result is ignored, so a timeout, an error and an interruption by a signal all simply
  // return.
  pollfd p{ConnectionNumber(d), POLLIN, 0};
  (void)poll(&p, 1, timeoutMs);
}

}  // namespace plat
