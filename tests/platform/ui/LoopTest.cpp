/*
 * Tests the message loop: posted messages, `ProcessMessage(s)`, timers, modal loops, exception
 * handling and message boxes. `TRecorder` logs each user message it gets and can run a per-test
 * hook, which lets the tests post messages, pump the loop through `driver` or `Application`, and
 * compare the order of what ran. Several tests free windows, timers or owners from inside handlers
 * to check that later queued work for them is dropped. Timer tests move the backend clock forward
 * through `driver`.
 */
#include "UiFixture.h"
#include "support/ManualClock.h"

namespace plat::testing {
namespace {

// A window that records the messages it receives.
class TRecorder : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<std::string> log;
  std::function<void(TMessage&)> onUser;
  void WndProc(TMessage& m) override {
    // Messages from WM_USER up to WM_USER+0xFFF are logged as "user+offset:wparam" and passed to
    // `onUser`. They are not forwarded to the base `WndProc`. Every other message takes the base
    // path.
    if (m.Msg >= WM_USER && m.Msg < WM_USER + 0x1000) {
      log.push_back("user+" + std::to_string(m.Msg - WM_USER) + ":" + std::to_string(m.WParam));
      if (onUser) onUser(m);
      return;
    }
    TCustomControl::WndProc(m);
  }
};

using LoopTest = UiTest;

TEST_F(LoopTest, PostedMessagesRunInOrderAfterTheCurrentHandler) {
  auto* r = Add<TRecorder>(form.get(), 0, 0, 10, 10);
  r->onUser = [&](TMessage& m) {
    if (m.WParam == 1) {
      // Posting from inside the handler queues message 102 behind the already pending 100:2.
      // "handler 1 ends" is logged before 100:2, which shows the next message did not run inside
      // this handler.
      PostMessage(r->Handle(), WM_USER + 102, 3, 0);
      r->log.push_back("handler 1 ends");
    }
  };
  ASSERT_TRUE(PostMessage(r->Handle(), WM_USER + 100, 1, 0));
  ASSERT_TRUE(PostMessage(r->Handle(), WM_USER + 100, 2, 0));
  EXPECT_TRUE(r->log.empty()) << "posting never calls the handler at once";
  driver->Pump();
  std::vector<std::string> want = {"user+100:1", "handler 1 ends", "user+100:2", "user+102:3"};
  EXPECT_EQ(r->log, want);
}

TEST_F(LoopTest, MessagesForADestroyedWindowAreDropped) {
  auto* a = Add<TRecorder>(form.get(), 0, 0, 10, 10);
  auto* b = Add<TRecorder>(form.get(), 0, 0, 10, 10);
  HWND ha = a->Handle();
  // A pointer to b's log is kept so the test can read it after the pump.
  std::vector<std::string>* blog = &b->log;
  PostMessage(ha, WM_USER + 1, 1, 0);
  PostMessage(b->Handle(), WM_USER + 1, 2, 0);
  // Deleting a drops its queued message, while b's message is still delivered.
  delete a;
  driver->Pump();
  EXPECT_EQ(*blog, std::vector<std::string>{"user+1:2"});
  EXPECT_FALSE(PostMessage(ha, WM_USER, 0, 0)) << "a dead handle takes no new messages";
  // `SendMessage` to the freed handle does not run any handler and returns 0.
  EXPECT_EQ(SendMessage(ha, WM_USER, 0, 0), 0);
}

TEST_F(LoopTest, AWindowFreedByAnEarlierMessageLosesItsLaterOnes) {
  auto* a = Add<TRecorder>(form.get(), 0, 0, 10, 10);
  auto* b = Add<TRecorder>(form.get(), 0, 0, 10, 10);
  int bCalls = 0;
  // The first message frees b, so b's message, queued behind it, must not run.
  a->onUser = [&](TMessage&) { delete b; };
  b->onUser = [&](TMessage&) { ++bCalls; };
  PostMessage(a->Handle(), WM_USER, 0, 0);
  PostMessage(b->Handle(), WM_USER, 0, 0);
  driver->Pump();
  EXPECT_EQ(bCalls, 0);
}

TEST_F(LoopTest, ProcessMessagesIsReentrantAndServesOnlyWhatWasPending) {
  auto* r = Add<TRecorder>(form.get(), 0, 0, 10, 10);
  bool nested = false;
  int depth = 0, maxDepth = 0;
  r->onUser = [&](TMessage& m) {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // Each handler for WParam 0, 1 and 2 posts the next value, so one starting message leads to
    // four in total.
    if (m.WParam < 3) {
      PostMessage(r->Handle(), WM_USER, m.WParam + 1, 0);
      if (nested) Application->ProcessMessages();
    }
    --depth;
  };
  PostMessage(r->Handle(), WM_USER, 0, 0);
  // Without nesting, `ProcessMessages` serves only the message pending when it starts. `Pump` then
  // serves the other three, one at a time at depth 1.
  Application->ProcessMessages();
  EXPECT_EQ(r->log.size(), 1u) << "a message posted while ProcessMessages runs waits for the next call";
  driver->Pump();
  EXPECT_EQ(r->log.size(), 4u);
  EXPECT_EQ(maxDepth, 1);

  r->log.clear();
  nested = true;
  PostMessage(r->Handle(), WM_USER, 0, 0);
  // With nesting, each handler's own `ProcessMessages` serves what that handler just posted, so
  // the handlers stack four deep. `maxDepth` is not reset, but the new value 4 exceeds the old 1.
  Application->ProcessMessages();
  EXPECT_EQ(r->log.size(), 4u) << "a handler's own ProcessMessages serves what it posted";
  EXPECT_EQ(maxDepth, 4);
}

TEST_F(LoopTest, TimerRulesEnabledByDefaultNeedsHandlerRestartsOnChange) {
  TTimer timer(nullptr);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  // The timer is enabled with a 1000 ms interval by default, but it is not running until a handler
  // is set.
  EXPECT_FALSE(timer.Running()) << "no handler, no timer";
  int fired = 0;
  timer.SetOnTimer([&](TObject*) { ++fired; });
  EXPECT_TRUE(timer.Running());
  driver->Advance(999);
  EXPECT_EQ(fired, 0);
  driver->Advance(1);
  EXPECT_EQ(fired, 1);

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  std::vector<Case> cases = {
      {"Interval", [&] { timer.SetInterval(1000); timer.SetInterval(999); timer.SetInterval(1000); }},
      {"Enabled", [&] { timer.SetEnabled(false); timer.SetEnabled(true); }},
      {"OnTimer", [&] { timer.SetOnTimer([&](TObject*) { ++fired; }); }},
  };
  // Each case starts 600 ms after the last firing and then makes its change. Without a restart the
  // timer would fire 400 ms later, but the test expects nothing at +600 and one firing at 1000 ms
  // after the change. For example, with the last firing at t=1000, the change at t=1600 moves the
  // next firing to t=2600 instead of t=2000.
  for (auto& c : cases) {
    fired = 0;
    driver->Advance(600);
    c.change();
    driver->Advance(600);
    EXPECT_EQ(fired, 0) << c.what << " restarts the count";
    driver->Advance(400);
    EXPECT_EQ(fired, 1) << c.what;
    driver->Advance(1000);
    EXPECT_EQ(fired, 2) << c.what;
  }
  // An interval of 0 stops the timer.
  timer.SetInterval(0);
  EXPECT_FALSE(timer.Running());
}

TEST_F(LoopTest, ALateTimerFiresOnceAndCountsOnFromThen) {
  TTimer timer(nullptr);
  timer.SetInterval(100);
  int fired = 0;
  timer.SetOnTimer([&](TObject*) { ++fired; });
  // Only the backend clock moves here, so no timer runs until `Pump`. Then the timer fires once,
  // not ten times, and its next firing is counted 100 ms from that pump.
  driver->Backend().Advance(1000);  // ten intervals pass without the loop running
  driver->Pump();
  EXPECT_EQ(fired, 1);
  driver->Backend().Advance(99);
  driver->Pump();
  EXPECT_EQ(fired, 1);
  driver->Backend().Advance(1);
  driver->Pump();
  EXPECT_EQ(fired, 2);
}

TEST_F(LoopTest, AfterAManualClockTimersGoByTheBackendsClockAgain) {
  { ManualClock standIn(5000); }
  EXPECT_EQ(GetTickCount(), driver->Backend().Now());
  TTimer timer(nullptr);
  timer.SetInterval(100);
  int fired = 0;
  timer.SetOnTimer([&](TObject*) { ++fired; });
  // With a 100 ms interval, 250 ms gives firings at 100 and 200.
  driver->Advance(250);
  EXPECT_EQ(fired, 2);
}

TEST_F(LoopTest, TimersWaitBehindPostedMessages) {
  auto* r = Add<TRecorder>(form.get(), 0, 0, 10, 10);
  TTimer timer(nullptr);
  timer.SetInterval(10);
  std::vector<std::string> order;
  // The timer disables itself, so the loop of `ProcessMessage` calls ends once the queue is empty.
  timer.SetOnTimer([&](TObject*) { order.push_back("timer"); timer.SetEnabled(false); });
  r->onUser = [&](TMessage&) { order.push_back("posted"); };
  // The timer is already due before the two posts, yet both posted messages run before it.
  driver->Backend().Advance(10);
  PostMessage(r->Handle(), WM_USER, 0, 0);
  PostMessage(r->Handle(), WM_USER, 0, 0);
  while (Application->ProcessMessage()) {
  }
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "posted", "timer"}));
}

TEST_F(LoopTest, ATimerWhoseOwnerIsGoneNeverFires) {
  auto* owner = new TForm(nullptr);
  auto* timer = new TTimer(owner);
  timer->SetInterval(50);
  int fired = 0;
  timer->SetOnTimer([&](TObject*) { ++fired; });
  // The owner frees the timer it owns, so the timer never fires.
  delete owner;
  driver->Advance(200);
  EXPECT_EQ(fired, 0);
}

TEST_F(LoopTest, ATimerMayFreeItselfAndItsOwnerInItsHandler) {
  auto* owner = new TForm(nullptr);
  auto* timer = new TTimer(owner);
  timer->SetInterval(50);
  auto* other = new TTimer(nullptr);
  other->SetInterval(50);
  int fired = 0, otherFired = 0;
  timer->SetOnTimer([&](TObject*) {
    ++fired;
    // Deleting the owner also frees the timer whose handler is running. It fires once, while the
    // unowned timer fires at 50, 100 and 150.
    delete owner;
  });
  other->SetOnTimer([&](TObject*) { ++otherFired; });
  driver->Advance(150);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(otherFired, 3);
  delete other;
}

TEST_F(LoopTest, TimersRunInsideModalLoops) {
  auto* dialog = new TForm(nullptr);
  TTimer timer(nullptr);
  timer.SetInterval(250);
  int fired = 0;
  timer.SetOnTimer([&](TObject*) {
    if (++fired == 3) dialog->SetModalResult(mrOk);
  });
  // Nobody answers: the headless loop lets the clock run to each timer.
  uint32_t start = GetTickCount();
  // No one answers the dialog, so the headless modal loop moves the clock to each due timer. The
  // third firing at 750 ms ends the modal loop with mrOk.
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(GetTickCount() - start, 750u);
  delete dialog;
}

TEST_F(LoopTest, ShowModalNestsAndCloseGivesCancel) {
  auto* outer = new TForm(nullptr);
  outer->SetName("Outer");
  auto* inner = new TForm(nullptr);
  inner->SetName("Inner");
  std::vector<std::string> trace;
  outer->OnShow = [&](TObject*) {
    // The call is posted so the inner dialog opens from the outer modal loop instead of from
    // inside `OnShow`.
    Application->PostCall([&] {
      trace.push_back("outer up");
      TModalResult r = inner->ShowModal();
      trace.push_back("inner gave " + std::to_string(r));
      EXPECT_TRUE(outer->Visible());
      EXPECT_TRUE(outer->Enabled()) << "the outer window takes input again";
      outer->SetModalResult(mrYes);
    });
  };
  inner->OnShow = [&](TObject*) {
    EXPECT_FALSE(outer->Enabled()) << "the window below a modal one takes no input";
    // `Close` ends the inner modal loop, and the trace shows it returning 2.
    Application->PostCall([&] { inner->Close(); });
  };
  EXPECT_EQ(outer->ShowModal(), mrYes);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer up", "inner gave 2"}));
  EXPECT_FALSE(inner->Visible());
  // `OnShow` is cleared so the `Show` below does not post another nested dialog.
  outer->OnShow = nullptr;
  // `ShowModal` on a form that is already visible throws `EInvalidOperation`.
  EXPECT_THROW(
      {
        outer->Show();
        outer->ShowModal();
      },
      EInvalidOperation);
  delete inner;
  delete outer;
}

TEST_F(LoopTest, CloseQueryCanKeepAModalWindowUp) {
  auto* dialog = new TForm(nullptr);
  int asked = 0;
  // The first `Close` is refused because `asked` is 1. The posted second `Close` is allowed, and
  // it ends the dialog with mrCancel.
  dialog->OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
  driver->AnswerNextModal([&](TCustomForm& f) {
    f.Close();
    Application->PostCall([&] { dialog->Close(); });
  });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(asked, 2);
  delete dialog;
}

TEST_F(LoopTest, AModalWindowFreedInItsOwnHandlerEndsTheLoop) {
  auto* dialog = new TForm(nullptr);
  auto* b = new TButton(dialog);
  b->SetParent(dialog);
  b->SetBounds(0, 0, 50, 20);
  // The click handler closes and frees the modal dialog. The test then expects `ShowModal` to
  // return mrCancel and the main form to be enabled again.
  b->OnClick = [&](TObject*) {
    dialog->Close();
    delete dialog;
  };
  driver->AnswerNextModal([&](TCustomForm&) { driver->Click(b); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(form->Enabled()) << "the other windows are usable again";
}

TEST_F(LoopTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
  auto* b = Add<TButton>(form.get(), 10, 10, 60, 20);
  b->OnClick = [](TObject*) { throw Exception("Something broke"); };
  int later = 0;
  // With no handler of the application's own, the exception is shown as a modal message, and this
  // answers it with IDOK.
  driver->AnswerNextModal(IDOK);
  driver->Click(b);
  ASSERT_EQ(driver->ModalLog().size(), 1u);
  // The message box text ends in a period after the exception text.
  EXPECT_NE(driver->ModalLog()[0].find("Something broke."), std::string::npos) << driver->ModalLog()[0];
  Application->PostCall([&] { ++later; });
  driver->Pump();
  EXPECT_EQ(later, 1);

  // A handler of the application's own sees it instead; EAbort is silent.
  std::string seen;
  // With `OnException` set, it gets the exception text as is, without the period, and no message
  // box is shown.
  Application->OnException = [&](TObject*, const std::exception& e) { seen = e.what(); };
  // These checks show that the first exception left the form enabled, active and without a mouse
  // capture.
  ASSERT_TRUE(form->Enabled());
  ASSERT_EQ(Application->ActiveForm(), form.get());
  ASSERT_EQ(GetCaptureControl(), nullptr);
  driver->Click(b);
  EXPECT_EQ(seen, "Something broke");
  // `EAbort` reaches neither `OnException` nor a message box, so `seen` stays empty and the modal
  // log still holds one entry.
  b->OnClick = [](TObject*) { throw EAbort(); };
  seen.clear();
  driver->Click(b);
  EXPECT_EQ(seen, "");
  EXPECT_EQ(driver->ModalLog().size(), 1u);
}

TEST_F(LoopTest, ExceptionsInTimersAndPostedCallsDoNotStopTheLoop) {
  TTimer timer(nullptr);
  timer.SetInterval(10);
  int ticks = 0;
  timer.SetOnTimer([&](TObject*) {
    ++ticks;
    throw std::runtime_error("tick failed");
  });
  std::vector<std::string> seen;
  Application->OnException = [&](TObject*, const std::exception& e) { seen.push_back(e.what()); };
  Application->PostCall([] { throw std::runtime_error("call failed"); });
  // The posted call fails first, then each of the three ticks at 10, 20 and 30 ms fails. That
  // makes four exceptions, and the timer keeps running.
  driver->Advance(30);
  EXPECT_EQ(ticks, 3);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "call failed");
}

TEST_F(LoopTest, HeadlessModalWithNothingToWaitForEndsWithCancel) {
  auto* dialog = new TForm(nullptr);
  dialog->SetCaption("Nobody");
  // With nothing to answer the dialog and no timers, the headless modal loop ends with mrCancel
  // and logs the caption.
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(driver->ModalLog().back(), "Nobody");
  delete dialog;
}

TEST_F(LoopTest, MessageBoxesAnswerWithTheButtonPressed) {
  driver->AnswerNextModal([&](TCustomForm&) { driver->Click(driver->Find<TButton>("No")); });
  EXPECT_EQ(Application->MessageBox("Weiter?", "Frage", MB_YESNO | MB_ICONQUESTION), IDNO);
  // The log entry holds the caption, the text and the button captions, joined by '|'.
  EXPECT_EQ(driver->ModalLog().back(), "Frage|Weiter?|&Yes|&No");
  driver->AnswerNextModal([&](TCustomForm&) { driver->Key(VK_RETURN); });
  EXPECT_EQ(MessageDlg("Sicher?", mtConfirmation, mbOKCancel), mrOk) << "Enter presses the default button";
  driver->AnswerNextModal([&](TCustomForm&) { driver->Key(VK_ESCAPE); });
  // A box with only an OK button answers Esc with IDOK.
  EXPECT_EQ(MessageBox(0, "Verzeichnis kann nicht gel\xF6scht werden", "", MB_OK | MB_ICONWARNING), IDOK)
      << "Esc on a box with only OK answers OK";
}

}  // namespace
}  // namespace plat::testing
