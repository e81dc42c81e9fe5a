/*
 * Tests components and controls through the UiTest fixture, whose form and driver act as a window
 * and its user. It covers ownership and weak references, alignment, inherited colour and font,
 * editing in edits and memos, check and radio buttons, list and combo boxes, scroll bars, speed
 * button drawing, images, labels, saving as PNG, and string lists. Add places a control on a
 * parent at given bounds. The driver's clicks and keys pass through the backend, and Pixel reads
 * the drawn window after Pump. Backend Advance moves the test clock between presses.
 */
#include "UiFixture.h"

namespace plat::testing {
namespace {

using ControlsTest = UiTest;

TEST_F(ControlsTest, AnOwnerFreesWhatItOwnsAndForgetsWhatGoesFirst) {
  auto* owner = new TComponent(nullptr);
  auto* a = new TTimer(owner);
  a->SetName("Timer1");
  auto* b = new TMenuItem(owner);
  TWeakRef<TComponent> wa(a), wb(b);
  EXPECT_EQ(owner->FindComponent("TIMER1"), a) << "names compare without regard to case";
  delete b;
  // Deleting b removed it from its owner's list, leaving only the timer.
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete owner;
  // Freeing the owner freed the timer, which emptied the weak reference.
  EXPECT_FALSE(wa);
}

TEST_F(ControlsTest, AlignPlacesChildrenInStoredOrderInsideTheClientRectangle) {
  auto* panel = Add<TPanel>(form.get(), 0, 0, 200, 150);
  // Border 2 with no bevel makes the client area (2, 2, 198, 148) of the 200 × 150 panel.
  panel->SetBorderWidth(2);
  panel->SetBevelOuter(bvNone);
  auto make = [&](TAlign a, int w, int h) {
    auto* c = Add<TPaintBox>(panel, 50, 50, w, h);
    c->SetAlign(a);
    return c;
  };
  // Aligned children take room in the order they were added: top ones from the top (t1 2..22, then
  // t2 22..32), bottom ones from the bottom (b1 148 - 30 = 118..148). Left and right ones span the
  // band 32..118, and the client control fills the remaining 42..173 across.
  auto* t1 = make(alTop, 10, 20);
  auto* b1 = make(alBottom, 10, 30);
  auto* t2 = make(alTop, 10, 10);
  auto* l1 = make(alLeft, 40, 10);
  auto* r1 = make(alRight, 25, 10);
  auto* client = make(alClient, 1, 1);
  EXPECT_EQ(t1->BoundsRect(), Rect(2, 2, 198, 22));
  EXPECT_EQ(t2->BoundsRect(), Rect(2, 22, 198, 32));
  EXPECT_EQ(b1->BoundsRect(), Rect(2, 118, 198, 148));
  EXPECT_EQ(l1->BoundsRect(), Rect(2, 32, 42, 118));
  EXPECT_EQ(r1->BoundsRect(), Rect(173, 32, 198, 118));
  EXPECT_EQ(client->BoundsRect(), Rect(42, 32, 173, 118));
  t1->Hide();
  EXPECT_EQ(t2->Top(), 2) << "a hidden control takes no room";
  // At width 300 the right edge inside is 298. With t1 hidden, t2 takes 2..12, so the client runs
  // from 12 down and from 42 to 298 - 25 = 273 across.
  panel->SetBounds(0, 0, 300, 150);
  EXPECT_EQ(client->BoundsRect(), Rect(42, 12, 273, 118));
}

TEST_F(ControlsTest, ParentColorAndFontAreFollowedUntilSetOwnValues) {
  auto* panel = Add<TPanel>(form.get(), 0, 0, 100, 100);
  auto* label = Add<TLabel>(panel, 0, 0, 50, 20);
  auto* edit = Add<TEdit>(panel, 0, 30, 50, 20);
  panel->SetColor(0x00A66F00);
  EXPECT_EQ(label->Color(), 0x00A66F00) << "a label follows its parent's colour";
  EXPECT_NE(edit->Color(), 0x00A66F00) << "an edit keeps its window colour";
  // A size set on the panel reaches both children while they follow the parent's font.
  panel->Font()->SetSize(12);
  EXPECT_EQ(label->Font()->Size(), 12);
  EXPECT_EQ(edit->Font()->Size(), 12);
  // Changing any of the label's own font properties turns ParentFont off, so the later panel
  // change reaches only the edit.
  label->Font()->SetStyle(fsBold);
  EXPECT_FALSE(label->ParentFont());
  panel->Font()->SetSize(14);
  EXPECT_EQ(label->Font()->Size(), 12);
  EXPECT_EQ(edit->Font()->Size(), 14);
}

TEST_F(ControlsTest, EditTypingKeysMaxLengthPasswordAndOnChange) {
  auto* edit = Add<TEdit>(form.get(), 10, 10, 150, 21);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetText("Kelvaro");
  EXPECT_EQ(changes, 1) << "a text set by the program counts";
  edit->SetText("Kelvaro");
  EXPECT_EQ(changes, 1) << "the same text does not";
  // The click focuses the edit, so the driver's keys go to it.
  driver->Click(edit);
  driver->Key(VK_END);
  driver->Type("_4762");
  EXPECT_EQ(edit->Text(), "Kelvaro_4762");
  // Shift+Home selects everything from the caret at the end back to the start.
  driver->Key(VK_HOME, ssShift);
  EXPECT_EQ(edit->SelText(), "Kelvaro_4762");
  driver->Key(VK_END);
  // End drops the selection, and two Shift+Left select the last two characters, which Backspace
  // then removes.
  driver->Key(VK_LEFT, ssShift);
  driver->Key(VK_LEFT, ssShift);
  EXPECT_EQ(edit->SelText(), "62");
  driver->Key(VK_BACK);
  EXPECT_EQ(edit->Text(), "Kelvaro_47");
  driver->Key(VK_HOME);
  driver->Key(VK_DELETE);
  EXPECT_EQ(edit->Text(), "elvaro_47");
  // Ctrl+A selects the whole text and Ctrl+C copies it.
  driver->Key('A', ssCtrl);
  driver->Key('C', ssCtrl);
  EXPECT_EQ(Clipboard()->AsText(), "elvaro_47");
  driver->Type("\xE4");  // a-umlaut replaces the selection
  EXPECT_EQ(edit->Text(), "\xE4");
  // Ctrl+V pastes at the caret, after the typed letter.
  driver->Key('V', ssCtrl);
  EXPECT_EQ(edit->Text(), "\xE4" "elvaro_47");

  edit->SetMaxLength(4);
  edit->SetText("ab");
  // With the caret at the end, typing appends, and only two of the four characters fit.
  edit->SetSelStart(2);
  driver->Type("cdef");
  EXPECT_EQ(edit->Text(), "abcd") << "MaxLength stops typing";
  edit->SetText("too long for four");
  EXPECT_EQ(edit->Text(), "too long for four") << "but not the program";

  edit->SetPasswordChar('*');
  Clipboard()->SetAsText("x");
  edit->SelectAll();
  driver->Key('C', ssCtrl);
  // With a mask character set, the clipboard keeps its old text.
  EXPECT_EQ(Clipboard()->AsText(), "x") << "a password is not copied";
}

TEST_F(ControlsTest, PasswordEditShowsOnlyTheMaskCharacter) {
  auto* plain = Add<TEdit>(form.get(), 10, 10, 100, 21);
  auto* masked = Add<TEdit>(form.get(), 10, 40, 100, 21);
  // Six asterisks as plain text against a masked text of six letters: every pixel of the two 100 ×
  // 21 areas must match.
  plain->SetText("******");
  masked->SetText("secret");
  masked->SetPasswordChar('*');
  driver->Pump();
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(Pixel(10 + x, 10 + y), Pixel(10 + x, 40 + y)) << x << "," << y;
}

TEST_F(ControlsTest, MemoLinesWrapAndReturnSplitsALine) {
  auto* memo = Add<TMemo>(form.get(), 0, 0, 120, 80);
  memo->SetScrollBars(ssVertical);
  memo->SetText("eins zwei drei vier fuenf sechs sieben\r\nzwei");
  // Lines counts CR LF separated lines, while RowCount counts drawn rows, which wrapping raises
  // for the long first line.
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_GT(memo->RowCount(), 2) << "the long line wraps";
  memo->SetWordWrap(false);
  EXPECT_EQ(memo->RowCount(), 2);
  driver->Click(memo, 5, 5);
  memo->SetCaretPos(Point(4, 0));
  driver->Key(VK_RETURN);
  EXPECT_EQ(memo->Lines()->Count(), 3);
  EXPECT_EQ(memo->Lines()->Strings(0), "eins");
  EXPECT_EQ(memo->Lines()->Strings(1), " zwei drei vier fuenf sechs sieben");
  // Backspace at the start of the new line joins it back, so Text matches what was set.
  driver->Key(VK_BACK);
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Text(), "eins zwei drei vier fuenf sechs sieben\r\nzwei");
}

TEST_F(ControlsTest, CheckBoxesAndRadioButtonsReportChangesAsClicks) {
  auto* check = Add<TCheckBox>(form.get(), 0, 0, 100, 17);
  auto* r1 = Add<TRadioButton>(form.get(), 0, 20, 100, 17);
  auto* r2 = Add<TRadioButton>(form.get(), 0, 40, 100, 17);
  auto* panel = Add<TPanel>(form.get(), 0, 60, 100, 40);
  auto* r3 = Add<TRadioButton>(panel, 0, 0, 100, 17);
  int checkClicks = 0, r2Clicks = 0;
  check->OnClick = [&](TObject*) { ++checkClicks; };
  r2->OnClick = [&](TObject*) { ++r2Clicks; };
  // The click checks the box and fires OnClick once.
  driver->Click(check);
  EXPECT_TRUE(check->Checked());
  // Setting Checked from code also fires OnClick; setting the value it already has fires nothing.
  check->SetChecked(false);
  EXPECT_EQ(checkClicks, 2) << "the program's change is reported as a click";
  check->SetChecked(false);
  EXPECT_EQ(checkClicks, 2);
  // Space toggles the focused check box back to checked.
  driver->Key(VK_SPACE);
  EXPECT_TRUE(check->Checked());

  // r3 sits on the panel while r1 and r2 sit on the form, so they form two groups.
  r3->SetChecked(true);
  r1->SetChecked(true);
  driver->Click(r2);
  EXPECT_FALSE(r1->Checked()) << "siblings are unchecked";
  EXPECT_TRUE(r2->Checked());
  EXPECT_TRUE(r3->Checked()) << "another parent is another group";
  EXPECT_EQ(r2Clicks, 1);
  // Clicking an already checked radio button changes nothing and fires no click.
  driver->Click(r2);
  EXPECT_TRUE(r2->Checked()) << "a checked radio button stays checked";
  EXPECT_EQ(r2Clicks, 1);
}

TEST_F(ControlsTest, ListBoxSingleAndMultipleSelection) {
  auto* list = Add<TListBox>(form.get(), 0, 0, 100, 120);
  for (const char* s : {"A", "B", "C", "D"}) list->Items()->Add(s);
  int clicks = 0;
  list->OnClick = [&](TObject*) { ++clicks; };
  int h = list->ItemHeight();
  // 2 + 2h + 2 lies 2 pixels into row 2 below the list's top inset, as the test computes it.
  driver->Click(list, 10, 2 + h * 2 + 2);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  driver->Key(VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 3);
  // SelCount is -1 while MultiSelect is off.
  EXPECT_EQ(list->SelCount(), -1);

  list->SetMultiSelect(true);
  list->ClearSelection();
  // A click on row 0 and a Shift+click on row 2 select rows 0 to 2 (3 items); a Ctrl+click on row
  // 1 toggles it off, leaving 2.
  driver->Click(list, 10, 2 + 2);
  driver->Backend().Advance(1000);
  driver->Click(list, 10, 2 + h * 2 + 2, mbLeft, ssShift);
  EXPECT_EQ(list->SelCount(), 3);
  driver->Backend().Advance(1000);
  driver->Click(list, 10, 2 + h + 2, mbLeft, ssCtrl);
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_FALSE(list->Selected(1));
  // Index 9 is beyond the 4 items.
  EXPECT_THROW(list->Selected(9), EStringListError);
}

TEST_F(ControlsTest, ComboBoxDropsDownAndTakesThePick) {
  auto* combo = Add<TComboBox>(form.get(), 0, 0, 120, 21);
  combo->SetStyle(csDropDownList);
  for (const char* s : {"Deutsch", "English", "Francais"}) combo->Items()->Add(s);
  combo->SetItemIndex(0);
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  // The drop-down list runs as a modal form; the answer clicks its third row, which closes it with
  // that pick.
  driver->AnswerNextModal([&](TCustomForm& f) {
    auto& drop = dynamic_cast<TDropDownList&>(f);
    EXPECT_EQ(drop.List()->Items()->Count(), 3);
    driver->Click(drop.List(), 10, drop.List()->ItemHeight() * 2 + 2);
  });
  driver->Click(combo);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "Francais");
  // OnChange fires once, for the pick.
  EXPECT_EQ(changes, 1);
  // A press elsewhere closes the list without a pick.
  driver->AnswerNextModal([&](TCustomForm&) { driver->Click(form.get(), 150, 100); });
  driver->Click(combo);
  // The press outside kept the earlier pick, and the list is closed.
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ControlsTest, ScrollBarNotificationCodesAndPositions) {
  auto* bar = Add<TScrollBar>(form.get(), 0, 0, 160, 16);
  // The arguments are position, minimum and maximum: 50 in 0..100.
  bar->SetParams(50, 0, 100);
  bar->SmallChange = 2;
  bar->LargeChange = 20;
  std::vector<int> codes;
  bar->OnScroll = [&](TObject*, TScrollCode code, int& pos) { codes.push_back(code); };
  driver->Click(bar, 155, 8);  // the right arrow
  // A click sends the step code and then SB_ENDSCROLL; the arrow adds SmallChange, giving 50 + 2 =
  // 52.
  EXPECT_EQ(codes, (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(bar->Position(), 52);
  codes.clear();
  driver->Backend().Advance(1000);
  driver->Click(bar, 20, 8);  // the track left of the thumb
  EXPECT_EQ(codes, (std::vector<int>{SB_PAGEUP, SB_ENDSCROLL}));
  // A press on the track subtracts LargeChange: 52 - 20 = 32.
  EXPECT_EQ(bar->Position(), 32);
  // Dragging the thumb: track codes while moving, then the position and the end.
  codes.clear();
  // This is the thumb's centre at position 32: 16 for the left arrow, then 32 % of a track of 160
  // - 32 - 16 = 112 pixels (35 in integers), then half of the 16-pixel thumb, giving 16 + 35 + 8 =
  // 59.
  int thumb = 16 + (160 - 32 - 16) * 32 / 100 + 8;
  driver->Backend().Advance(1000);
  driver->MouseDown(bar, thumb, 8);
  driver->MouseMove(bar, thumb + 40, 8, ssLeft);
  driver->MouseUp(bar, thumb + 40, 8);
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0], SB_THUMBTRACK);
  EXPECT_EQ(codes[1], SB_THUMBPOSITION);
  EXPECT_EQ(codes[2], SB_ENDSCROLL);
  // Dragging 40 pixels right moves the position well past its 32.
  EXPECT_GT(bar->Position(), 60);
  // Holding an arrow repeats.
  codes.clear();
  driver->Backend().Advance(1000);
  driver->MouseDown(bar, 155, 8);
  // The press steps once, and holding repeats at 400 ms and then every 50 ms, at 450, 500 and 550,
  // for 5 steps.
  driver->Advance(400 + 50 * 3);
  driver->MouseUp(bar, 155, 8);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), SB_LINEDOWN), 5);
  // A minimum of 10 above a maximum of 5 raises EInvalidOperation.
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
}

TEST_F(ControlsTest, ScrollInfoKeepsThirtyTwoBitPositions) {
  auto* bar = Add<TScrollBar>(form.get(), 0, 0, 16, 100);
  bar->SetKind(sbVertical);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  // The values go beyond 16 bits and must come back whole.
  si.nMax = 3000000;
  si.nPage = 100000;
  si.nPos = 2500000;
  bar->SetScrollInfo(si, true);
  SCROLLINFO got = bar->GetScrollInfo();
  EXPECT_EQ(got.nPos, 2500000);
  EXPECT_EQ(got.nTrackPos, 2500000);
  si.fMask = SIF_POS;
  // The highest reachable position is nMax - nPage + 1 = 3000000 - 100000 + 1 = 2900001, so
  // 2999999 is clamped to it.
  si.nPos = 2999999;
  bar->SetScrollInfo(si, true);
  EXPECT_EQ(bar->GetScrollInfo().nPos, 2900001) << "the position stops a page before the end";
}

// A 4 x 4 glyph in its key colour (fuchsia, as its bottom-left pixel) but for one
// red pixel at (1, 1).
void MakeDotGlyph(TBitmap& glyph) {
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(4, 4);
  glyph.Canvas().Brush().SetColor(clFuchsia);
  glyph.Canvas().FillRect(Rect(0, 0, 4, 4));
  glyph.Canvas().SetPixels(1, 1, clRed);
}

TEST_F(ControlsTest, FlatSpeedButtonGlyphLeavesOutItsBottomLeftColour) {
  form->SetColor(clBlue);
  auto* sb = Add<TSpeedButton>(form.get(), 10, 10, 30, 30);
  sb->SetFlat(true);
  TBitmap glyph;
  MakeDotGlyph(glyph);
  sb->SetGlyph(&glyph);
  driver->Pump();
  // Centred: the glyph's top-left lands at (13, 13) of the button.
  EXPECT_EQ(Pixel(10 + 14, 10 + 14), Rgb(clRed));
  EXPECT_EQ(Pixel(10 + 13, 10 + 13), Rgb(clBlue)) << "the key colour shows the form";
  EXPECT_EQ(Pixel(10, 10), Rgb(clBlue)) << "no frame while the mouse is away";
  driver->MouseMove(sb, 2, 2);
  driver->Pump();
  // The button's top-left corner now shows the highlight colour of its frame.
  EXPECT_EQ(Pixel(10, 10), Rgb(ColorToRGB(clBtnHighlight))) << "a raised frame under the mouse";
}

TEST_F(ControlsTest, SpeedButtonPlacesItsGlyphBesideOrAboveOrBelowTheCaption) {
  form->SetColor(clBlue);
  auto* sb = Add<TSpeedButton>(form.get(), 10, 10, 60, 60);
  sb->SetFlat(true);  // away from the mouse: no frame, one pixel in from each side
  TBitmap glyph;
  MakeDotGlyph(glyph);
  sb->SetGlyph(&glyph);
  sb->SetCaption("Ab");
  sb->SetMargin(3);
  sb->SetSpacing(4);
  // The red pixel sits one in from the glyph's corner. Along the layout the
  // glyph or the caption starts at the margin; across it the glyph is centred
  // in the 58 pixels inside: 10 + 1 + (58 - 4) / 2 + 1 = 39.
  struct Case {
    TButtonLayout layout;
    int redX, redY;  // -1: after the caption, found from the caption's pixels
  } cases[] = {
      {blGlyphLeft, 10 + 1 + 3 + 1, 39},
      {blGlyphRight, -1, 39},
      {blGlyphTop, 39, 10 + 1 + 3 + 1},
      {blGlyphBottom, 39, -1},
  };
  TRect captions[4];  // where the caption's pixels are, by layout
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    sb->SetLayout(c.layout);
    driver->Pump();
    // The boxes start inverted (left 1000, right -1) so the first pixel found sets them. Red
    // gathers the one red pixel, and text gathers every pixel that is neither red nor the form's
    // blue.
    TRect red = Rect(1000, 1000, -1, -1), text = red;
    for (int y = 10; y < 70; ++y)
      for (int x = 10; x < 70; ++x) {
        const uint32_t px = Pixel(x, y);
        TRect* box = px == Rgb(clRed) ? &red : px != Rgb(clBlue) ? &text : nullptr;  // the caption: all else
        if (box)
          *box = Rect(std::min<int>(box->left, x), std::min<int>(box->top, y), std::max<int>(box->right, x),
                      std::max<int>(box->bottom, y));
      }
    ASSERT_EQ(red.left, red.right) << "one red pixel";
    ASSERT_LE(text.left, text.right) << "the caption is drawn";
    if (c.redX >= 0) {
      EXPECT_EQ(red.left, c.redX);
    }
    if (c.redY >= 0) {
      EXPECT_EQ(red.top, c.redY);
    }
    // Each layout puts the red pixel on its own side of the caption's box.
    switch (c.layout) {
      case blGlyphLeft: EXPECT_LT(red.left, text.left); break;
      case blGlyphRight: EXPECT_GT(red.left, text.right); break;
      case blGlyphTop: EXPECT_LT(red.top, text.top); break;
      case blGlyphBottom: EXPECT_GT(red.top, text.bottom); break;
    }
    captions[c.layout] = text;
  }
  // The caption moves by the glyph and the space when the glyph goes first.
  EXPECT_EQ(captions[blGlyphLeft].left - captions[blGlyphRight].left, 4 + 4);
  EXPECT_EQ(captions[blGlyphTop].top - captions[blGlyphBottom].top, 4 + 4);
  // Across the layout direction the caption keeps its row or its column.
  EXPECT_EQ(captions[blGlyphLeft].top, captions[blGlyphRight].top);
  EXPECT_EQ(captions[blGlyphTop].left, captions[blGlyphBottom].left);
}

TEST_F(ControlsTest, ImageStretchesItsPicture) {
  auto* image = Add<TImage>(form.get(), 0, 0, 40, 20);
  TBitmap* pic = image->Picture()->Bitmap();
  pic->SetPixelFormat(pf24bit);
  pic->SetSize(2, 1);
  pic->Canvas().SetPixels(0, 0, clRed);
  pic->Canvas().SetPixels(1, 0, clLime);
  image->Picture()->SetBitmap(pic);
  driver->Pump();
  EXPECT_EQ(Pixel(0, 0), Rgb(clRed));
  EXPECT_EQ(Pixel(1, 0), Rgb(clLime));
  EXPECT_EQ(Pixel(5, 5), Rgb(ColorToRGB(clBtnFace))) << "not stretched: its own size at the top left";
  // Stretched, the 2 × 1 picture fills the 40 × 20 image: the left half red and the right half
  // lime.
  image->SetStretch(true);
  driver->Pump();
  EXPECT_EQ(Pixel(5, 15), Rgb(clRed));
  EXPECT_EQ(Pixel(35, 15), Rgb(clLime));
}

TEST_F(ControlsTest, LabelSizesItselfToItsText) {
  auto* label = Add<TLabel>(form.get(), 0, 0, 10, 10);
  label->SetCaption("Installationsverzeichnis");
  int w = label->Width();
  EXPECT_GT(w, 60);
  // With AutoSize on, as here, a shorter caption narrows the label.
  label->SetCaption("Pfad");
  EXPECT_LT(label->Width(), w);
  label->SetAutoSize(false);
  // With AutoSize off, the width stays that of the short caption.
  label->SetCaption("Installationsverzeichnis");
  EXPECT_LT(label->Width(), w);
}

TEST_F(ControlsTest, TheFormSavesAsPng) {
  Add<TButton>(form.get(), 10, 10, 80, 24)->SetCaption("OK");
  std::string path = ::testing::TempDir() + "kelvaro_form.png";
  ASSERT_TRUE(driver->SavePng(form.get(), path));
  auto back = LoadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 200);
  EXPECT_EQ(back->Height(), 150);
  // The PNG keeps the form's 200 × 150 size, and (50, 22) lies inside the button at 10..90 by
  // 10..34.
  EXPECT_EQ(back->PixelRGB(50, 22), Rgb(ColorToRGB(clBtnFace)));
}

TEST_F(ControlsTest, StringListsSortFindAndSplitText) {
  TStringList list;
  // SetText splits at CR LF, LF and lone CR, giving four strings.
  list.SetText("b\r\nA\nc\rB");
  EXPECT_EQ(list.Count(), 4);
  list.SetSorted(true);
  // Sorting ignores case, and Text ends every string with CR LF.
  EXPECT_EQ(list.Text(), "A\r\nb\r\nB\r\nc\r\n");
  int i = -1;
  // Find matches without regard to case: C is at index 3.
  EXPECT_TRUE(list.Find("C", i));
  EXPECT_EQ(i, 3);
  EXPECT_EQ(list.Add("a"), 0) << "duplicates are ignored by default";
  EXPECT_EQ(list.Count(), 4);
  // Index 4 is one past the last of the four strings.
  EXPECT_THROW(list.Delete(4), EStringListError);
}

// The code page's accented letters count as the same in either case, sorted
// and unsorted (Windows-1252 bytes: \xF6 is o and \xD6 O with diaeresis).
TEST_F(ControlsTest, StringListsMatchAccentedLettersInEitherCase) {
  TStringList list;
  list.SetSorted(true);
  list.Add("gr\xF6\xDF" "e");
  list.Add("\xC4rger");
  list.Add("zahl");
  int i = -1;
  // The upper-case spelling finds the stored lower-case one.
  EXPECT_TRUE(list.Find("GR\xD6\xDF" "E", i));
  EXPECT_EQ(list.Strings(i), "gr\xF6\xDF" "e");
  EXPECT_TRUE(list.Find("\xE4RGER", i));
  EXPECT_EQ(list.Strings(i), "\xC4rger");
  EXPECT_EQ(list.Add("GR\xD6\xDF" "E"), list.IndexOf("gr\xF6\xDF" "e")) << "a duplicate in other case";
  EXPECT_EQ(list.Count(), 3);
  TStringList unsorted;
  unsorted.SetText("eins\r\n\xDC" "BER");
  // An unsorted list also matches in either case.
  EXPECT_EQ(unsorted.IndexOf("\xFC" "ber"), 1);
}

}  // namespace
}  // namespace plat::testing
