#pragma once
// Value types and event signatures of the windowing layer.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/gfx/Object.h"
#include "platform/gfx/Types.h"
#include "platform/sys/Exceptions.h"

namespace plat {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift state: a set of the flags below.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16,
                      ssMiddle = 32, ssDouble = 64;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Screen cursor numbers; positive numbers are the program's own, registered in Screen.
using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9,
                  crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                  crHSplit = -14, crVSplit = -15, crNo = -18, crAppStart = -19,
                  crHelp = -20, crHandPoint = -21, crSizeAll = -22;

// Results of a modal window and of message boxes.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                       mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6,
              IDNO = 7;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop,
                   scBottom, scEndScroll };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// Single-cast events: one handler or none.
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TScrollEvent =
    std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class EInvalidOperation : public Exception {
  using Exception::Exception;
};

// Text of the error raised when focus is asked of a control that cannot take it.
inline constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";

// What a form's window is to the desktop. A popup (menu, drop-down list) and a
// hint stand outside the window manager's care, and a hint never takes the focus.
enum class TWindowRole { Normal, Popup, Hint };

}  // namespace plat
