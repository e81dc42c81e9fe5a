/*
 * Builds TEXTAREA's memo: ROWS and COLS are clamped into its size, WRAP picks wrapping and scroll
 * bars, and key presses go to the form's handler. Lines gathered by AddLine reach the memo only
 * through ResetValue; GetSubmitEntry gives one entry per current memo line, and SetSizeFromFont
 * sizes it in characters and rows.
 */
#include "htmlview/document/forms/TextAreaControl.h"

#include "htmlview/document/forms/FormLimits.h"
#include "htmlview/document/forms/HtmlForm.h"
#include "htmlview/reader/Attributes.h"
#include "platform/sys/Ansi.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ScrollBar.h"

namespace hv {

TTextAreaFormControlObj::TTextAreaFormControlObj(ThtmlForm& Form, const TAttributeList* Attributes)
    : TFormControlObj(Form, Attributes) {
  TAttribute* a = nullptr;
  if (Attributes && Attributes->FindAttribute(attrROWS, a)) RowCount = ClampRows(a->Number);
  if (Attributes && Attributes->FindAttribute(attrCOLS, a)) ColCount = ClampChars(a->Number);
  auto* memo = new plat::TMemo(WindowOwner());
  AdoptWindow(memo);
  UsePreFont(*memo);
  std::string wrap;
  if (Attributes && Attributes->FindAttribute(attrWRAP, a)) wrap = plat::AnsiLowerCase(a->Text);
  // Only "soft" or "hard", in any case, wrap; wrapped text needs just a vertical bar, anything
  // else, like "off", gets both.
  const bool wraps = wrap == "soft" || wrap == "hard";
  memo->SetWordWrap(wraps);
  memo->SetScrollBars(wraps ? plat::ssVertical : plat::ssBoth);
  // Enter in a memo breaks the line; the form's handler never submits for it.
  memo->OnKeyDown = [form = &Form](plat::TObject* Sender, uint16_t& Key, plat::TShiftState Shift) {
    form->EditKeyDown(Sender, Key, Shift);
  };
}

plat::TMemo* TTextAreaFormControlObj::Memo() const { return static_cast<plat::TMemo*>(WindowControl()); }

void TTextAreaFormControlObj::ResetValue() {
  plat::TMemo* memo = Memo();
  if (!memo) return;
  plat::TStrings& lines = *memo->Lines();
  lines.BeginUpdate();
  lines.Clear();
  for (const std::string& line : InitialLines) lines.Add(line);
  lines.EndUpdate();
  // The caret goes back to the start with nothing selected.
  memo->SetCaretPos(plat::Point(0, 0));
  memo->SetSelLength(0);
}

bool TTextAreaFormControlObj::GetSubmitEntry(int Index, std::string& Entry) {
  plat::TMemo* memo = Memo();
  // False past the last line ends the entries, so an empty memo submits nothing.
  if (!memo || Index < 0 || Index >= memo->Lines()->Count()) return false;
  Entry = NameText + "=" + memo->Lines()->Strings(Index);
  return true;
}

void TTextAreaFormControlObj::SetSizeFromFont(plat::TCanvas& Canvas) {
  plat::TMemo* memo = Memo();
  if (!memo) return;
  const plat::TSize a = GlyphExtent(Canvas, memo->Font());
  // The scroll bars lie outside the rows and columns asked for, as the frame does.
  const plat::TScrollStyle bars = memo->ScrollBars();
  const int32_t vbar = bars == plat::ssVertical || bars == plat::ssBoth ? plat::TScrollBar::kThickness : 0;
  const int32_t hbar = bars == plat::ssHorizontal || bars == plat::ssBoth ? plat::TScrollBar::kThickness : 0;
  // Each axis adds 5 pixels, the frame and the bar lying across the other axis: the vertical bar
  // widens, the horizontal bar heightens.
  memo->SetBounds(memo->Left(), memo->Top(), ControlPixels(a.cx, ColCount, 5 + kSunkenFrame + vbar),
                  ControlPixels(a.cy, RowCount, 5 + kSunkenFrame + hbar));
}

}  // namespace hv
