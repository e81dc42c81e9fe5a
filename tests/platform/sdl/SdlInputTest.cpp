// The SDL backend on SDL's dummy video driver (no display needed): input that
// the display delivers while a handler runs inside one of SDL's poll rounds.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Form.h"
#include "platform/ui/SpeedButton.h"

// SDL's video start loads the message-bus library, which keeps a buffer to the
// end of the process; in sanitizer builds that is not ours to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace plat {
namespace {

void PushButton(int window, Uint32 type, int x, int y) {
  SDL_Event ev{};
  ev.type = type;
  ev.button.windowID = static_cast<Uint32>(window);
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.button.clicks = 1;
  ev.button.x = x;
  ev.button.y = y;
  SDL_PushEvent(&ev);
}

TEST(SdlInput, AClickThatArrivesDuringAHandlerNeverReachesWhatTheHandlerShowsUnderIt) {
  unsetenv("KELVARO_HEADLESS");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) setenv("DISPLAY", ":kelvaro-dummy", 1);
  ASSERT_FALSE(Backend().IsHeadless());
  Application->Initialize();
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 200, 100);
  auto* start = new TSpeedButton(form);
  start->SetBounds(20, 20, 80, 30);
  start->SetParent(form);
  auto* cancel = new TSpeedButton(form);
  cancel->SetBounds(20, 20, 80, 30);
  cancel->SetParent(form);
  cancel->SetVisible(false);
  form->Show();
  Application->ProcessMessages();
  int starts = 0, cancels = 0;
  start->OnClick = [&](TObject*) {
    ++starts;
    // The second click of a double click comes in while this handler works.
    PushButton(form->BackendId(), SDL_MOUSEBUTTONDOWN, 40, 30);
    PushButton(form->BackendId(), SDL_MOUSEBUTTONUP, 40, 30);
    Application->DiscardPendingClicks();
    start->SetVisible(false);
    cancel->SetVisible(true);
  };
  cancel->OnClick = [&](TObject*) { ++cancels; };
  PushButton(form->BackendId(), SDL_MOUSEBUTTONDOWN, 40, 30);
  PushButton(form->BackendId(), SDL_MOUSEBUTTONUP, 40, 30);
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(cancels, 0) << "the click made before the button showed was dropped";
  // A click made afterwards reaches it.
  PushButton(form->BackendId(), SDL_MOUSEBUTTONDOWN, 40, 30);
  PushButton(form->BackendId(), SDL_MOUSEBUTTONUP, 40, 30);
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
  EXPECT_EQ(cancels, 1);
  delete form;
}

}  // namespace
}  // namespace plat
