#include "platform/ui/SdlBackend.h"

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Surface.h"
#include "platform/sys/Ansi.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SdlPixelCopy.h"
#include "platform/ui/SdlX11.h"

namespace plat {

namespace {

int VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
  }
}

// The bits of SDL's key modifiers and mouse buttons that make the shift state.
struct ShiftBit {
  Uint32 sdl;
  TShiftState shift;
};
constexpr ShiftBit kModifierBits[] = {{KMOD_SHIFT, ssShift}, {KMOD_CTRL, ssCtrl}, {KMOD_ALT, ssAlt}};
constexpr ShiftBit kButtonBits[] = {
    {SDL_BUTTON_LMASK, ssLeft}, {SDL_BUTTON_RMASK, ssRight}, {SDL_BUTTON_MMASK, ssMiddle}};

TShiftState ShiftOf(Uint32 state, std::span<const ShiftBit> bits) {
  TShiftState s = 0;
  for (const ShiftBit& b : bits)
    if (state & b.sdl) s |= b.shift;
  return s;
}

TShiftState ModShift(Uint16 mod) { return ShiftOf(mod, kModifierBits); }
TShiftState ButtonShift(Uint32 state) { return ShiftOf(state, kButtonBits); }

SDL_SystemCursor SystemCursor(TCursor c) {
  switch (c) {
    case crIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case crHourGlass: return SDL_SYSTEM_CURSOR_WAIT;
    case crAppStart: return SDL_SYSTEM_CURSOR_WAITARROW;
    case crCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crSizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeWE:
    case crHSplit: return SDL_SYSTEM_CURSOR_SIZEWE;
    case crSizeNS:
    case crVSplit: return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case crNo:
    case crNoDrop: return SDL_SYSTEM_CURSOR_NO;
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

class TSdlBackend : public TBackend {
 public:
  ~TSdlBackend() override {
    for (auto& [k, c] : systemCursors_) SDL_FreeCursor(c);
    for (auto& [k, c] : customCursors_) SDL_FreeCursor(c);
    for (auto& [id, w] : windows_) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool IsHeadless() const override { return false; }
  uint32_t Now() override { return SDL_GetTicks(); }

  int CreateWindow(const std::string& title, const TRect& r, TWindowRole role) override {
    std::string t = Cp1252ToUtf8(title).value_or(title);
    // Popups and hints go round the window manager (override-redirect on X):
    // it neither frames, places nor focuses them.
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (role == TWindowRole::Popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    if (role == TWindowRole::Hint) flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
    SDL_Window* w = SDL_CreateWindow(t.c_str(), r.left, r.top, std::max(1, r.Width()),
                                     std::max(1, r.Height()), flags);
    if (!w) return 0;
    // The frame buffer exists from the start, so the first frame can be drawn into the
    // window while it is still hidden.
    (void)SDL_GetWindowSurface(w);
    int id = static_cast<int>(SDL_GetWindowID(w));
    windows_[id] = w;
    if (!display_) display_ = TX11Display::Of(w);
    if (role == TWindowRole::Hint) hints_.insert(id);
    return id;
  }
  void DestroyWindow(int id) override {
    if (SDL_Window* w = Find(id)) SDL_DestroyWindow(w);
    windows_.erase(id);
    hints_.erase(id);
  }
  void ShowWindow(int id, bool show) override {
    SDL_Window* w = Find(id);
    if (!w) return;
    if (display_ && hints_.count(id)) {
      // SDL gives the focus to every window it shows when no window manager
      // runs; a hint is mapped past it and never takes the focus.
      display_->Map(w, show);
      if (show) SDL_UpdateWindowSurface(w);
      return;
    }
    if (show) {
      SDL_ShowWindow(w);
      SDL_RestoreWindow(w);
      // A hidden window keeps what was drawn into its frame buffer but not on the
      // display: it goes there as soon as the window is mapped.
      SDL_UpdateWindowSurface(w);
    } else {
      SDL_HideWindow(w);
    }
  }
  void MoveWindow(int id, const TRect& r) override {
    SDL_Window* w = Find(id);
    if (!w) return;
    SDL_SetWindowPosition(w, r.left, r.top);
    SDL_SetWindowSize(w, std::max(1, r.Width()), std::max(1, r.Height()));
  }
  void SetTitle(int id, const std::string& title) override {
    if (SDL_Window* w = Find(id)) SDL_SetWindowTitle(w, Cp1252ToUtf8(title).value_or(title).c_str());
  }
  void RaiseWindow(int id) override {
    if (SDL_Window* w = Find(id)) SDL_RaiseWindow(w);
  }
  void MinimizeWindow(int id) override {
    if (SDL_Window* w = Find(id)) SDL_MinimizeWindow(w);
  }

  void Present(int id, const TBitmap& surface, const TRect& r) override {
    SDL_Window* w = Find(id);
    if (!w) return;
    SDL_Surface* ws = SDL_GetWindowSurface(w);
    const Surface* src = const_cast<TBitmap&>(surface).GetSurface();
    if (!ws || !src) return;
    SDL_LockSurface(ws);
    const TRect clip = CopyToSdlSurface(*src, r, ws);
    SDL_UnlockSurface(ws);
    if (clip.IsEmpty()) return;
    SDL_Rect sr{clip.left, clip.top, clip.Width(), clip.Height()};
    SDL_UpdateWindowSurfaceRects(w, &sr, 1);
  }

  bool PollInput(TInputEvent& e) override {
    while (pending_.empty()) {
      SDL_Event ev;
      if (!SDL_PollEvent(&ev)) return false;
      Translate(ev);
    }
    e = pending_.front();
    pending_.pop_front();
    return true;
  }

  void GatherInput() override {
    // SDL_PollEvent hands out what one pump brought and returns nothing more until
    // that round is used up; pumping and taking the queue directly sees it all.
    SDL_PumpEvents();
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(ev);
  }

  void WaitInput(uint32_t timeoutMs) override {
    if (!pending_.empty()) return;
    int t = timeoutMs > static_cast<uint32_t>(INT_MAX) ? -1 : static_cast<int>(timeoutMs);
    if (display_) {
      // SDL's own wait wakes itself with an event sent to its newest window,
      // which may be a menu or a message box that is destroyed meanwhile; the
      // server then refuses the event. Waiting at the display's connection
      // needs no window.
      SDL_PumpEvents();
      if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) display_->WaitForInput(t);
      return;
    }
    if (t < 0)
      SDL_WaitEvent(nullptr);
    else
      SDL_WaitEventTimeout(nullptr, t);
  }

  void SetCursorShape(TCursor shape, const TCursorImage* custom) override {
    SDL_Cursor* c = nullptr;
    if (custom) {
      auto it = customCursors_.find(custom);
      if (it == customCursors_.end()) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(custom->pixels.data()), custom->width, custom->height, 32,
            custom->width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
          c = SDL_CreateColorCursor(s, custom->hotX, custom->hotY);
          SDL_FreeSurface(s);
        }
        customCursors_[custom] = c;
      } else {
        c = it->second;
      }
    }
    if (!c) {
      SDL_SystemCursor id = SystemCursor(shape);
      auto it = systemCursors_.find(id);
      if (it == systemCursors_.end()) it = systemCursors_.emplace(id, SDL_CreateSystemCursor(id)).first;
      c = it->second;
    }
    if (c) SDL_SetCursor(c);
    SDL_ShowCursor(shape == crNone ? SDL_DISABLE : SDL_ENABLE);
  }

  std::string ClipboardText() override {
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return Utf8ToCp1252(s).value_or(std::string());
  }
  void SetClipboardText(const std::string& text) override {
    SDL_SetClipboardText(Cp1252ToUtf8(text).value_or(text).c_str());
  }
  TSize ScreenSize() override {
    SDL_DisplayMode m;
    if (SDL_GetCurrentDisplayMode(0, &m) != 0) return TSize{1024, 768};
    return TSize{m.w, m.h};
  }
  TPoint MousePos() override {
    if (pointerSeen_) return pointer_;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return TPoint{x, y};
  }
  bool AnyWindowFocused() override { return SDL_GetKeyboardFocus() != nullptr; }
  int FocusedWindow() override {
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? static_cast<int>(SDL_GetWindowID(w)) : 0;
  }
  void FocusWindow(int id) override {
    SDL_Window* w = Find(id);
    if (!w) return;
    if (!display_) {
      SDL_SetWindowInputFocus(w);
      return;
    }
    // A window manager gives the focus itself, and maps a window's frame after
    // the window: it is asked to activate the window. A bare server takes the
    // focus only on a window that it shows, ancestors and all.
    if (display_->HasWindowManager())
      SDL_RaiseWindow(w);
    else if (display_->CanTakeFocus(w))
      SDL_SetWindowInputFocus(w);
  }

  bool WindowSnapshot(int id, TSize& size, std::vector<uint32_t>& pixels) override {
    SDL_Window* w = Find(id);
    if (!w) return false;
    SDL_GetWindowSize(w, &size.cx, &size.cy);
    SDL_Surface* ws = SDL_GetWindowSurface(w);
    if (!ws) return false;
    pixels.assign(static_cast<size_t>(ws->w) * static_cast<size_t>(ws->h), 0);
    SDL_LockSurface(ws);
    for (int y = 0; y < ws->h; ++y)
      for (int x = 0; x < ws->w; ++x) {
        Uint32 px = 0;
        std::memcpy(&px, static_cast<uint8_t*>(ws->pixels) + static_cast<ptrdiff_t>(y) * ws->pitch +
                             x * ws->format->BytesPerPixel,
                    ws->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(px, ws->format, &r, &g, &b);
        pixels[static_cast<size_t>(y) * static_cast<size_t>(ws->w) + static_cast<size_t>(x)] =
            (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
      }
    SDL_UnlockSurface(ws);
    size.cx = ws->w;
    size.cy = ws->h;
    return true;
  }

 private:
  SDL_Window* Find(int id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second;
  }

  // The pointer on the screen as the window's own events report it: SDL's
  // global pointer state on X is refreshed only by raw motion events, which a
  // server may never send, and then keeps an old position. The display's own
  // event tells the screen position; without it the window's place does.
  void NotePointer(Uint32 windowId, int x, int y) {
    if (displayPointer_) {
      displayPointer_ = false;
      return;
    }
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return;
    int left = 0, top = 0;
    SDL_GetWindowPosition(w, &left, &top);
    pointer_ = TPoint{left + x, top + y};
    pointerSeen_ = true;
  }

  void Translate(const SDL_Event& ev) {
    TInputEvent e;
    switch (ev.type) {
      case SDL_MOUSEMOTION:
        e.kind = TInputEvent::MouseMove;
        e.window = static_cast<int>(ev.motion.windowID);
        e.x = ev.motion.x;
        e.y = ev.motion.y;
        e.shift = ButtonShift(ev.motion.state) | ModShift(SDL_GetModState());
        NotePointer(ev.motion.windowID, e.x, e.y);
        pending_.push_back(e);
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp;
        e.window = static_cast<int>(ev.button.windowID);
        e.x = ev.button.x;
        e.y = ev.button.y;
        if (ev.button.button == SDL_BUTTON_LEFT) e.button = mbLeft;
        else if (ev.button.button == SDL_BUTTON_RIGHT) e.button = mbRight;
        else if (ev.button.button == SDL_BUTTON_MIDDLE) e.button = mbMiddle;
        else return;
        e.shift = ButtonShift(SDL_GetMouseState(nullptr, nullptr)) | ModShift(SDL_GetModState());
        e.time = buttonTimeKnown_ ? buttonTime_ : ev.button.timestamp;
        buttonTimeKnown_ = false;
        NotePointer(ev.button.windowID, e.x, e.y);
        pending_.push_back(e);
        return;
      case SDL_MOUSEWHEEL: {
        buttonTimeKnown_ = false;  // the wheel's notch came as a press too
        e.kind = TInputEvent::MouseWheel;
        e.window = static_cast<int>(ev.wheel.windowID);
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        e.x = x;
        e.y = y;
        e.key = ev.wheel.y * 120;
        e.shift = ModShift(SDL_GetModState());
        pending_.push_back(e);
        return;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        e.kind = ev.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
        e.window = static_cast<int>(ev.key.windowID);
        e.key = VirtualKey(ev.key.keysym.sym);
        e.shift = ModShift(ev.key.keysym.mod);
        if (e.key) pending_.push_back(e);
        return;
      case SDL_TEXTINPUT: {
        std::string text = Utf8ToCp1252(ev.text.text).value_or(std::string());
        for (char ch : text) {
          TInputEvent c;
          c.kind = TInputEvent::Char;
          c.window = static_cast<int>(ev.text.windowID);
          c.ch = ch;
          pending_.push_back(c);
        }
        return;
      }
      case SDL_WINDOWEVENT:
        e.window = static_cast<int>(ev.window.windowID);
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: e.kind = TInputEvent::AppActivate; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = TInputEvent::AppDeactivate; break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED: e.kind = TInputEvent::Expose; break;
          case SDL_WINDOWEVENT_CLOSE: e.kind = TInputEvent::CloseRequest; break;
          default: return;
        }
        pending_.push_back(e);
        return;
      case SDL_SYSWMEVENT: {
        // The display's own event comes just before SDL's translation of it.
        TX11PointerEvent x;
        if (!X11PointerEvent(&ev, x)) return;
        pointer_ = TPoint{x.rootX, x.rootY};
        pointerSeen_ = displayPointer_ = true;
        if (x.button) {
          buttonTime_ = x.time;
          buttonTimeKnown_ = true;
        }
        return;
      }
      case SDL_QUIT:
        e.kind = TInputEvent::QuitRequest;
        pending_.push_back(e);
        return;
      default:
        return;
    }
  }

  std::map<int, SDL_Window*> windows_;
  // The X display, once the first window is on one.
  std::unique_ptr<TX11Display> display_;
  std::set<int> hints_;
  std::deque<TInputEvent> pending_;
  TPoint pointer_{};
  bool pointerSeen_ = false;
  bool displayPointer_ = false;  // pointer_ came from the display's event
  uint32_t buttonTime_ = 0;
  bool buttonTimeKnown_ = false;
  std::map<SDL_SystemCursor, SDL_Cursor*> systemCursors_;
  std::map<const TCursorImage*, SDL_Cursor*> customCursors_;
};

}  // namespace

TBackend* CreateSdlBackend(std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Our frames are drawn in memory; the display's own frame buffer shows them. An
  // accelerated window surface would start an OpenGL driver (and its shader cache in
  // the user's home) for nothing but a copy.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // SIGTERM and SIGINT reach us as SDL's quit event (and wake the loop); a window
  // that closes is the forms' business, not a reason to quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // An X error that a race with the server or the window manager provokes is
  // written down and survived; by default Xlib ends the program for it.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
    InstallX11ErrorHandler();
  // The display's events come along, for the time stamps of presses.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_StartTextInput();
  return new TSdlBackend();
}

}  // namespace plat
