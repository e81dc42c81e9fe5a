/*
 * Builds and runs modal message boxes on TMessageForm. Each entry point creates the form, adds
 * buttons with AddButton, calls Arrange to size the form and place the label and buttons, then
 * passes the form to RunDialog, which shows it modally and deletes it. The text sits in a label
 * made by the constructor and found again by its name in Arrange, and Paint draws a frame and a
 * simple icon chosen by the icon kind.
 */
#include "platform/ui/Dialogs.h"

#include <algorithm>

#include "platform/gfx/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StdDraw.h"

namespace plat {

namespace {
constexpr int kIcon = 32, kMargin = 12, kButtonW = 75, kButtonH = 25, kGap = 8;

// Only the icon bits of the flags (0xF0) are tested; any other value gives kind 0, which means no
// icon.
int IconKindOfFlags(unsigned flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR: return 1;
    case MB_ICONQUESTION: return 2;
    case MB_ICONWARNING: return 3;
    case MB_ICONINFORMATION: return 4;
    default: return 0;
  }
}

// The form is deleted through w both when ShowModal returns and when it throws, and then the
// exception is rethrown; the result starts as mrCancel.
TModalResult RunDialog(TMessageForm* f) {
  TWeakRef<TMessageForm> w(f);
  TModalResult r = mrCancel;
  try {
    r = f->ShowModal();
  } catch (...) {
    delete w.get();
    throw;
  }
  delete w.get();
  return r;
}
}  // namespace

TMessageForm::TMessageForm(const std::string& text, const std::string& caption, int iconKind)
    : TForm(nullptr), message_(text), iconKind_(iconKind) {
  SetName("MessageForm");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetText(caption);
  KeyPreview = false;
  auto* label = new TLabel(this);
  label->SetName("Message");
  label->SetParent(this);
  label->SetShowAccelChar(false);
  label->SetCaption(text);
}

// ShowModal returns the button's ModalResult when the button is pressed. A default button also
// takes focus, so if several buttons are added as default, the last one ends up focused.
void TMessageForm::AddButton(const std::string& name, const std::string& caption, TModalResult result,
                             bool isDefault, bool isCancel) {
  auto* b = new TButton(this);
  b->SetName(name);
  b->SetCaption(caption);
  b->ModalResult = result;
  b->SetDefault(isDefault);
  b->SetCancel(isCancel);
  b->SetParent(this);
  ++buttonCount_;
  if (isDefault) FocusControl(b);
}

void TMessageForm::Arrange() {
  auto* label = static_cast<TLabel*>(FindComponent("Message"));
  // The text wraps at a width that keeps the box readable.
  label->SetWordWrap(false);
  // For example, a caption measuring 500 pixels is wider than 420, so the label is fixed at 420
  // wide and wrapped before autosize is turned back on; shorter text stays on one line.
  int textW = MeasureText(label->Font(), label->Caption());
  int maxW = 420;
  if (textW > maxW) {
    label->SetAutoSize(false);
    label->SetWidth(maxW);
    label->SetWordWrap(true);
    label->SetAutoSize(true);
  }
  // With an icon, the text starts after it at 12 + 32 + 12 = 56; without one, it starts at the
  // 12-pixel margin.
  int left = kMargin + (iconKind_ ? kIcon + kMargin : 0);
  label->SetLeft(left);
  int textH = label->Height();
  int contentH = std::max(iconKind_ ? kIcon : 0, textH);
  // This centres the text against the icon: a 13-pixel text beside a 32-pixel icon gets a top of
  // 12 + (32 - 13) / 2 = 21.
  label->SetTop(kMargin + (contentH - textH) / 2);
  // Two buttons take 2 * 75 + 8 = 158 pixels, so the form is at least 182 wide; the 160 floor
  // widens boxes whose single button would give only 99.
  int buttonsW = buttonCount_ * kButtonW + (buttonCount_ - 1) * kGap;
  int w = std::max(left + label->Width() + kMargin, buttonsW + 2 * kMargin);
  w = std::max(w, 160);
  int h = kMargin + contentH + kMargin + kButtonH + kMargin;
  SetBounds(left_, top_, w, h);
  int x = (w - buttonsW) / 2;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TButton*>(Controls(i))) {
      b->SetBounds(x, h - kMargin - kButtonH, kButtonW, kButtonH);
      x += kButtonW + kGap;
    }
}

void TMessageForm::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  // A thin frame: the box has no border of its own.
  c->Brush().SetColor(clWindowFrame);
  c->FrameRect(r);
  // Warning (kind 3) is a yellow triangle with a black mark, error a red circle, and the other
  // kinds blue circles, all with white marks.
  if (!iconKind_) return;
  int x = kMargin, y = kMargin;
  TColor fill = iconKind_ == 1 ? clRed : iconKind_ == 3 ? clYellow : clBlue;
  c->Pen().SetColor(clBlack);
  c->Brush().SetColor(fill);
  c->Brush().SetStyle(bsSolid);
  if (iconKind_ == 3) {
    TPoint tri[3] = {Point(x + kIcon / 2, y), Point(x + kIcon - 1, y + kIcon - 1), Point(x, y + kIcon - 1)};
    c->Polygon(tri, 3);
  } else {
    c->Ellipse(x, y, x + kIcon, y + kIcon);
  }
  const char* mark = iconKind_ == 1 ? "X" : iconKind_ == 2 ? "?" : iconKind_ == 3 ? "!" : "i";
  c->Font().SetName("Arial");
  c->Font().SetHeight(-20);
  c->Font().SetStyle(fsBold);
  c->Font().SetColor(iconKind_ == 3 ? clBlack : clWhite);
  c->Brush().SetStyle(bsClear);
  TRect t = Rect(x, y + 3, x + kIcon, y + kIcon);
  DrawText(ReadyDC(*c), mark, 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
  // An empty caption falls back to the application title, and to "Error" when the title is empty
  // too.
  std::string caption = Caption.empty() ? (Title.empty() ? std::string("Error") : Title) : Caption;
  auto* f = new TMessageForm(Text, caption, IconKindOfFlags(Flags));
  // The default button is picked by index: MB_DEFBUTTON3 gives the third, MB_DEFBUTTON2 the
  // second, and anything else the first.
  int def = (Flags & MB_DEFBUTTON3) ? 2 : (Flags & MB_DEFBUTTON2) ? 1 : 0;
  struct B {
    const char* name;
    const char* caption;
    int id;
  };
  std::vector<B> buttons;
  switch (Flags & 0xF) {
    case MB_OKCANCEL: buttons = {{"OK", "OK", IDOK}, {"Cancel", "Cancel", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{"Abort", "&Abort", IDABORT}, {"Retry", "&Retry", IDRETRY}, {"Ignore", "&Ignore", IDIGNORE}};
      break;
    case MB_YESNOCANCEL: buttons = {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}, {"Cancel", "Cancel", IDCANCEL}}; break;
    case MB_YESNO: buttons = {{"Yes", "&Yes", IDYES}, {"No", "&No", IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{"Retry", "&Retry", IDRETRY}, {"Cancel", "Cancel", IDCANCEL}}; break;
    default: buttons = {{"OK", "OK", IDOK}}; break;
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The Cancel button is marked as cancel, and so is the button of a one-button box.
    bool cancel = buttons[i].id == IDCANCEL || (buttons.size() == 1);
    f->AddButton(buttons[i].name, buttons[i].caption, buttons[i].id, static_cast<int>(i) == def, cancel);
  }
  f->Arrange();
  TModalResult r = RunDialog(f);
  // Closing a box without a cancel button answers with its only or first button.
  bool hasCancel = false;
  for (auto& b : buttons) hasCancel |= b.id == IDCANCEL;
  // For example, a result of mrCancel from a plain MB_OK box becomes IDOK.
  if (r == mrCancel && !hasCancel && buttons.size() == 1) r = buttons[0].id;
  return r;
}

int MessageBox(HWND, const std::string& Text, const std::string& Caption, unsigned Flags) {
  return Application->MessageBox(Text, Caption, Flags);
}

int MessageBeep(unsigned) { return 1; }

// Titles and icon kinds are indexed by DlgType in the same order: Warning with kind 3, Error 1,
// Information 4 and Confirm 2. mtCustom takes the application title instead.
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  static const char* const titles[] = {"Warning", "Error", "Information", "Confirm", ""};
  static const int icons[] = {3, 1, 4, 2, 0};
  std::string caption = DlgType == mtCustom ? Application->Title : titles[DlgType];
  auto* f = new TMessageForm(Msg, caption, icons[DlgType]);
  struct B {
    TMsgDlgButtons bit;
    const char* name;
    const char* caption;
    TModalResult result;
  };
  static const B all[] = {{mbYes, "Yes", "&Yes", mrYes},       {mbNo, "No", "&No", mrNo},
                          {mbOK, "OK", "OK", mrOk},            {mbCancel, "Cancel", "Cancel", mrCancel},
                          {mbAbort, "Abort", "&Abort", mrAbort}, {mbRetry, "Retry", "&Retry", mrRetry},
                          {mbIgnore, "Ignore", "&Ignore", mrIgnore}, {mbAll, "All", "&All", mrAll}};
  bool first = true;
  bool hasCancel = Buttons & mbCancel;
  // Buttons appear in the fixed order of all, whatever order the set's bits are in, and the first
  // one present becomes the default.
  for (const B& b : all) {
    if (!(Buttons & b.bit)) continue;
    // Without Cancel, No becomes the cancel button, and OK does when there is no No. For example,
    // Yes plus No makes No the cancel button, and OK alone is both default and cancel.
    bool cancel = b.bit == mbCancel || (!hasCancel && (b.bit == mbNo || (b.bit == mbOK && !(Buttons & mbNo))));
    f->AddButton(b.name, b.caption, b.result, first, cancel);
    first = false;
  }
  if (first) f->AddButton("OK", "OK", mrOk, true, true);
  f->Arrange();
  return RunDialog(f);
}

void ShowMessage(const std::string& Msg) {
  auto* f = new TMessageForm(Msg, Application->Title, 0);
  f->AddButton("OK", "OK", mrOk, true, true);
  f->Arrange();
  RunDialog(f);
}

}  // namespace plat
