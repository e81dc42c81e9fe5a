/*
 * Single-line and multi-line text editors drawn on their own canvas. TCustomEdit keeps its text as
 * one string, with caret_ and anchor_ as byte offsets whose span is the selection and scroll_ as a
 * horizontal pixel shift. Typing and pasting go through SetSelText, and painting draws the shown
 * text, the highlighted selection and the caret. TMemo keeps its lines in a string list and
 * mirrors them into text_ joined by CRLF. Its caret and anchor are line/column pairs, turned into
 * flat offsets by Offset and FromOffset, which count two characters for each break. Edits rebuild
 * the list from text_ while changing_ holds back LinesChanged, which then re-clamps the caret and
 * refreshes the wrapped rows_ built by Layout.
 */
#include "platform/ui/Edit.h"

#include <algorithm>
#include <cctype>

#include "platform/gfx/DcScope.h"
#include "platform/gfx/Draw3D.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdDraw.h"

namespace plat {

namespace {
// The cast to unsigned char keeps isalnum defined for bytes above 127. Bytes of 192 and above,
// except 215 and 247, also count as word characters, as does '_'.
bool IsWordChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || (u >= 192 && u != 215 && u != 247) || c == '_';
}

// A key press that types a character: neither a control character nor delete.
bool IsTypedChar(char c) {
  // Read unsigned, so bytes above 127 count as typed characters.
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 32 && u != 127;
}
}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetUpAsField(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks, 121, 21);
  cursor_ = crIBeam;
}

// Text equal to the current text changes nothing and fires no Change. Otherwise the caret,
// selection and scroll go back to the start, and Modified is left alone.
void TCustomEdit::SetText(const std::string& v) {
  if (v == text_) return;
  text_ = v;
  caret_ = anchor_ = 0;
  scroll_ = 0;
  Invalidate();
  Change();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::SetPasswordChar(char v) {
  if (passwordChar_ != v) {
    passwordChar_ = v;
    Invalidate();
  }
}

void TCustomEdit::SetBorderStyle(TFormBorderStyle v) {
  if (borderStyle_ != v) {
    borderStyle_ = v;
    Invalidate();
  }
}

// The caret may be on either side of the anchor, so the start is the smaller of the two and the
// length their distance.
int TCustomEdit::SelStart() const { return std::min(caret_, anchor_); }
int TCustomEdit::SelLength() const { return std::abs(caret_ - anchor_); }

void TCustomEdit::SetSelStart(int v) {
  v = std::clamp(v, 0, static_cast<int>(text_.size()));
  caret_ = anchor_ = v;
  ScrollToCaret();
  Invalidate();
}

// The caret is placed after the anchor at SelStart. A negative length counts as 0, and a long one
// is cut at the text's end: in "hello" with start 2, a length of 10 puts the caret at 5.
void TCustomEdit::SetSelLength(int v) {
  int s = SelStart();
  anchor_ = s;
  caret_ = std::clamp(s + std::max(0, v), 0, static_cast<int>(text_.size()));
  Invalidate();
}

std::string TCustomEdit::SelText() const {
  return text_.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

// This is the common edit path for typing and pasting: the selection is replaced, the caret lands
// after the new text, and Modified and Change follow. MaxLength is not checked here; callers check
// it.
void TCustomEdit::SetSelText(const std::string& v) {
  int s = SelStart();
  std::string t = text_;
  t.replace(static_cast<size_t>(s), static_cast<size_t>(SelLength()), v);
  text_ = t;
  caret_ = anchor_ = s + static_cast<int>(v.size());
  Modified = true;
  ScrollToCaret();
  Invalidate();
  Change();
}

void TCustomEdit::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(text_.size());
  Invalidate();
}

// Nothing is copied from a password field or from an empty selection.
void TCustomEdit::CopyToClipboard() {
  if (passwordChar_ == 0 && SelLength() > 0) Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  if (ReadOnly || passwordChar_ != 0) return;
  CopyToClipboard();
  ClearSelection();
}

// Line breaks are removed so the field stays one line. Room is what MaxLength allows once the
// selection is gone: with a maximum of 10, 8 characters and 2 selected, 4 fit, so "abcdef" is
// pasted as "abcd".
void TCustomEdit::PasteFromClipboard() {
  if (ReadOnly) return;
  std::string t = Clipboard()->AsText();
  t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n'; }), t.end());
  if (maxLength_ > 0) {
    int room = maxLength_ - (static_cast<int>(text_.size()) - SelLength());
    if (room <= 0) return;
    if (static_cast<int>(t.size()) > room) t.resize(static_cast<size_t>(room));
  }
  SetSelText(t);
}

// In a password field, each byte is shown as the password character, so widths and caret positions
// follow the masked text.
std::string TCustomEdit::Shown() const {
  return passwordChar_ ? std::string(text_.size(), passwordChar_) : text_;
}

// This is the x of the first character in client coordinates: a 3-pixel inset with a single
// border, 1 without, shifted left by the scroll.
int TCustomEdit::TextLeft() const { return (borderStyle_ == bsSingle ? 3 : 1) - scroll_; }

// Walks every prefix width. When x falls inside character i-1, the nearer edge wins: with prefix
// widths 10 and 18 and x - left = 14, 4 * 2 >= 8 gives i. Past the end, the result is the last
// prefix that fits; left of the text, it is 0.
int TCustomEdit::CharAt(int x) {
  std::string s = Shown();
  int left = TextLeft();
  int best = 0;
  for (int i = 0; i <= static_cast<int>(s.size()); ++i) {
    int w = MeasureText(Font(), s.substr(0, static_cast<size_t>(i)));
    if (left + w <= x) best = i;
    if (i > 0) {
      int prev = MeasureText(Font(), s.substr(0, static_cast<size_t>(i - 1)));
      if (x >= left + prev && x < left + w) return (x - left - prev) * 2 >= (w - prev) ? i : i - 1;
    }
  }
  return x < left ? 0 : best;
}

// Keeps the caret's pixel position inside the visible inner width (the client width less 6 or 2
// for the border). For example, with inner 100 and the caret at 150, scroll_ becomes 51; it never
// goes below 0.
void TCustomEdit::ScrollToCaret() {
  int inner = width_ - (borderStyle_ == bsSingle ? 6 : 2);
  if (inner <= 0) return;
  int cx = MeasureText(Font(), Shown().substr(0, static_cast<size_t>(caret_)));
  if (cx - scroll_ > inner - 1) scroll_ = cx - inner + 1;
  if (cx < scroll_) scroll_ = cx;
  if (scroll_ < 0) scroll_ = 0;
}

// With extend, the anchor stays put, so the move grows or shrinks the selection.
void TCustomEdit::MoveCaret(int pos, bool extend) {
  caret_ = std::clamp(pos, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  ScrollToCaret();
  Invalidate();
}

// Ctrl with any key other than these falls through to the plain handling below, so Ctrl+Left moves
// by one character.
void TCustomEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  bool ext = Shift & ssShift;
  int n = static_cast<int>(text_.size());
  if (Shift & ssCtrl) {
    switch (Key) {
      case 'A': SelectAll(); return;
      case 'C':
      case VK_INSERT: CopyToClipboard(); return;
      case 'X': CutToClipboard(); return;
      case 'V': PasteFromClipboard(); return;
      default: break;
    }
  }
  switch (Key) {
    case VK_LEFT:
      // An unshifted arrow with a selection collapses it to the matching end rather than moving
      // past it.
      if (!ext && SelLength() > 0) MoveCaret(SelStart(), false);
      else MoveCaret(caret_ - 1, ext);
      break;
    case VK_RIGHT:
      if (!ext && SelLength() > 0) MoveCaret(SelStart() + SelLength(), false);
      else MoveCaret(caret_ + 1, ext);
      break;
    case VK_HOME: MoveCaret(0, ext); break;
    case VK_END: MoveCaret(n, ext); break;
    // Shift+Delete cuts. Plain Delete with no selection spans the one character after the caret,
    // then calls ClearSelection.
    case VK_DELETE:
      if (ReadOnly) break;
      if (Shift & ssShift) {
        CutToClipboard();
      } else if (SelLength() > 0) {
        ClearSelection();
      } else if (caret_ < n) {
        anchor_ = caret_ + 1;
        ClearSelection();
      }
      break;
    // As with Delete, but the single character spanned is the one before the caret.
    case VK_BACK:
      if (ReadOnly) break;
      if (SelLength() > 0) {
        ClearSelection();
      } else if (caret_ > 0) {
        anchor_ = caret_ - 1;
        ClearSelection();
      }
      break;
    case VK_INSERT:
      if (Shift & ssShift) PasteFromClipboard();
      break;
    default:
      break;
  }
}

void TCustomEdit::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (!IsTypedChar(Key) || ReadOnly) return;
  // Typing is refused when the text, less the selection it would replace, is already at MaxLength:
  // with a maximum of 5, five characters and one selected, 4 < 5 lets the key replace the
  // selection.
  if (maxLength_ > 0 && static_cast<int>(text_.size()) - SelLength() >= maxLength_) return;
  SetSelText(std::string(1, Key));
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    // focusByMouse_ is set only around SetFocus, so DoEnter skips AutoSelect for focus that comes
    // from a click.
    if (!Focused() && CanFocus()) {
      focusByMouse_ = true;
      SetFocus();
      focusByMouse_ = false;
    }
    // The press of a double click leaves the caret where the first click put it, so DblClick
    // selects the word there.
    if (!(Shift & ssDouble)) {
      MoveCaret(CharAt(X), Shift & ssShift);
      mouseSelecting_ = true;
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y) {
  // Dragging extends the selection only while the left button is held; any other move ends mouse
  // selection.
  if (mouseSelecting_ && (Shift & ssLeft))
    MoveCaret(CharAt(X), true);
  else
    mouseSelecting_ = false;
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::DblClick() {
  mouseSelecting_ = false;
  // Expands both ways over word characters from the caret; a caret between non-word characters
  // gives an empty selection.
  int s = caret_, e = caret_;
  while (s > 0 && IsWordChar(text_[static_cast<size_t>(s - 1)])) --s;
  while (e < static_cast<int>(text_.size()) && IsWordChar(text_[static_cast<size_t>(e)])) ++e;
  anchor_ = s;
  caret_ = e;
  Invalidate();
  TCustomControl::DblClick();
}

void TCustomEdit::DoEnter() {
  if (AutoSelect && !focusByMouse_) SelectAll();
  TCustomControl::DoEnter();
}

// The selection and caret are drawn only while focused, so a focus change needs a repaint.
void TCustomEdit::FocusChanged(bool) { Invalidate(); }

// Canvas() returns the paint canvas while a paint is running. A disabled field draws gray text on
// the button face colour.
void TCustomEdit::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  bool enabled = EnabledInTree();
  DrawSunkenField(*c, r, borderStyle_ == bsSingle, enabled ? Color() : clBtnFace);
  c->Font().Assign(Font());
  if (!enabled) c->Font().SetColor(clGrayText);
  std::string s = Shown();
  int lh = FontLineHeight(Font());
  int y = r.top + std::max(0, (r.Height() - lh) / 2);
  int x = TextLeft();
  // The saved DC state is restored when saved goes out of scope, which drops the clip set next.
  ScopedSaveDC saved(c->Handle());
  IntersectClipRect(c->Handle(), r.left, r.top, r.right, r.bottom);
  c->Brush().SetStyle(bsClear);
  c->TextOut(x, y, s);
  bool focused = Focused();
  // The selected part is drawn again over a highlight fill, at the x of its prefix's width.
  if (SelLength() > 0 && focused) {
    int a = MeasureText(Font(), s.substr(0, static_cast<size_t>(SelStart())));
    std::string sel = s.substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
    int w = MeasureText(Font(), sel);
    c->Brush().SetColor(clHighlight);
    c->Brush().SetStyle(bsSolid);
    c->FillRect(Rect(x + a, y, x + a + w, y + lh));
    c->Font().SetColor(clHighlightText);
    c->Brush().SetStyle(bsClear);
    c->TextOut(x + a, y, sel);
  }
  if (focused) {
    int cx = x + MeasureText(Font(), s.substr(0, static_cast<size_t>(caret_)));
    c->Pen().SetColor(clWindowText);
    c->MoveTo(cx, y);
    c->LineTo(cx, y + lh);
  }
}

// ---- TMemo ----

TMemo::TMemo(TComponent* AOwner) : TCustomControl(AOwner), lines_(std::make_unique<TStringList>()) {
  // Changes made to the line list from outside reach LinesChanged through this handler, which
  // rebuilds text_.
  SetUpAsField(csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks, 185, 89);
  cursor_ = crIBeam;
  lines_->OnChange = [this](TObject*) { LinesChanged(); };
}

// The handler is detached so that destroying lines_ after this body cannot call back into the
// memo; UpdateBars also checks Destroying.
TMemo::~TMemo() {
  BeginDestroy();
  lines_->OnChange = nullptr;
}

// WantReturns asks for all keys, so Enter reaches KeyDown. WantTabs asks for Tab, which KeyPress
// inserts.
LRESULT TMemo::GetDlgCode() {
  LRESULT r = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (WantReturns) r |= DLGC_WANTALLKEYS;
  if (WantTabs) r |= DLGC_WANTTAB;
  return r;
}

void TMemo::SetWordWrap(bool v) {
  if (wordWrap_ == v) return;
  wordWrap_ = v;
  layoutValid_ = false;
  UpdateBars();
  Invalidate();
}

// The vertical bar's OnChange calls SetTopRow, whose equality check ends the round trip when
// SetTopRow moves the bar. The horizontal bar scrolls in pixels, 8 per small step. Having a
// horizontal bar turns wrapping off in Layout.
void TMemo::SetScrollBars(TScrollStyle v) {
  if (scrollBars_ == v) return;
  scrollBars_ = v;
  bool wantV = v == ssVertical || v == ssBoth;
  bool wantH = v == ssHorizontal || v == ssBoth;
  if (wantV && !vbar_) {
    vbar_ = new TScrollBar(this);
    vbar_->SetKind(sbVertical);
    vbar_->SetTabStop(false);
    vbar_->SetParent(this);
    vbar_->OnChange = [this](TObject*) { SetTopRow(vbar_->Position()); };
  } else if (!wantV && vbar_) {
    delete vbar_;
    vbar_ = nullptr;
  }
  if (wantH && !hbar_) {
    hbar_ = new TScrollBar(this);
    hbar_->SetTabStop(false);
    hbar_->SetParent(this);
    hbar_->SmallChange = 8;
    hbar_->OnChange = [this](TObject*) {
      leftPixel_ = hbar_->Position();
      Invalidate();
    };
  } else if (!wantH && hbar_) {
    delete hbar_;
    hbar_ = nullptr;
  }
  layoutValid_ = false;
  UpdateBars();
  Invalidate();
}

// A new size changes the wrap width and the bar geometry, so the rows are laid out again.
void TMemo::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  layoutValid_ = false;
  UpdateBars();
}

void TMemo::FontChanged() {
  layoutValid_ = false;
  // 0 tells LineHeight to measure again.
  lineHeight_ = 0;
  TCustomControl::FontChanged();
}

void TMemo::SetText(const std::string& v) {
  // changing_ suppresses the list's OnChange, so LinesChanged runs once, after the caret has been
  // reset.
  changing_ = true;
  lines_->SetText(v);
  changing_ = false;
  caretLine_ = caretCol_ = anchorLine_ = anchorCol_ = 0;
  topRow_ = 0;
  LinesChanged();
}

void TMemo::LinesChanged() {
  if (changing_) return;
  std::string joined;
  for (int i = 0; i < lines_->Count(); ++i) {
    if (i) joined += "\r\n";
    joined += lines_->Strings(i);
  }
  text_ = joined;
  int n = lines_->Count();
  caretLine_ = std::clamp(caretLine_, 0, std::max(0, n - 1));
  anchorLine_ = std::clamp(anchorLine_, 0, std::max(0, n - 1));
  int len = n ? static_cast<int>(lines_->Strings(caretLine_).size()) : 0;
  caretCol_ = std::clamp(caretCol_, 0, len);
  int alen = n ? static_cast<int>(lines_->Strings(anchorLine_).size()) : 0;
  anchorCol_ = std::clamp(anchorCol_, 0, alen);
  layoutValid_ = false;
  UpdateBars();
  Invalidate();
  if (OnChange) OnChange(this);
}

// The area is the client rect less a 2-pixel border, any bars, and 1 pixel of padding.
TRect TMemo::TextArea() const {
  TRect r = ClientRect();
  InflateRect(r, -2, -2);
  if (vbar_) r.right -= TScrollBar::kThickness;
  if (hbar_) r.bottom -= TScrollBar::kThickness;
  InflateRect(r, -1, -1);
  return r;
}

int TMemo::LineHeight() {
  // Cached, and at least 1, because visible row counts divide by it.
  if (!lineHeight_) lineHeight_ = std::max(1, FontLineHeight(Font()));
  return lineHeight_;
}

void TMemo::Layout() {
  if (layoutValid_) return;
  rows_.clear();
  int avail = TextArea().Width();
  for (int i = 0; i < lines_->Count(); ++i) {
    const std::string& s = lines_->Strings(i);
    // A line takes one whole row when wrapping is off, when there is a horizontal bar, when the
    // line is empty, or when there is no width.
    if (!wordWrap_ || hbar_ || s.empty() || avail <= 0) {
      rows_.push_back(Row{i, 0, static_cast<int>(s.size())});
      continue;
    }
    int start = 0, n = static_cast<int>(s.size());
    while (start < n) {
      // The longest piece that fits, broken after a blank when one is there.
      int end = start + 1;
      while (end < n && MeasureText(Font(), s.substr(static_cast<size_t>(start), static_cast<size_t>(end + 1 - start))) <= avail) ++end;
      if (end < n) {
        int brk = end;
        while (brk > start && s[static_cast<size_t>(brk - 1)] != ' ') --brk;
        if (brk > start) end = brk;
      }
      rows_.push_back(Row{i, start, end - start});
      start = end;
    }
  }
  // An empty list still gets one empty row, so code that indexes rows_ always has a row to index.
  if (rows_.empty()) rows_.push_back(Row{0, 0, 0});
  layoutValid_ = true;
}

int TMemo::RowCount() {
  Layout();
  return static_cast<int>(rows_.size());
}

void TMemo::UpdateBars() {
  if (Destroying()) return;
  TRect c = ClientRect();
  InflateRect(c, -2, -2);
  if (vbar_) {
    int h = c.Height() - (hbar_ ? TScrollBar::kThickness : 0);
    vbar_->SetBounds(c.right - TScrollBar::kThickness, c.top, TScrollBar::kThickness, std::max(0, h));
  }
  if (hbar_) {
    int w = c.Width() - (vbar_ ? TScrollBar::kThickness : 0);
    hbar_->SetBounds(c.left, c.bottom - TScrollBar::kThickness, std::max(0, w), TScrollBar::kThickness);
  }
  if (vbar_) {
    // For example, 50 rows in a 130-pixel area with 13-pixel lines gives visible 10, so the bar
    // runs from 0 to 40.
    int visible = std::max(1, TextArea().Height() / LineHeight());
    int maxTop = std::max(0, RowCount() - visible);
    vbar_->SetParams(std::min(topRow_, maxTop), 0, maxTop);
    vbar_->LargeChange = visible;
    vbar_->SetEnabled(maxTop > 0);
  }
  if (hbar_) {
    int widest = 0;
    for (int i = 0; i < lines_->Count(); ++i) widest = std::max(widest, MeasureText(Font(), lines_->Strings(i)));
    // The horizontal range comes from the widest logical line measured whole, plus 2 pixels.
    int maxLeft = std::max(0, widest - TextArea().Width() + 2);
    hbar_->SetParams(std::min(leftPixel_, maxLeft), 0, maxLeft);
  }
}

void TMemo::SetTopRow(int v) {
  // The top row may go past the bar's maximum, up to the last row; the bar is moved only when v is
  // within its range.
  v = std::clamp(v, 0, std::max(0, RowCount() - 1));
  if (v == topRow_) return;
  topRow_ = v;
  if (vbar_ && vbar_->Position() != v && v <= vbar_->Max()) vbar_->SetPosition(v);
  Invalidate();
}

// Each earlier line counts its length plus 2 for the CRLF in text_. For lines "ab" and "cde",
// Offset(1, 1) = 2 + 2 + 1 = 5.
int TMemo::Offset(int line, int col) const {
  int off = 0;
  for (int i = 0; i < line && i < lines_->Count(); ++i) off += static_cast<int>(lines_->Strings(i).size()) + 2;
  return off + col;
}

void TMemo::FromOffset(int off, int& line, int& col) const {
  line = 0;
  int n = lines_->Count();
  while (line < n) {
    int len = static_cast<int>(lines_->Strings(line).size());
    if (off <= len || line == n - 1) {
      col = std::clamp(off, 0, len);
      return;
    }
    off -= len + 2;
    ++line;
  }
  col = 0;
}

int TMemo::SelStart() const { return std::min(Offset(caretLine_, caretCol_), Offset(anchorLine_, anchorCol_)); }
int TMemo::SelLength() const { return std::abs(Offset(caretLine_, caretCol_) - Offset(anchorLine_, anchorCol_)); }

void TMemo::SetSelStart(int v) {
  FromOffset(v, caretLine_, caretCol_);
  anchorLine_ = caretLine_;
  anchorCol_ = caretCol_;
  ScrollToCaret();
  Invalidate();
}

void TMemo::SetSelLength(int v) {
  int s = SelStart();
  FromOffset(s, anchorLine_, anchorCol_);
  FromOffset(s + std::max(0, v), caretLine_, caretCol_);
  Invalidate();
}

std::string TMemo::SelText() const {
  // The start is clamped to text_'s size before the substring is taken.
  return text_.substr(static_cast<size_t>(std::min<int>(SelStart(), static_cast<int>(text_.size()))),
                      static_cast<size_t>(SelLength()));
}

void TMemo::SelectAll() {
  anchorLine_ = anchorCol_ = 0;
  caretLine_ = std::max(0, lines_->Count() - 1);
  caretCol_ = lines_->Count() ? static_cast<int>(lines_->Strings(caretLine_).size()) : 0;
  Invalidate();
}

void TMemo::SetCaretPos(TPoint p) { Move(p.y, p.x, false); }

// Out-of-range columns clamp to the line's length, so callers pass 1 << 30 to mean the end of the
// line.
void TMemo::Move(int line, int col, bool extend) {
  int n = lines_->Count();
  line = std::clamp(line, 0, std::max(0, n - 1));
  int len = n ? static_cast<int>(lines_->Strings(line).size()) : 0;
  caretLine_ = line;
  caretCol_ = std::clamp(col, 0, len);
  if (!extend) {
    anchorLine_ = caretLine_;
    anchorCol_ = caretCol_;
  }
  ScrollToCaret();
  Invalidate();
}

void TMemo::ScrollToCaret() {
  Layout();
  int row = 0;
  // Picks the last wrapped row of the caret's line that starts at or before the caret column.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].line == caretLine_ && rows_[i].start <= caretCol_) row = static_cast<int>(i);
  int visible = std::max(1, TextArea().Height() / LineHeight());
  if (row < topRow_) SetTopRow(row);
  if (row >= topRow_ + visible) SetTopRow(row - visible + 1);
}

void TMemo::DeleteSelection() {
  if (SelLength() == 0) return;
  int s = SelStart(), len = SelLength();
  std::string t = text_;
  t.erase(static_cast<size_t>(s), static_cast<size_t>(len));
  changing_ = true;
  lines_->SetText(t);
  // An empty line is added when t ends in CRLF, so the text after the final break stays a line the
  // caret can reach.
  if (!t.empty() && t.size() >= 2 && t.substr(t.size() - 2) == "\r\n") lines_->Add("");
  changing_ = false;
  FromOffset(s, caretLine_, caretCol_);
  anchorLine_ = caretLine_;
  anchorCol_ = caretCol_;
  LinesChanged();
}

void TMemo::InsertText(const std::string& s) {
  if (ReadOnly) return;
  DeleteSelection();
  // The length limit counts each line break as two characters, and an insert that would pass it is
  // dropped whole.
  if (MaxLength > 0 && static_cast<int>(text_.size() + s.size()) > MaxLength) return;
  int off = Offset(caretLine_, caretCol_);
  std::string t = text_;
  t.insert(static_cast<size_t>(off), s);
  changing_ = true;
  lines_->SetText(t);
  if (t.size() >= 2 && t.substr(t.size() - 2) == "\r\n") lines_->Add("");
  // The list always keeps at least one line for the caret.
  if (lines_->Count() == 0) lines_->Add("");
  changing_ = false;
  FromOffset(off + static_cast<int>(s.size()), caretLine_, caretCol_);
  anchorLine_ = caretLine_;
  anchorCol_ = caretCol_;
  LinesChanged();
  ScrollToCaret();
}

void TMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  bool ext = Shift & ssShift;
  int len = lines_->Count() ? static_cast<int>(lines_->Strings(caretLine_).size()) : 0;
  if ((Shift & ssCtrl) && Key == 'A') {
    SelectAll();
    return;
  }
  if ((Shift & ssCtrl) && Key == 'C') {
    if (SelLength()) Clipboard()->SetAsText(SelText());
    return;
  }
  if ((Shift & ssCtrl) && Key == 'V') {
    // Clipboard text is inserted unchanged, so its CRLF pairs become line breaks.
    InsertText(Clipboard()->AsText());
    return;
  }
  switch (Key) {
    case VK_LEFT:
      if (caretCol_ > 0) Move(caretLine_, caretCol_ - 1, ext);
      else if (caretLine_ > 0) Move(caretLine_ - 1, 1 << 30, ext);
      break;
    case VK_RIGHT:
      if (caretCol_ < len) Move(caretLine_, caretCol_ + 1, ext);
      else if (caretLine_ + 1 < lines_->Count()) Move(caretLine_ + 1, 0, ext);
      break;
    // The column is kept and clamped to the target line. On the first or last line, Move's clamp
    // keeps the caret on the same line.
    case VK_UP: Move(caretLine_ - 1, caretCol_, ext); break;
    case VK_DOWN: Move(caretLine_ + 1, caretCol_, ext); break;
    case VK_HOME: Move(caretLine_, 0, ext); break;
    case VK_END: Move(caretLine_, len, ext); break;
    // Page keys scroll the view by one screen of rows without moving the caret.
    case VK_PRIOR: SetTopRow(topRow_ - std::max(1, TextArea().Height() / LineHeight())); break;
    case VK_NEXT: SetTopRow(topRow_ + std::max(1, TextArea().Height() / LineHeight())); break;
    case VK_RETURN:
      if (WantReturns && !ReadOnly) InsertText("\r\n");
      break;
    case VK_BACK:
      if (ReadOnly) break;
      // An empty selection is first widened by one character, or across the line break, so that
      // deletion always goes through DeleteSelection. Crossing a break removes both of its
      // characters and joins the lines.
      if (SelLength() == 0) {
        if (caretCol_ > 0) Move(caretLine_, caretCol_ - 1, true);
        else if (caretLine_ > 0) Move(caretLine_ - 1, 1 << 30, true);
      }
      DeleteSelection();
      break;
    case VK_DELETE:
      if (ReadOnly) break;
      if (SelLength() == 0) {
        if (caretCol_ < len) Move(caretLine_, caretCol_ + 1, true);
        else if (caretLine_ + 1 < lines_->Count()) Move(caretLine_ + 1, 0, true);
      }
      DeleteSelection();
      break;
    default:
      break;
  }
}

void TMemo::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  // Tab is handled before IsTypedChar, which would reject it as a control character. Enter is
  // handled in KeyDown.
  if (Key == '\t' && WantTabs) {
    InsertText("\t");
    return;
  }
  if (!IsTypedChar(Key)) return;
  if (lines_->Count() == 0) {
    changing_ = true;
    lines_->Add("");
    changing_ = false;
  }
  InsertText(std::string(1, Key));
}

void TMemo::HitTest(int X, int Y, int& line, int& col) {
  Layout();
  TRect a = TextArea();
  // A click above the text area maps to topRow_. For clicks beyond the rows, the row is clamped to
  // the last one.
  int row = topRow_ + std::max(0, (Y - a.top)) / LineHeight();
  row = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
  const Row& r = rows_[static_cast<size_t>(row)];
  line = r.line;
  col = r.start;
  if (line >= lines_->Count()) {
    col = 0;
    return;
  }
  const std::string& s = lines_->Strings(line);
  // x is measured from the row's text start, scroll included. A click goes to the nearer edge of
  // each character: with prefix widths 12 and 20, it lands before that character when x < 16.
  int x = X - a.left + leftPixel_;
  for (int i = 1; i <= r.length; ++i) {
    int w = MeasureText(Font(), s.substr(static_cast<size_t>(r.start), static_cast<size_t>(i)));
    int pw = MeasureText(Font(), s.substr(static_cast<size_t>(r.start), static_cast<size_t>(i - 1)));
    if (x < (w + pw) / 2) return;
    col = r.start + i;
  }
}

void TMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    if (!Focused() && CanFocus()) SetFocus();
    int line, col;
    HitTest(X, Y, line, col);
    Move(line, col, Shift & ssShift);
    mouseSelecting_ = true;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TMemo::MouseMove(TShiftState Shift, int X, int Y) {
  if (mouseSelecting_ && (Shift & ssLeft)) {
    int line, col;
    HitTest(X, Y, line, col);
    Move(line, col, true);
  } else {
    mouseSelecting_ = false;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TMemo::Paint() {
  Layout();
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  bool enabled = EnabledInTree();
  DrawSunkenField(*c, r, true, enabled ? Color() : clBtnFace);
  TRect a = TextArea();
  ScopedSaveDC saved(c->Handle());
  IntersectClipRect(c->Handle(), a.left, a.top, a.right, a.bottom);
  c->Font().Assign(Font());
  if (!enabled) c->Font().SetColor(clGrayText);
  int lh = LineHeight();
  int selA = SelStart(), selB = SelStart() + SelLength();
  bool focused = Focused();
  // Rows are drawn from topRow_ until one starts at or past the area's bottom.
  for (int i = topRow_, y = a.top; i < static_cast<int>(rows_.size()) && y < a.bottom; ++i, y += lh) {
    const Row& row = rows_[static_cast<size_t>(i)];
    if (row.line >= lines_->Count()) continue;
    std::string piece = lines_->Strings(row.line).substr(static_cast<size_t>(row.start), static_cast<size_t>(row.length));
    int x = a.left - leftPixel_;
    c->Brush().SetStyle(bsClear);
    c->TextOut(x, y, piece);
    int base = Offset(row.line, row.start);
    // The selection's flat offsets are cut down to this row's slice, so a selection spanning rows
    // highlights only its share of each.
    int s = std::clamp(selA - base, 0, row.length), e = std::clamp(selB - base, 0, row.length);
    if (focused && e > s) {
      int sx = MeasureText(Font(), piece.substr(0, static_cast<size_t>(s)));
      std::string sel = piece.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
      c->Brush().SetColor(clHighlight);
      c->Brush().SetStyle(bsSolid);
      c->FillRect(Rect(x + sx, y, x + sx + MeasureText(Font(), sel), y + lh));
      c->Brush().SetStyle(bsClear);
      TColor saved = c->Font().Color();
      c->Font().SetColor(clHighlightText);
      c->TextOut(x + sx, y, sel);
      c->Font().SetColor(saved);
    }
    if (focused && row.line == caretLine_ && caretCol_ >= row.start && caretCol_ <= row.start + row.length) {
      bool last = i + 1 >= static_cast<int>(rows_.size()) || rows_[static_cast<size_t>(i + 1)].line != row.line;
      // A caret at a wrap boundary belongs to the next row, unless this is the line's last piece.
      // For rows "ab " and "cd", column 3 is drawn only at the start of "cd".
      if (caretCol_ < row.start + row.length || last) {
        int cx = x + MeasureText(Font(), piece.substr(0, static_cast<size_t>(caretCol_ - row.start)));
        c->Pen().SetColor(clWindowText);
        c->MoveTo(cx, y);
        c->LineTo(cx, y + lh);
      }
    }
  }
}

}  // namespace plat
