/*
 * Implements the in-memory backend. Windows are records in a map keyed by ids that start at 1 and
 * only increase, and input comes from a queue. The process clock reads now_, which moves only on
 * Advance or on a timed WaitInput. Present only counts frames, and it counts those made while the
 * window is hidden separately, so a test can check that a window had its frame before it appeared.
 */
#include "platform/ui/HeadlessBackend.h"

#include "platform/gfx/Screen.h"
#include "platform/sys/Clock.h"
#include "platform/ui/QuitSignals.h"

namespace plat {

THeadlessBackend::THeadlessBackend() {
  // The clock source is installed for the backend's lifetime and removed in the destructor,
  // because the lambda captures this.
  SetClockSource([this] { return now_; });
}

THeadlessBackend::~THeadlessBackend() { SetClockSource(nullptr); }

const THeadlessBackend::Window* THeadlessBackend::FindWindow(int id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

int THeadlessBackend::CreateWindow(const std::string& title, const TRect& screenRect, TWindowRole role) {
  int id = nextId_++;
  windows_[id] = Window{.title = title, .rect = screenRect, .role = role};
  return id;
}

void THeadlessBackend::DestroyWindow(int id) {
  windows_.erase(id);
  if (focused_ == id) focused_ = 0;
}

void THeadlessBackend::FocusWindow(int id) {
  auto it = windows_.find(id);
  if (it != windows_.end() && it->second.shown) focused_ = id;
}

void THeadlessBackend::ShowWindow(int id, bool show) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  Window& w = it->second;
  // Only a hidden-to-shown change records whether a present came while hidden; hiding resets the
  // count for the next showing.
  if (show && !w.shown) w.framedBeforeShown = w.hiddenPresents > 0;
  if (!show) w.hiddenPresents = 0;
  w.shown = show;
  if (show) w.minimized = false;
  // A hint never takes the focus when shown; hiding the focused window leaves no window focused.
  if (show && w.role != TWindowRole::Hint) focused_ = id;
  else if (!show && focused_ == id) focused_ = 0;
}

void THeadlessBackend::MoveWindow(int id, const TRect& screenRect) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.rect = screenRect;
}

void THeadlessBackend::SetTitle(int id, const std::string& title) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.title = title;
}

void THeadlessBackend::MinimizeWindow(int id) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.minimized = true;
}

void THeadlessBackend::Present(int id, const TBitmap&, const TRect&) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  ++it->second.presents;
  if (!it->second.shown) ++it->second.hiddenPresents;
}

bool THeadlessBackend::PollInput(TInputEvent& e) {
  // A pending quit signal comes before queued input, as an event with only its kind set.
  if (TakeQuitSignal()) {
    e = TInputEvent{};
    e.kind = TInputEvent::QuitRequest;
    return true;
  }
  if (input_.empty()) return false;
  e = input_.front();
  input_.pop_front();
  return true;
}

void THeadlessBackend::WaitInput(uint32_t timeoutMs) {
  // Never sleeps: with input queued or a UINT32_MAX timeout it returns at once, otherwise the
  // clock jumps by the timeout, so 50 ms moves 1000 to 1050.
  if (!input_.empty() || timeoutMs == UINT32_MAX) return;
  now_ += timeoutMs;
}

void THeadlessBackend::SetCursorShape(TCursor shape, const TCursorImage* custom) {
  cursor_ = shape;
  custom_ = custom;
}

TSize THeadlessBackend::ScreenSize() { return TSize{ScreenWidth(), ScreenHeight()}; }

}  // namespace plat
