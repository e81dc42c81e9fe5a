/*
 * Declares TCustomPanel, a control framed by an outer bevel, a border and an inner bevel, with a
 * caption. It also declares TBevel, a graphic control that draws a frame or an edge line. A panel
 * starts with a raised one-pixel outer bevel, no inner bevel, no border and a centred caption. A
 * bevel starts as a lowered box.
 */
#pragma once
// Panels and bevels in the classic look.
#include "platform/ui/WinControl.h"

namespace plat {

// Any value other than bvNone makes the bevel take bevelWidth_ pixels of inset.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using TBorderStyle = TFormBorderStyle;  // bsNone or bsSingle

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut v);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut v);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int v);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);

 protected:
  void Paint() override;
  void AdjustClientRect(TRect& Rect) override;

  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  // SetBevelWidth keeps this at 1 or more.
  int bevelWidth_ = 1;
  // SetBorderWidth keeps this at 0 or more.
  int borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  TAlignment alignment_ = taCenter;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// Chooses which parts of the bevel rectangle TBevel::Paint draws.
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape v);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle v);

 protected:
  void Paint() override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

}  // namespace plat
