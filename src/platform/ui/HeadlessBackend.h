#pragma once
// The headless backend: windows live in memory only, input is injected, and the
// clock moves only when it is advanced (by a test, or by a loop that waits for its
// next timer).
#include <deque>
#include <map>
#include <string>

#include "platform/ui/Backend.h"

namespace plat {

class THeadlessBackend : public TBackend {
 public:
  struct Window {
    std::string title;
    TRect rect{};
    bool shown = false;
    bool minimized = false;
    int presents = 0;
    // Presents while hidden, and whether any came before the window was last shown.
    int hiddenPresents = 0;
    bool framedBeforeShown = false;
    TWindowRole role = TWindowRole::Normal;
  };

  THeadlessBackend();
  ~THeadlessBackend() override;

  void Advance(uint32_t ms) { now_ += ms; }
  // Queues input; an event without a time stamp happened now.
  void Inject(TInputEvent e) {
    if (e.time == 0) e.time = static_cast<uint32_t>(now_);
    input_.push_back(e);
  }
  bool HasInput() const { return !input_.empty(); }
  const Window* FindWindow(int id) const;
  TCursor CursorShape() const { return cursor_; }
  const TCursorImage* CustomCursor() const { return custom_; }
  void SetMousePos(TPoint p) { mouse_ = p; }
  // The user turns to another program's window: none of ours has the focus.
  void FocusAnotherProgram() { focused_ = 0; }

  bool IsHeadless() const override { return true; }
  uint32_t Now() override { return static_cast<uint32_t>(now_); }
  int CreateWindow(const std::string& title, const TRect& screenRect, TWindowRole role) override;
  void DestroyWindow(int id) override;
  void ShowWindow(int id, bool show) override;
  void MoveWindow(int id, const TRect& screenRect) override;
  void SetTitle(int id, const std::string& title) override;
  void RaiseWindow(int id) override {}
  void MinimizeWindow(int id) override;
  void Present(int id, const TBitmap& surface, const TRect& r) override;
  bool PollInput(TInputEvent& e) override;
  void WaitInput(uint32_t timeoutMs) override;
  void SetCursorShape(TCursor shape, const TCursorImage* custom) override;
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  TSize ScreenSize() override;
  TPoint MousePos() override { return mouse_; }
  bool AnyWindowFocused() override { return true; }
  // Like a display without a window manager: a window that appears takes the
  // focus (a hint never does), one that goes takes it along, and only
  // FocusWindow hands it on.
  int FocusedWindow() override { return focused_; }
  void FocusWindow(int id) override;

 private:
  uint64_t now_ = 1000;
  int nextId_ = 1;
  std::map<int, Window> windows_;
  std::deque<TInputEvent> input_;
  TCursor cursor_ = crArrow;
  const TCursorImage* custom_ = nullptr;
  std::string clipboard_;
  TPoint mouse_{};
  int focused_ = 0;
};

// The process's headless backend, or nullptr when another one runs.
THeadlessBackend* HeadlessBackend();

}  // namespace plat
