/*
 * Tests the shared Application object on the UiTest fixture. It checks which created form becomes
 * the main form and how closing it ends Run, and quit signals that arrive while a modal window is
 * up. It also checks that Run ends when no timer can fire any more, that activation changes are
 * reported once, minimizing, and cursors loaded from registered resource tables. Tests that change
 * the main form, handlers or the terminated flag restore them at the end, because every test uses
 * the same Application.
 */
#include "UiFixture.h"

#include <csignal>

namespace plat::testing {
namespace {

// This form adds a button in its constructor, and its OnCreate records whether that button is
// already among its controls.
class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* owner) : TForm(owner) {
    SetBounds(0, 0, 100, 80);
    // OnCreate is set inside the constructor but must run after it; a ControlCount of 1 shows the
    // button already stood.
    OnCreate = [this](TObject*) { createdWithControls = ControlCount() == 1; };
    auto* b = new TButton(this);
    b->SetParent(this);
  }
  bool createdWithControls = false;
};

class TSecondForm : public TForm {
 public:
  using TForm::TForm;
};

using ApplicationTest = UiTest;

TEST_F(ApplicationTest, TheFirstFormCreatedIsTheMainFormAndClosingItEndsRun) {
  TMainForm* main = nullptr;
  TSecondForm* second = nullptr;
  TCustomForm* before = Application->MainForm();
  // Clearing the main form lets the next CreateForm take that place; the second CreateForm leaves
  // it with the first.
  Application->SetMainForm(nullptr);
  Application->CreateForm(main);
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), main);
  EXPECT_TRUE(main->createdWithControls) << "OnCreate runs once the form's controls stand";
  EXPECT_EQ(main->Owner(), Application);
  second->OnShow = [&](TObject*) { Application->PostCall([&] { main->Close(); }); };
  // Run shows the main form. Its show posts a modal showing of the second form, whose show posts
  // closing both. Posted calls run from the loop after the show has returned.
  main->OnShow = [&](TObject*) { Application->PostCall([&] { second->ShowModal(); }); };
  second->OnShow = [&](TObject*) { Application->PostCall([&] { second->Close(); main->Close(); }); };
  // Run returns once the main form is closed, leaving Terminated set.
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(main->Visible());
  delete second;
  delete main;
  // ClearTerminated lets later tests run the loop again.
  Application->ClearTerminated();
  Application->SetMainForm(before);
}

// Each case names a signal to raise and says whether OnQuitRequest is set.
struct QuitSignalCase {
  const char* name;
  int signal;
  bool ownHandler;  // the program answers the request itself
};

class QuitSignalTest : public UiTest, public ::testing::WithParamInterface<QuitSignalCase> {};

TEST_P(QuitSignalTest, ASignalWhileTheLoopRunsClosesTheMainFormOrAsksTheProgram) {
  const QuitSignalCase& k = GetParam();
  auto* main = new TForm(nullptr);
  auto* dialog = new TForm(nullptr);
  TCustomForm* before = Application->MainForm();
  Application->SetMainForm(main);
  int closes = 0, asked = 0;
  main->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  // With a handler set, the signal asks the program, and the handler closes the main form, so
  // closes is 1 in both kinds of case.
  if (k.ownHandler)
    Application->OnQuitRequest = [&](TObject*) {
      ++asked;
      main->Close();
    };
  // The signal comes while a modal window is up, as with a notice on the screen.
  TTimer timer(nullptr);
  timer.SetInterval(100);
  timer.SetOnTimer([&](TObject*) {
    timer.SetEnabled(false);
    std::raise(k.signal);
  });
  TModalResult result = mrNone;
  // The modal dialog is posted, so the signal arrives inside ShowModal's nested loop.
  main->OnShow = [&](TObject*) { Application->PostCall([&] { result = dialog->ShowModal(); }); };
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(asked, k.ownHandler ? 1 : 0);
  EXPECT_EQ(result, mrCancel) << "the modal window ends with the program";
  struct sigaction now {};
  // sigaction with a null new action only reads the current handler.
  sigaction(k.signal, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "outside the loop the signal is left as it was";
  Application->OnQuitRequest = nullptr;
  Application->ClearTerminated();
  Application->SetMainForm(before);
  delete dialog;
  delete main;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest,
                         ::testing::Values(QuitSignalCase{"Term", SIGTERM, false}, QuitSignalCase{"Interrupt", SIGINT, false},
                                           QuitSignalCase{"TermAnsweredByTheProgram", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With only a main form and a timer, Run returns after the timer disables itself on its second
// tick, without the form being closed. The test clock jumps to each due time, so exactly 2 × 1500
// = 3000 ms pass.
TEST_F(ApplicationTest, RunEndsHeadlessWhenNothingCanHappenAnyMore) {
  auto* main = new TForm(nullptr);
  Application->SetMainForm(main);
  TTimer timer(nullptr);
  timer.SetInterval(1500);
  int ticks = 0;
  timer.SetOnTimer([&](TObject*) {
    if (++ticks == 2) timer.SetEnabled(false);
  });
  uint32_t start = GetTickCount();
  Application->Run();
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(GetTickCount() - start, 3000u) << "the clock ran to each timer";
  Application->SetMainForm(nullptr);
  delete main;
}

TEST_F(ApplicationTest, ActivationOfTheWholeApplicationIsReportedOnce) {
  std::vector<std::string> log;
  Application->OnActivate = [&](TObject*) { log.push_back("activate"); };
  Application->OnDeactivate = [&](TObject*) { log.push_back("deactivate"); };
  // Each event is injected for the fixture's form and pumped at once, so the log follows the calls
  // in order.
  auto send = [&](TInputEvent::Kind k) {
    TInputEvent e;
    e.kind = k;
    e.window = form->BackendId();
    driver->Backend().Inject(e);
    driver->Pump();
  };
  send(TInputEvent::AppDeactivate);
  // A second deactivation while already inactive adds nothing to the log.
  send(TInputEvent::AppDeactivate);
  send(TInputEvent::AppActivate);
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
  EXPECT_TRUE(Application->Active());
  Application->OnActivate = nullptr;
  Application->OnDeactivate = nullptr;
}

TEST_F(ApplicationTest, MinimizeMinimisesTheShownWindows) {
  Application->Minimize();
  EXPECT_TRUE(driver->Backend().FindWindow(form->BackendId())->minimized);
  // Restore clears the minimized flag that Minimize set in the backend.
  Application->Restore();
  EXPECT_FALSE(driver->Backend().FindWindow(form->BackendId())->minimized);
}

TEST_F(ApplicationTest, ProgramCursorsComeFromCursorResources) {
  static const uint8_t bad[] = {1, 2, 3};
  static const std::vector<uint8_t> cur = TinyCursor();
  // The static data stays valid for as long as the table is registered.
  static const ResourceEntry table[] = {{"CURSOR", "1006", cur.data(), cur.size()},
                                        {"CURSOR", "BROKEN", bad, sizeof bad}};
  RegisterResourceTable(table, 2);
  // A number finds the entry named "1006".
  HCURSOR c = LoadCursor(1006);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c, LoadCursor("#1006")) << "loaded once, by number or name";
  // The hot spot is read from the cursor's data.
  EXPECT_EQ(c->hotX, 1);
  // Data too short to be a cursor gives null rather than an error.
  EXPECT_EQ(LoadCursor("BROKEN"), nullptr);
  // A number with no entry also gives null.
  EXPECT_EQ(LoadCursor(4711), nullptr);
  UnregisterResourceTable(table);
}

}  // namespace
}  // namespace plat::testing
