#pragma once
// The application object and the message loop: posted messages (FIFO per window,
// after the current handler, dropped for a destroyed window), input, painting,
// then timers; re-entrant ProcessMessages; modal loops nest.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Form.h"

namespace plat {

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Chooses the backend; a program without display or headless setting ends here.
  void Initialize();
  // Creates a form owned by the application; the first one becomes the main form.
  // OnCreate runs once the form's constructor has built its controls. Further
  // arguments go to the constructor after the owner.
  template <class T, class... Args>
  void CreateForm(T*& Reference, Args&&... args) {
    T* form = new T(this, std::forward<Args>(args)...);
    Reference = form;
    if (!mainForm_) mainForm_ = form;
    form->DoCreate();
  }
  // Shows the main form and runs the loop until Terminate or the main form closes.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Lets a test driver run the loop again after a program's Run ended.
  void ClearTerminated() { terminated_ = false; }
  // Serves everything pending (input, posted messages, paints, due timers), then returns.
  void ProcessMessages();
  // Drops the mouse presses and releases that wait in the input queue and
  // serves the other pending input: a control that has just appeared under
  // the pointer must not take a click that was aimed at what was there before.
  void DiscardPendingClicks();
  // From a click handler whose control gives way to another (Start to the
  // cancel button): the second press of a double click, however late it is
  // read, is dropped with its release. The presses' own time stamps decide.
  void DropSecondPressOfDoubleClick();
  // Serves one message, waiting for one when there is none.
  void HandleMessage();
  void Minimize();
  void Restore();
  bool IsMinimized() const { return minimized_; }
  bool Active() const { return active_; }

  TCustomForm* MainForm() const { return mainForm_.get(); }
  void SetMainForm(TCustomForm* f) { mainForm_ = f; }
  std::string Title;
  bool ShowHint = true;
  TColor HintColor = static_cast<TColor>(0x00E1FFFF);
  unsigned HintPause = 500;
  unsigned HintHidePause = 2500;

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TExceptionEvent OnException;
  TNotifyEvent OnIdle;
  // The session or a signal asks the program to end. Without a handler the main form
  // closes; a program in the middle of work may first wind it down.
  TNotifyEvent OnQuitRequest;

  // An exception escaped a handler: OnException, or a message box with its text.
  void HandleException(TObject* Sender, const std::exception& E);
  void ShowException(const std::exception& E);
  // A message box drawn by us; Flags as MB_*; returns IDOK, IDCANCEL, ...
  int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags = 0);

  // Loop internals used by forms, controls and the test driver.
  bool ProcessMessage();
  bool HasPosted() const { return !posted_.empty(); }
  void Post(HWND h, const TMessage& m);
  void PostCall(std::function<void()> fn);
  // Runs fn; an escaping exception is handled and the loop goes on.
  void Guard(TObject* Sender, const std::function<void()>& fn);
  // Routes one input event of the backend.
  void DispatchInput(const struct TInputEvent& e);
  // Waits for input or the next timer; false in headless mode when nothing can ever arrive.
  bool Idle();
  // Called for each modal loop right after its form was shown (the test driver answers here).
  std::function<void(TCustomForm&)> OnModalShown;
  // Forms in creation order.
  const std::vector<TCustomForm*>& Forms() const { return forms_; }
  void RegisterForm(TCustomForm* f);
  void UnregisterForm(TCustomForm* f);
  TCustomForm* FormOfWindow(int backendId) const;
  void SetActive(bool on);
  void FormReleased(TCustomForm* f);
  // The form that takes the keyboard (the last one shown or clicked).
  TCustomForm* ActiveForm() const { return activeForm_.get(); }
  void SetActiveForm(TCustomForm* f);
  void FormHidden(TCustomForm* f);
  // Serves one message or waits; false when, headless, nothing can ever arrive.
  bool HandleMessageOrQuiesce();
  // A modal window that nobody can answer (headless, nothing pending) ends with mrCancel.
  void ReportUnanswered(TCustomForm& f);
  // Presents what was drawn on every shown form.
  void PresentAll();

 private:
  struct Posted {
    HWND target = 0;
    TMessage msg;
    std::function<void()> call;
  };
  bool DeliverPosted();
  bool PaintPending();
  // Gives f, the active form, the display's keyboard focus when it lacks it.
  void HandKeyboardTo(TCustomForm* f);
  void FreeReleased();
  std::deque<Posted> posted_;
  std::vector<TCustomForm*> forms_;
  std::vector<TWeakRef<TCustomForm>> released_;
  TWeakRef<TCustomForm> mainForm_;
  TWeakRef<TCustomForm> activeForm_;
  bool initialized_ = false;
  bool terminated_ = false;
  bool minimized_ = false;
  bool active_ = false;
  bool showingException_ = false;
};

extern TApplication* Application;

// Hands the keyboard back, when it ends, to the window that had it when it began:
// a modal window, a popup menu or a drop-down list gives it back to its opener.
class TReturnFocus {
 public:
  TReturnFocus();
  ~TReturnFocus();
  TReturnFocus(const TReturnFocus&) = delete;
  TReturnFocus& operator=(const TReturnFocus&) = delete;

 private:
  TWeakRef<TCustomForm> opener_;
};

// Message boxes and dialogs, drawn by us.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2,
                   MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
                   MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10,
                   MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30,
                   MB_ICONASTERISK = 0x40, MB_ICONINFORMATION = 0x40, MB_DEFBUTTON2 = 0x100,
                   MB_DEFBUTTON3 = 0x200, MB_APPLMODAL = 0, MB_SYSTEMMODAL = 0x1000,
                   MB_TASKMODAL = 0x2000;
int MessageBox(HWND hWnd, const std::string& Text, const std::string& Caption, unsigned Flags);
int MessageBeep(unsigned type);

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16,
                         mbRetry = 32, mbIgnore = 64, mbAll = 128;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int HelpCtx = 0);
void ShowMessage(const std::string& Msg);

// Posting and sending by handle.
bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Moves the pixels of a window's client area and its child controls by (dx, dy)
// and invalidates the strip uncovered. Rect and ClipRect may be null.
bool ScrollWindow(HWND hWnd, int XAmount, int YAmount, const TRect* Rect, const TRect* ClipRect);
bool InvalidateRect(HWND hWnd, const TRect* Rect, bool Erase);
bool UpdateWindow(HWND hWnd);
HWND GetFocus();
HWND SetFocus(HWND hWnd);
HWND GetCapture();
HWND SetCapture(HWND hWnd);
bool ReleaseCapture();

}  // namespace plat
