#pragma once
// Window messages, notification codes, virtual keys and the small value types
// that travel with them. Numbers are the classic ones, so that code that posts
// WM_USER + n or answers WM_GETDLGCODE reads as it always has.
#include <cstdint>

namespace plat {

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT = uint32_t;
// A window handle: a number that names one live windowed control; 0 is none.
// A handle is never reused, so a message posted to a destroyed window finds nobody.
using HWND = uintptr_t;

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_USER = 0x0400;

// Messages our platform layer defines for its own use.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
constexpr UINT CM_ENTER = CM_BASE + 10;
constexpr UINT CM_EXIT = CM_BASE + 11;
constexpr UINT CM_FONTCHANGED = CM_BASE + 15;
constexpr UINT CM_COLORCHANGED = CM_BASE + 16;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 18;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 20;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 21;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 27;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 29;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 30;
constexpr UINT CM_CANCELMODE = CM_BASE + 35;
// A posted call of a function; used by the loop itself (see PostCall).
constexpr UINT CM_INVOKE = CM_BASE + 100;
// Reflected scroll notifications, sent by a scroll bar to itself.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;

// Answers to WM_GETDLGCODE.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// Scroll notification codes (low word of WParam of WM_HSCROLL / WM_VSCROLL).
constexpr int SB_LINEUP = 0, SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1, SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2, SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3, SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6, SB_LEFT = 6;
constexpr int SB_BOTTOM = 7, SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;
// Which bar a scroll-information call names.
constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2;

// Mouse key flags in WParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual keys.
constexpr int VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
              VK_MENU = 18, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34,
              VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39,
              VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_F4 = 115,
              VK_F10 = 121;

// Packing of co-ordinates into LParam (signed 16-bit halves, as the messages carry them).
inline LPARAM MakeLParam(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(lo)) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16));
}
inline int LoWordSigned(LPARAM v) { return static_cast<int16_t>(v & 0xFFFF); }
inline int HiWordSigned(LPARAM v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }
inline int LoWord(uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline int HiWord(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }

// The wheel: WM_MOUSEWHEEL carries its turn in the high word of WParam, one notch
// being WHEEL_DELTA, positive away from the user; each notch scrolls three lines.
constexpr int WHEEL_DELTA = 120;
constexpr int kWheelScrollLines = 3;
// Lines to scroll for the message's turn: positive down the content, negative up.
inline int WheelLines(WPARAM w) {
  return -(static_cast<int16_t>((w >> 16) & 0xFFFF) / WHEEL_DELTA) * kWheelScrollLines;
}

}  // namespace plat
