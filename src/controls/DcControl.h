#pragma once
// The drawn control with a bevel around a background; it reports the mouse entering and
// leaving it (OnMouseEnter, OnMouseLeave of the control).
#include <memory>

#include "controls/Backgnd.h"
#include "controls/DcBevel.h"
#include "controls/DcClasses.h"

namespace ctl {

class TDcControl : public TDcGraphicControl {
 public:
  explicit TDcControl(plat::TComponent* AOwner);
  ~TDcControl() override;

  TBackgndObj* Background() const { return background_.get(); }
  void SetBackground(const TBackgndObj* v);
  TDcBevel* Bevel() const { return bevel_.get(); }
  void SetBevel(const TDcBevel* v);

  // Where content may draw: what the frame left free at the last render.
  const plat::TRect& ContentRect() const { return contentRect_; }
  bool HotFlag() const { return hotFlag_; }
  bool MouseIn() const { return mouseIn_; }

  void RenderBuffer() override;

  virtual void DoMouseEnter();
  virtual void DoMouseLeave();

 protected:
  void MouseEnter() override;
  void MouseLeave() override;

  std::unique_ptr<TBackgndObj> background_;
  std::unique_ptr<TDcBevel> bevel_;
  bool hotFlag_ = false;
  plat::TRect contentRect_{};
  bool mouseIn_ = false;

 private:
  void BackgroundChanged(plat::TObject* Sender);
  void BevelChanged(plat::TObject* Sender);
};

}  // namespace ctl
