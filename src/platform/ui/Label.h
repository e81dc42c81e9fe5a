#pragma once
// TLabel: text drawn on its parent; "&" marks an accelerator that focuses FocusControl.
#include "platform/ui/WinControl.h"

namespace plat {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool ShowAccelChar() const { return showAccel_; }
  void SetShowAccelChar(bool v);
  TWinControl* FocusControl() const { return focusControl_.get(); }
  void SetFocusControl(TWinControl* v) { focusControl_ = v; }
  void WndProc(TMessage& Message) override;
  // Fits the size to the text (AutoSize).
  void AdjustBounds();

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  unsigned DrawFlags() const;
  // What the label draws and measures: its caption, unless a kind of label
  // shows it otherwise.
  virtual const std::string& ShownText() const { return text_; }

 private:
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
  bool showAccel_ = true;
  TWeakRef<TWinControl> focusControl_;
};

}  // namespace plat
