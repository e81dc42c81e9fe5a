/*
 * Tests mouse, keyboard, focus, cursor and hint handling on a form built by the UiTest fixture,
 * driving input through `driver` and reading the results back from handler logs, focus state and
 * the backend. `Track` hooks a control's mouse handlers so each test can compare one ordered list
 * of words against the expected event sequence. Most tests add controls with `Add` in a fixed
 * order, because creation order decides both which control lies on top and the tab order. The
 * parameterized `MouseAwayTest` runs one modal-window scenario twice, once closed by a mouse click
 * and once by the Enter key.
 */
#include "UiFixture.h"

namespace plat::testing {
namespace {

// Records the mouse events of a control as short words.
std::vector<std::string>* Track(TControl* c, std::vector<std::string>& log, const std::string& tag) {
  // Each lambda holds `log` by reference, so the vector must outlive every event the control still
  // receives. `tag` is copied. A press carrying `ssDouble` is logged as "down2" so the second
  // press of a double click can be told apart.
  c->OnMouseDown = [&log, tag](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    log.push_back(tag + (s & ssDouble ? " down2 " : " down ") + std::to_string(x) + "," + std::to_string(y));
  };
  c->OnMouseUp = [&log, tag](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back(tag + " up " + std::to_string(x) + "," + std::to_string(y));
  };
  c->OnMouseMove = [&log, tag](TObject*, TShiftState, int x, int y) {
    log.push_back(tag + " move " + std::to_string(x) + "," + std::to_string(y));
  };
  c->OnClick = [&log, tag](TObject*) { log.push_back(tag + " click"); };
  c->OnDblClick = [&log, tag](TObject*) { log.push_back(tag + " dblclick"); };
  c->OnMouseEnter = [&log, tag](TObject*) { log.push_back(tag + " enter"); };
  c->OnMouseLeave = [&log, tag](TObject*) { log.push_back(tag + " leave"); };
  return &log;
}

using InputTest = UiTest;

// The controls are added in this order so the later ones lie on top. `Off` is disabled and
// `Hidden` is hidden, so any click on either must fall through to `Panel`. `Win` and `UnderWin`
// cover the same rectangle.
TEST_F(InputTest, TheMouseGoesToTheTopmostEnabledVisibleControl) {
  auto* panel = Add<TPanel>(form.get(), 0, 0, 200, 150, "Panel");
  auto* below = Add<TPaintBox>(panel, 10, 10, 50, 50, "Below");
  auto* above = Add<TPaintBox>(panel, 30, 30, 50, 50, "Above");
  auto* off = Add<TPaintBox>(panel, 100, 10, 30, 30, "Off");
  auto* hidden = Add<TPaintBox>(panel, 100, 60, 30, 30, "Hidden");
  auto* win = Add<TPanel>(panel, 0, 100, 60, 40, "Win");
  auto* under = Add<TPaintBox>(panel, 0, 100, 60, 40, "UnderWin");  // graphic, made later, still below
  off->SetEnabled(false);
  hidden->Hide();
  std::vector<std::string> log;
  // Each control is tagged with its own name, so a log entry shows which control got the event.
  for (TControl* c : std::vector<TControl*>{panel, below, above, off, hidden, win, under}) Track(c, log, c->Name());
  struct Case {
    int x, y;
    const char* want;
  } cases[] = {
      {15, 15, "Below click"}, {35, 35, "Above click"}, {110, 20, "Panel click"},
      {110, 70, "Panel click"}, {10, 110, "Win click"},
  };
  // Each case clears the log, clicks in panel coordinates and keeps only the " click" entries. The
  // test asserts exactly one click. For example, (35,35) lies inside both `Below` (10..60) and
  // `Above` (30..80), and `Above` wins because it was added later. (10,110) lies in both `Win` and
  // `UnderWin`, and `Win` wins even though `UnderWin` was added after it.
  for (const Case& k : cases) {
    log.clear();
    driver->Click(panel, k.x, k.y);
    std::vector<std::string> clicks;
    // The filter " click" does not match "dblclick", because that word follows a 'b' rather than a
    // space.
    for (auto& s : log)
      if (s.find(" click") != std::string::npos) clicks.push_back(s);
    ASSERT_EQ(clicks.size(), 1u) << k.x << "," << k.y;
    EXPECT_EQ(clicks[0], k.want) << k.x << "," << k.y;
  }
}

TEST_F(InputTest, CaptureHoldsFromPressToReleaseAndDeliversOutsidePoints) {
  auto* a = Add<TPaintBox>(form.get(), 20, 20, 40, 40, "A");
  auto* b = Add<TPaintBox>(form.get(), 100, 20, 40, 40, "B");
  std::vector<std::string> log;
  Track(a, log, "A");
  Track(b, log, "B");
  // The mouse first moves onto A so the later "A enter" and "A move 5,5" lead the expected log.
  driver->MouseMove(a, 5, 5);
  driver->MouseDown(a, 5, 5);
  EXPECT_TRUE(a->MouseCapture());
  driver->MouseMove(a, -15, 90, ssLeft);   // left of and below the control
  // B's point (10,10) is form point (110,30). Relative to A at (20,20) that is (90,10), which is
  // why the log expects "A move 90,10" rather than a move on B.
  driver->MouseMove(b, 10, 10, ssLeft);    // over another control
  driver->MouseUp(b, 10, 10);
  EXPECT_FALSE(a->MouseCapture());
  // While A holds the capture, leaving A still logs "A leave" and entering B still logs "B enter",
  // but every move and the release go to A. Since the release is outside A, no click follows.
  std::vector<std::string> want = {"A enter", "A move 5,5", "A down 5,5", "A leave", "A move -15,90",
                                   "B enter", "A move 90,10", "A up 90,10"};
  EXPECT_EQ(log, want) << "released outside: no click";
  log.clear();
  driver->MouseMove(b, 11, 11);
  EXPECT_EQ(log, std::vector<std::string>{"B move 11,11"}) << "after the release the mouse goes where it points";
}

TEST_F(InputTest, ADoubleClickIsDownUpDoubleClickUp) {
  auto* a = Add<TPaintBox>(form.get(), 20, 20, 40, 40, "A");
  std::vector<std::string> log;
  Track(a, log, "A");
  // Move and enter handlers are dropped so the log shows only presses, releases and clicks.
  a->OnMouseMove = nullptr;
  a->OnMouseEnter = nullptr;
  // The second click comes 200 ms later and 1 px away, and it counts as a double click. The log
  // shows that the first press logs its click before its release, and that the second press logs
  // "dblclick" before its "down2" and gets no click. The third press is a plain single click
  // again.
  driver->Click(a, 10, 10);
  driver->Backend().Advance(200);
  driver->Click(a, 11, 10);
  driver->Click(a, 11, 10);  // a third press starts over
  std::vector<std::string> want = {"A down 10,10", "A click",    "A up 10,10",   "A dblclick",
                                   "A down2 11,10", "A up 11,10", "A down 11,10", "A click", "A up 11,10"};
  EXPECT_EQ(log, want);

  struct Case {
    const char* what;
    uint32_t wait;
    int dx;
  } singles[] = {{"too slow", 501, 0}, {"too far", 0, 3}};
  for (const Case& k : singles) {
    log.clear();
    // The 1000 ms gap keeps the first click of a case from pairing with the last click of the
    // previous case.
    driver->Backend().Advance(1000);
    driver->Click(a, 10, 10);
    driver->Backend().Advance(k.wait);
    driver->Click(a, 10 + k.dx, 10);
    int clicks = static_cast<int>(std::count(log.begin(), log.end(), "A click"));
    EXPECT_EQ(clicks, 2) << k.what;
  }
}

TEST_F(InputTest, SetFocusRefusesHiddenAndDisabledControls) {
  auto* panel = Add<TPanel>(form.get(), 0, 0, 200, 100);
  auto* edit = Add<TEdit>(panel, 10, 10, 80, 20);
  struct Case {
    const char* what;
    std::function<void()> make, undo;
  } cases[] = {
      {"hidden", [&] { edit->Hide(); }, [&] { edit->Show(); }},
      {"disabled", [&] { edit->SetEnabled(false); }, [&] { edit->SetEnabled(true); }},
      {"parent hidden", [&] { panel->Hide(); }, [&] { panel->Show(); }},
      {"parent disabled", [&] { panel->SetEnabled(false); }, [&] { panel->SetEnabled(true); }},
  };
  // Each case breaks focusability of the edit or its parent, checks that `CanFocus` is false,
  // checks that `SetFocus` throws `EInvalidOperation` with this exact text, checks that the active
  // control did not change, and then undoes the change. The final `SetFocus` shows that every undo
  // restored focusability.
  for (auto& k : cases) {
    k.make();
    EXPECT_FALSE(edit->CanFocus()) << k.what;
    try {
      edit->SetFocus();
      ADD_FAILURE() << k.what << ": no error";
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Cannot focus a disabled or invisible window") << k.what;
    }
    EXPECT_NE(form->ActiveControl(), edit) << k.what;
    k.undo();
  }
  edit->SetFocus();
  EXPECT_TRUE(edit->Focused());
}

TEST_F(InputTest, TabFollowsCreationOrderAndSkipsWhatCannotTakeFocus) {
  auto* e1 = Add<TEdit>(form.get(), 0, 0, 50, 20, "E1");
  auto* panel = Add<TPanel>(form.get(), 0, 30, 200, 60, "P");
  Add<TEdit>(panel, 0, 0, 50, 20, "E2");
  auto* e3 = Add<TEdit>(panel, 60, 0, 50, 20, "E3");
  auto* e4 = Add<TEdit>(form.get(), 0, 100, 50, 20, "E4");
  auto* e5 = Add<TEdit>(form.get(), 60, 100, 50, 20, "E5");
  auto* e6 = Add<TEdit>(form.get(), 120, 100, 50, 20, "E6");
  // E4 is hidden, E5 is disabled and E6 has no tab stop, so the walk only ever visits E1, E2 and
  // E3. Tab descends into panel P rather than stopping on P itself.
  e4->Hide();
  e5->SetEnabled(false);
  e6->SetTabStop(false);
  std::vector<std::string> visited;
  // Presses Tab `n` times with the given shift state and records the active control's name after
  // each press, or "-" when there is none.
  auto walk = [&](int n, TShiftState s) {
    visited.clear();
    for (int i = 0; i < n; ++i) {
      driver->Key(VK_TAB, s);
      visited.push_back(form->ActiveControl() ? form->ActiveControl()->Name() : "-");
    }
  };
  e1->SetFocus();
  // From E1 the order is E2, E3 and then back to E1, so the walk wraps around. Shift+Tab from E2
  // runs the same cycle backwards.
  walk(4, 0);
  EXPECT_EQ(visited, (std::vector<std::string>{"E2", "E3", "E1", "E2"}));
  walk(3, ssShift);
  EXPECT_EQ(visited, (std::vector<std::string>{"E1", "E3", "E2"}));
  // Tab order 0 moves E3 ahead of E2 inside the panel, so Tab from E1 now visits E3 first.
  e3->SetTabOrder(0);
  e1->SetFocus();
  walk(3, 0);
  EXPECT_EQ(visited, (std::vector<std::string>{"E3", "E2", "E1"}));
}

TEST_F(InputTest, FocusMovesWithExitThenEnter) {
  auto* e1 = Add<TEdit>(form.get(), 0, 0, 50, 20, "E1");
  auto* e2 = Add<TEdit>(form.get(), 0, 30, 50, 20, "E2");
  std::vector<std::string> log;
  for (TWinControl* e : {static_cast<TWinControl*>(e1), static_cast<TWinControl*>(e2)}) {
    std::string n = e->Name();
    e->OnEnter = [&log, n](TObject*) { log.push_back(n + " enter"); };
    e->OnExit = [&log, n](TObject*) { log.push_back(n + " exit"); };
  }
  e1->SetFocus();
  driver->Click(e2);
  // The old control's exit handler runs before the new control's enter handler, and the native
  // focus follows the new control's handle.
  EXPECT_EQ(log, (std::vector<std::string>{"E1 enter", "E1 exit", "E2 enter"}));
  EXPECT_EQ(GetFocus(), e2->Handle());
}

TEST_F(InputTest, FreedControlsWithFocusOrCaptureLeaveTheLoopSound) {
  auto* e = Add<TEdit>(form.get(), 0, 0, 50, 20);
  e->SetFocus();
  // Deleting the focused edit must clear `ActiveControl`. The typing and the Tab that follow must
  // not reach the freed control.
  delete e;
  EXPECT_EQ(form->ActiveControl(), nullptr);
  driver->Type("abc");
  driver->Key(VK_TAB);

  auto* box = Add<TPaintBox>(form.get(), 10, 40, 40, 40);
  driver->MouseDown(box, 5, 5);
  // The box's position is saved before deleting it, because the later move and release are aimed
  // at that spot on the form.
  TPoint where = box->FormOffset();
  delete box;
  // Freeing the control that holds the capture releases the capture, so the remaining drag and the
  // release land on the form.
  EXPECT_EQ(GetCaptureControl(), nullptr);
  driver->MouseMove(form.get(), where.x + 30, where.y, ssLeft);
  driver->MouseUp(form.get(), where.x + 30, where.y);

  // A control that frees itself in its own handler.
  auto* self = Add<TPaintBox>(form.get(), 60, 40, 40, 40);
  int downs = 0;
  self->OnMouseDown = [&](TObject* s, TMouseButton, TShiftState, int, int) {
    ++downs;
    delete static_cast<TControl*>(s);
  };
  // The press handler frees its own control. The release and click of the same `Click` must not
  // reach it: the handler runs once and the form ends up with no controls.
  driver->Click(self);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(InputTest, EnterAndEscPressTheDefaultAndCancelButtons) {
  auto* edit = Add<TEdit>(form.get(), 0, 0, 50, 20);
  auto* ok = Add<TButton>(form.get(), 0, 40, 60, 24, "Ok");
  auto* cancel = Add<TButton>(form.get(), 80, 40, 60, 24, "Cancel");
  ok->SetDefault(true);
  cancel->SetCancel(true);
  std::vector<std::string> log;
  ok->OnClick = [&](TObject*) { log.push_back("ok"); };
  cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };
  edit->SetFocus();
  // While an edit has the focus, Enter clicks the default button and Esc clicks the cancel button.
  driver->Key(VK_RETURN);
  driver->Key(VK_ESCAPE);
  cancel->SetFocus();
  driver->Key(VK_RETURN);  // the focused button, not the default one
  EXPECT_EQ(log, (std::vector<std::string>{"ok", "cancel", "cancel"}));
}

// A focused button clicks on Enter and on the release of Space, in place of the
// default button; Space clicks nothing until it is let go.
TEST_F(InputTest, TheFocusedButtonAnswersEnterAndSpace) {
  auto* ok = Add<TButton>(form.get(), 0, 40, 60, 24, "Ok");
  auto* other = Add<TButton>(form.get(), 80, 40, 60, 24, "Other");
  ok->SetDefault(true);
  std::vector<std::string> log;
  ok->OnClick = [&](TObject*) { log.push_back("ok"); };
  other->OnClick = [&](TObject*) { log.push_back("other"); };
  other->SetFocus();
  driver->Key(VK_RETURN);
  // Space clicks only on release, so after KeyDown the log holds only the Enter click.
  driver->KeyDown(VK_SPACE);
  EXPECT_EQ(log, (std::vector<std::string>{"other"})) << "not before Space is let go";
  driver->KeyUp(VK_SPACE);
  ok->SetFocus();
  driver->Key(VK_SPACE);
  EXPECT_EQ(log, (std::vector<std::string>{"other", "other", "ok"}));
}

TEST_F(InputTest, ArrowsMoveTheFocusUnlessTheControlWantsThem) {
  auto* b1 = Add<TButton>(form.get(), 0, 0, 50, 20, "B1");
  auto* b2 = Add<TButton>(form.get(), 60, 0, 50, 20, "B2");
  auto* edit = Add<TEdit>(form.get(), 0, 40, 80, 20, "Ed");
  b1->SetFocus();
  // The Right arrow moves the focus from B1 to B2, the next button.
  driver->Key(VK_RIGHT);
  EXPECT_EQ(form->ActiveControl(), b2);
  edit->SetFocus();
  edit->SetText("abc");
  edit->SetSelStart(3);
  // The edit keeps the Left arrow for itself, so the focus stays and the caret moves from 3 to 2.
  driver->Key(VK_LEFT);
  EXPECT_EQ(form->ActiveControl(), edit);
  EXPECT_EQ(edit->SelStart(), 2);
}

TEST_F(InputTest, AcceleratorsClickButtonsAndFocusLabelTargets) {
  auto* b = Add<TButton>(form.get(), 0, 0, 60, 20, "B");
  b->SetCaption("&Weiter");
  auto* sb = Add<TSpeedButton>(form.get(), 0, 30, 60, 20, "SB");
  sb->SetCaption("&Hilfe");
  auto* edit = Add<TEdit>(form.get(), 0, 60, 60, 20, "Ed");
  auto* label = Add<TLabel>(form.get(), 70, 60, 60, 20, "L");
  label->SetCaption("&Name");
  label->SetFocusControl(edit);
  std::vector<std::string> log;
  b->OnClick = [&](TObject*) { log.push_back("weiter"); };
  sb->OnClick = [&](TObject*) { log.push_back("hilfe"); };
  b->SetFocus();
  // Alt with the accelerator letter W clicks `B`.
  driver->Key('W', ssAlt);
  driver->Type("h");  // a button has the focus and takes no characters
  // Alt+N on the label does not click anything. It moves the focus to the label's `FocusControl`,
  // the edit.
  driver->Key('N', ssAlt);
  EXPECT_EQ(log, (std::vector<std::string>{"weiter", "hilfe"}));
  EXPECT_EQ(form->ActiveControl(), edit);
  // Once the edit has the focus, the plain "w" becomes text instead of triggering the "&Weiter"
  // accelerator, so the log stays at two entries.
  driver->Type("w");  // the edit takes characters itself
  EXPECT_EQ(edit->Text(), "w");
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, TheScreenCursorOverridesEachControlsOwn) {
  auto* a = Add<TPaintBox>(form.get(), 0, 0, 50, 50);
  auto* inner = Add<TPanel>(form.get(), 60, 0, 80, 80);
  auto* child = Add<TPaintBox>(inner, 10, 10, 20, 20);
  a->SetCursor(crHandPoint);
  inner->SetCursor(crCross);
  driver->MouseMove(a, 5, 5);
  EXPECT_EQ(driver->Backend().CursorShape(), crHandPoint);
  driver->MouseMove(child, 5, 5);
  // `child` has no cursor of its own, so it shows the cursor of its parent `inner`.
  EXPECT_EQ(driver->Backend().CursorShape(), crCross) << "a control without its own cursor shows its parent's";
  // A screen cursor other than crDefault overrides every control's cursor, including after a new
  // move.
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(driver->Backend().CursorShape(), crHourGlass);
  driver->MouseMove(a, 6, 6);
  EXPECT_EQ(driver->Backend().CursorShape(), crHourGlass);
  // Resetting the screen cursor to crDefault restores the cursor of the control under the mouse,
  // which is still `a`.
  Screen->SetCursor(crDefault);
  EXPECT_EQ(driver->Backend().CursorShape(), crHandPoint);
}

TEST(CursorData, CutImagesAreRefusedOrDrawnWithoutTheirMask) {
  const std::vector<uint8_t> whole = TinyCursor();
  // Directory 22 bytes, then the image: header 40, colour table 8, colour rows 8, mask rows 8.
  constexpr size_t kImageStart = 22, kColourRowsEnd = 40 + 8 + 8, kMaskRowsEnd = kColourRowsEnd + 8;
  // The constants give an image of 64 bytes after the 22-byte directory: the colour rows end at
  // byte 56 of the image and the mask rows at byte 64.
  ASSERT_EQ(whole.size(), kImageStart + kMaskRowsEnd);
  // Every cut length from 0 to 64 image bytes is tried. A cut that ends before the colour rows end
  // must be refused. A cut that ends inside the mask must load with the pixels the colour rows
  // alone give. Only the whole file gives the masked pixels.
  for (size_t image = 0; image <= kMaskRowsEnd; ++image) {
    // The cut file in a buffer of its own size, its directory telling the cut length.
    std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kImageStart + image));
    // The four bytes at offset 14 receive `image`, least significant byte first, so the
    // directory's length matches the cut.
    for (int i = 0; i < 4; ++i) part[14 + i] = static_cast<uint8_t>(image >> (8 * i));
    auto img = CursorFromData(part.data(), part.size());
    if (image < kColourRowsEnd) {
      EXPECT_FALSE(img) << image;
      continue;
    }
    ASSERT_TRUE(img) << image;
    if (image < kMaskRowsEnd) {
      EXPECT_EQ(img->pixels, (std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu})) << image;
    } else {
      EXPECT_EQ(img->pixels, (std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0u, 0xFF000000u}));
    }
  }
}

TEST_F(InputTest, CustomCursorsComeFromCursorData) {
  auto data = TinyCursor();
  auto img = CursorFromData(data.data(), data.size());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 2);
  EXPECT_EQ(img->height, 2);
  EXPECT_EQ(img->hotX, 1);
  EXPECT_EQ(img->hotY, 0);
  // These pixels match the whole-file result in the cut test above.
  EXPECT_EQ(img->pixels, (std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0u, 0xFF000000u}));
  // Ten bytes are too few for the directory, so the load is refused.
  EXPECT_FALSE(CursorFromData(data.data(), 10)) << "cut short";
  // Changing byte 2 breaks the directory check, so the load fails.
  data[2] = 7;
  EXPECT_FALSE(CursorFromData(data.data(), data.size())) << "not a cursor directory";

  auto* a = Add<TPaintBox>(form.get(), 0, 0, 50, 50);
  // Registers the image as cursor 5. The image is unregistered again at the end so later tests do
  // not see it.
  Screen->SetCursors(5, img.get());
  a->SetCursor(5);
  driver->MouseMove(a, 1, 1);
  EXPECT_EQ(driver->Backend().CursorShape(), 5);
  EXPECT_EQ(driver->Backend().CustomCursor(), img.get());
  Screen->SetCursors(5, nullptr);
}

TEST_F(InputTest, ThePopupMenuIsFoundUpTheParentChain) {
  auto* panel = Add<TPanel>(form.get(), 0, 0, 200, 150);
  auto* box = Add<TPaintBox>(panel, 10, 10, 50, 50);
  auto* menu = new TPopupMenu(form.get());
  std::vector<std::string> chosen;
  for (const char* cap : {"Seitenanfang", "Inhaltsangabe"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(cap);
    item->OnClick = [&chosen, cap](TObject*) { chosen.push_back(cap); };
    menu->Items()->Add(item);
  }
  panel->SetPopupMenu(menu);
  // The box has no menu of its own, so it inherits the menu of its parent panel.
  EXPECT_EQ(box->GetPopupMenu(), menu);
  // `ChooseNextMenuItem` picks the item for the next popup. `ModalLog` records the popup as "menu"
  // followed by its item captions, joined by '|'.
  driver->ChooseNextMenuItem("Inhaltsangabe");
  driver->Click(box, mbRight);
  EXPECT_EQ(chosen, std::vector<std::string>{"Inhaltsangabe"});
  EXPECT_EQ(driver->ModalLog().back(), "menu|Seitenanfang|Inhaltsangabe");
  // `PopupComponent` is the clicked box, not the panel that owns the menu.
  EXPECT_EQ(menu->PopupComponent(), box);
  // Esc dismisses without a choice.
  driver->AnswerNextModal([&](TCustomForm&) { driver->Key(VK_ESCAPE); });
  driver->Click(box, mbRight);
  EXPECT_EQ(chosen.size(), 1u);
  // Deleting the menu must clear the panel's reference to it.
  delete menu;
  EXPECT_EQ(panel->PopupMenu(), nullptr) << "a freed menu is not reached any more";
}

TEST_F(InputTest, AHintShowsAfterThePauseAndGoesWhenTheMouseLeaves) {
  auto* b = Add<TSpeedButton>(form.get(), 10, 10, 46, 32, "SB_Icon");
  auto* other = Add<TPaintBox>(form.get(), 100, 10, 46, 32);
  b->SetHint("Minimieren");
  b->SetShowHint(true);
  driver->MouseMove(b, 5, 5);
  // At 499 ms there is still no hint, and at 500 ms it shows, so the pause is exactly 500 ms.
  driver->Advance(499);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  driver->Advance(1);
  ASSERT_NE(ActiveHintWindow(), nullptr);
  EXPECT_EQ(ActiveHintWindow()->Caption(), "Minimieren");
  // Moving onto another control removes the hint at once.
  driver->MouseMove(other, 5, 5);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  other->SetHint("nie");  // ShowHint off: no hint
  driver->MouseMove(other, 6, 6);
  driver->Advance(1000);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
}

}  // namespace
}  // namespace plat::testing

namespace plat::testing {
namespace {

// What the mouse did to a hinted speed button that opens a modal window, and whether
// its hint shows afterwards.
struct MouseAwayCase {
  const char* name;
  bool answerWithMouse;  // the modal window is closed by a click on its button, else by a key
};

// Combines the UI fixture with a `MouseAwayCase` parameter.
class MouseAwayTest : public UiTest, public ::testing::WithParamInterface<MouseAwayCase> {};

TEST_P(MouseAwayTest, AModalWindowTakesTheMouseFromTheControlUnderIt) {
  auto* b = Add<TSpeedButton>(form.get(), 10, 10, 46, 32, "SB_Pfad");
  b->SetHint("Installationsverzeichnis");
  b->SetShowHint(true);
  // The dialog has no owner, so the test deletes it itself at the end.
  auto* dialog = new TForm(nullptr);
  dialog->SetBounds(400, 300, 100, 60);
  auto* ok = new TSpeedButton(dialog);
  ok->SetParent(dialog);
  ok->SetBounds(10, 10, 60, 30);
  ok->OnClick = [dialog](TObject*) { dialog->SetModalResult(mrOk); };
  // `key` is the default button with `ModalResult` mrOk, so Enter closes the dialog when it is
  // answered by key.
  auto* key = new TButton(dialog);
  key->SetParent(dialog);
  key->SetBounds(80, 10, 10, 10);
  key->SetDefault(true);
  key->ModalResult = mrOk;
  std::vector<std::string> log;
  Track(b, log, "SB");
  Track(ok, log, "OK");
  // Clicking the speed button opens the dialog modally from inside its own click handler. The
  // answer set up below closes it.
  b->OnClick = [&](TObject*) {
    log.push_back("SB click");
    dialog->ShowModal();
  };
  if (GetParam().answerWithMouse)
    driver->AnswerNextModal([&](TCustomForm&) { driver->Click(ok); });
  else
    driver->AnswerNextModal([&](TCustomForm&) { driver->Key(VK_RETURN); });
  driver->MouseMove(b, 5, 5);
  // 600 ms is past the 500 ms hint pause, so the hint is up before the click.
  driver->Advance(600);
  ASSERT_NE(ActiveHintWindow(), nullptr) << "the hint of the resting mouse";
  log.clear();
  driver->Click(b, 5, 5);
  driver->Pump();
  // "SB leave" comes after "SB click", which means the modal window took the mouse from the
  // button. When the dialog is answered by mouse, `Click(ok)` hits the button's centre (30,15) and
  // "OK leave" follows once the dialog closes.
  std::vector<std::string> want = {"SB move 5,5", "SB down 5,5", "SB up 5,5", "SB click", "SB leave"};
  if (GetParam().answerWithMouse)
    want.insert(want.end(), {"OK enter", "OK move 30,15", "OK down 30,15", "OK up 30,15", "OK click", "OK leave"});
  EXPECT_EQ(log, want);
  // Neither button still counts the mouse as inside it, which is why no hint shows after 3000 ms.
  EXPECT_FALSE(b->MouseInControl());
  EXPECT_FALSE(ok->MouseInControl());
  driver->Advance(3000);
  EXPECT_EQ(ActiveHintWindow(), nullptr) << "no hint for a control the mouse left";
  log.clear();
  driver->MouseMove(b, 6, 6);
  EXPECT_EQ(log, (std::vector<std::string>{"SB enter", "SB move 6,6"})) << "the next move finds it again";
  delete dialog;
}

// Each instance is named after its case, giving test names ending in ClickOnTheDialog and
// EnterKey.
INSTANTIATE_TEST_SUITE_P(Answers, MouseAwayTest,
                         ::testing::Values(MouseAwayCase{"ClickOnTheDialog", true}, MouseAwayCase{"EnterKey", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, HidingTheControlUnderTheMouseOrCapturingElsewhereSendsItsLeave) {
  auto* a = Add<TSpeedButton>(form.get(), 10, 10, 46, 32, "A");
  auto* b = Add<TPaintBox>(form.get(), 100, 10, 46, 32, "B");
  a->SetHint("Start");
  a->SetShowHint(true);
  std::vector<std::string> log;
  Track(a, log, "A");
  Track(b, log, "B");
  driver->MouseMove(a, 5, 5);
  // Hiding the control under the mouse sends its leave and stops its pending hint.
  a->Hide();
  EXPECT_FALSE(a->MouseInControl());
  driver->Advance(1000);
  EXPECT_EQ(ActiveHintWindow(), nullptr);
  a->Show();
  driver->MouseMove(a, 6, 6);
  // Giving the capture to the form also makes A lose the mouse, which logs a second "A leave".
  SetCapture(form->Handle());
  EXPECT_FALSE(a->MouseInControl()) << "the capture went to the form";
  ReleaseCapture();
  EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A move 5,5", "A leave", "A enter", "A move 6,6", "A leave"}));
}

TEST_F(InputTest, ACaptionBarMovesItsFormWithTheMouse) {
  auto* bar = Add<TPaintBox>(form.get(), 0, 0, 200, 30);
  bar->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) {
    // A left press on the bar starts moving the form, so the following moves shift the form
    // instead of reaching the bar.
    if (b == mbLeft) form->BeginMove();
  };
  int moves = 0;
  bar->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  // The form starts at (10,10), so the press at bar point (50,10) is screen point (60,20).
  EXPECT_EQ(form->Left(), 10);
  driver->MouseDown(bar, 50, 10);
  // Screen point (60 + 30, 20 + 40): the form shifts by (30, 40).
  TInputEvent e;
  e.kind = TInputEvent::MouseMove;
  e.window = form->BackendId();
  e.x = 80;
  e.y = 50;
  e.shift = ssLeft;
  driver->Backend().Inject(e);
  driver->Pump();
  EXPECT_EQ(form->Left(), 40);
  EXPECT_EQ(form->Top(), 50);
  EXPECT_EQ(driver->Backend().FindWindow(form->BackendId())->rect, Rect(40, 50, 240, 200));
  EXPECT_EQ(moves, 0) << "the moves go to the form, not to the bar";
  driver->MouseUp(bar, 50, 10);
  // After the release, a move reaches the bar again and the form stays put.
  driver->MouseMove(bar, 60, 10);
  EXPECT_EQ(form->Left(), 40) << "released: the form stays";
  EXPECT_EQ(moves, 1);
}

}  // namespace
}  // namespace plat::testing
