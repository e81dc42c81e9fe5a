#pragma once
// The test driver over the headless backend: find controls by name, press and
// click, type, advance the clock while pumping the loop, answer the next modal
// window (message boxes, ShowModal, popup menus and drop-down lists), and save a
// form as PNG.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/HeadlessBackend.h"

namespace plat {

class TTestDriver {
 public:
  // Needs the headless backend (KELVARO_HEADLESS=1); throws otherwise.
  TTestDriver();
  ~TTestDriver();
  TTestDriver(const TTestDriver&) = delete;
  TTestDriver& operator=(const TTestDriver&) = delete;

  THeadlessBackend& Backend() { return *backend_; }

  // A component by name in any form (the forms themselves included); nullptr when none.
  TComponent* Find(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(Find(name));
  }

  // Mouse input at a point of the control (its client co-ordinates); the form must show.
  void MouseMove(TControl* c, int x, int y, TShiftState shift = 0);
  void MouseDown(TControl* c, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
  void MouseUp(TControl* c, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
  // Move, press and release at the centre (or at x, y).
  void Click(TControl* c, TMouseButton button = mbLeft);
  void Click(TControl* c, int x, int y, TMouseButton button = mbLeft, TShiftState shift = 0);
  void DoubleClick(TControl* c);
  // Turns the wheel over a point of the control: notches away from the user
  // (positive) or towards (negative).
  void Wheel(TControl* c, int x, int y, int notches);
  // Keys go to the active form.
  void KeyDown(int vk, TShiftState shift = 0);
  void KeyUp(int vk, TShiftState shift = 0);
  void Key(int vk, TShiftState shift = 0);
  // Characters (Windows-1252) typed into the focused control.
  void Type(const std::string& text);

  // Serves what is pending until nothing is left.
  void Pump();
  // Lets ms pass, firing each timer at its time, pumping after each step.
  void Advance(uint32_t ms);

  // The next modal window (ShowModal, message box, popup menu, drop-down) runs answer
  // once its loop starts.
  void AnswerNextModal(std::function<void(TCustomForm&)> answer);
  // Answers by setting the modal result (message boxes: IDOK, IDYES, ...).
  void AnswerNextModal(TModalResult result);
  // Answers a popup menu by the caption of an item.
  void ChooseNextMenuItem(const std::string& caption);
  size_t PendingAnswers() const { return answers_.size(); }
  // One line per modal window shown: its caption and the texts of its controls, "|"-joined.
  const std::vector<std::string>& ModalLog() const { return log_; }

  // Paints the form and writes its surface.
  bool SavePng(TCustomForm* form, const std::string& path);

 private:
  void InjectKey(TInputEvent::Kind kind, int vk, TShiftState shift);
  void Inject(TControl* c, TInputEvent::Kind kind, int x, int y, TMouseButton button, TShiftState shift);
  THeadlessBackend* backend_;
  std::deque<std::function<void(TCustomForm&)>> answers_;
  std::vector<std::string> log_;
  std::function<void(TCustomForm&)> previousHook_;
};

}  // namespace plat
