/*
 * Declares two text controls that the toolkit draws itself. TCustomEdit keeps a single string with
 * a caret index, a selection anchor and a horizontal scroll offset. TMemo keeps its text in an
 * owned string list and splits it into cached display rows. Both controls take keys, characters
 * and mouse input through overridden handlers and report edits through OnChange. TEdit adds
 * nothing but a constructor that forwards to TCustomEdit.
 */
#pragma once
// Edit controls: TEdit (one line: caret, selection, keys, clipboard, OnChange,
// MaxLength, PasswordChar) and TMemo (lines, word wrap, scroll bars).
#include <memory>
#include <string>

#include "platform/ui/ScrollBar.h"
#include "platform/ui/Strings.h"
#include "platform/ui/WinControl.h"

namespace plat {

class TCustomEdit : public TCustomControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);
  // Setting the text (also from the program) reports OnChange when it differs.
  void SetText(const std::string& v) override;
  int MaxLength() const { return maxLength_; }
  // A negative length is stored as 0, so maxLength_ is never below zero.
  void SetMaxLength(int v) { maxLength_ = v < 0 ? 0 : v; }
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char v);
  bool ReadOnly = false;
  bool AutoSelect = true;
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v);
  int SelStart() const;
  void SetSelStart(int v);
  int SelLength() const;
  void SetSelLength(int v);
  std::string SelText() const;
  void SetSelText(const std::string& v);
  void SelectAll();
  // Deleting the selection means replacing it with an empty string, so it takes the same path as
  // any other SetSelText call.
  void ClearSelection() { SetSelText(""); }
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  bool Modified = false;
  TNotifyEvent OnChange;

 protected:
  virtual void Change();
  // Asks for arrow keys and typed characters under the Windows dialog codes, so they reach KeyDown
  // and KeyPress instead of moving between controls.
  LRESULT GetDlgCode() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  void DoEnter() override;
  void FocusChanged(bool gained) override;
  // The text as shown (password characters in place of the text).
  std::string Shown() const;
  int CharAt(int x);
  void MoveCaret(int pos, bool extend);
  void ScrollToCaret();
  int TextLeft() const;

  int maxLength_ = 0;
  char passwordChar_ = 0;
  TFormBorderStyle borderStyle_ = bsSingle;
  int caret_ = 0;
  int anchor_ = 0;
  int scroll_ = 0;
  bool mouseSelecting_ = false;
  bool focusByMouse_ = false;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

class TMemo : public TCustomControl {
 public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;
  TStrings* Lines() { return lines_.get(); }
  // Goes through Assign on the owned list, so the pointer that Lines() returns stays the same
  // object after a set.
  void SetLines(const TStrings* v) { lines_->Assign(v); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle v);
  bool ReadOnly = false;
  bool WantReturns = true;
  bool WantTabs = false;
  // Unlike the edit's MaxLength, this is a plain field with no clamping on assignment.
  int MaxLength = 0;
  // The whole text: the lines joined with CR LF (no line break after the last).
  void SetText(const std::string& v) override;
  // Caret as (column, line).
  TPoint CaretPos() const { return Point(caretCol_, caretLine_); }
  void SetCaretPos(TPoint p);
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int v);
  void SetSelLength(int v);
  std::string SelText() const;
  void SelectAll();
  // The first visible display row.
  int TopRow() const { return topRow_; }
  void SetTopRow(int v);
  // Display rows after wrapping (each a line index, its start column and length).
  int RowCount();
  TNotifyEvent OnChange;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  struct Row {
    int line, start, length;
  };
  LRESULT GetDlgCode() override;
  // Hands the memo's own vertical bar to the base class; it is nullptr until a bar is made.
  TScrollBar* OwnVerticalBar() const override { return vbar_; }
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void FontChanged() override;
  void LinesChanged();
  void Layout();
  TRect TextArea() const;
  int LineHeight();
  void HitTest(int X, int Y, int& line, int& col);
  void Move(int line, int col, bool extend);
  void DeleteSelection();
  void InsertText(const std::string& s);
  void ScrollToCaret();
  // Offset and FromOffset convert in both directions between a (line, column) pair and a single
  // integer position.
  int Offset(int line, int col) const;
  void FromOffset(int off, int& line, int& col) const;
  void UpdateBars();

  // The memo owns the list, so the raw pointer from Lines() is valid only while the memo lives.
  std::unique_ptr<TStringList> lines_;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
  TScrollBar* vbar_ = nullptr;
  TScrollBar* hbar_ = nullptr;
  std::vector<Row> rows_;
  bool layoutValid_ = false;
  bool changing_ = false;
  // Caret and anchor are kept as separate line and column ints; CaretPos puts the column first, as
  // x.
  int caretLine_ = 0, caretCol_ = 0, anchorLine_ = 0, anchorCol_ = 0;
  int topRow_ = 0;
  int leftPixel_ = 0;
  int lineHeight_ = 0;
  bool mouseSelecting_ = false;
};

}  // namespace plat
