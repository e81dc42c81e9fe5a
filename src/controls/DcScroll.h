#pragma once
// A scroll bar drawn from pictures so it matches the installer's artwork. Only one bar can
// be held at a time, so all bars share a single auto-repeat timer.
#include <cstdint>
#include <memory>

#include "controls/DcControl.h"

namespace plat {
class TTimer;
}

namespace ctl {

enum TDcScrollOrientation : uint8_t { soHorizontal, soVertical };
enum TScrollPress : uint8_t {
  spNone = 0,
  spStepToMax = 1,  // down or right button
  spStepToMin = 2,  // up or left button
  spPageToMin = 3,  // track before the thumb
  spPageToMax = 4,  // track after the thumb
  spThumb = 5,
};

class TDcScroll : public TDcControl {
 public:
  explicit TDcScroll(plat::TComponent* AOwner);
  ~TDcScroll() override;

  plat::TBitmap* Pic_Up() const { return picUp_.get(); }
  plat::TBitmap* Pic_Down() const { return picDown_.get(); }
  plat::TBitmap* Pic_Left() const { return picLeft_.get(); }
  plat::TBitmap* Pic_Right() const { return picRight_.get(); }
  plat::TBitmap* Pic_Thumb() const { return picThumb_.get(); }
  void SetPic_Up(const plat::TBitmap* v);
  void SetPic_Down(const plat::TBitmap* v);
  void SetPic_Left(const plat::TBitmap* v);
  void SetPic_Right(const plat::TBitmap* v);
  void SetPic_Thumb(const plat::TBitmap* v);

  int Max() const { return max_; }
  void SetMax(int v);
  int Min() const { return min_; }
  void SetMin(int v);
  int Position() const { return position_; }
  // Snaps, clamps and redraws when the value differs; raises OnChange on every write.
  void SetPosition(int v) { SetPositionWide(v); }
  int LargeChange = 1;
  int SmallChange = 1;
  uint8_t NumGlyph() const { return numGlyph_; }
  void SetNumGlyph(uint8_t v);
  bool TransparentThumb() const { return transparentThumb_; }
  void SetTransparentThumb(bool v);
  TDcScrollOrientation Orientation() const { return orientation_; }
  void SetOrientation(TDcScrollOrientation v);

  bool Dragging() const { return dragging_; }
  plat::TPoint DragOffset() const { return dragOffset_; }
  TScrollPress PressState() const { return pressState_; }

  plat::TNotifyEvent OnChange;

  // Steps are added in 64 bits: near the ends of the int range they clamp, not wrap.
  void StepToMin() { SetPositionWide(int64_t(position_) - SmallChange); }
  void StepToMax() { SetPositionWide(int64_t(position_) + SmallChange); }
  void PageToMin() { SetPositionWide(int64_t(position_) - LargeChange); }
  void PageToMax() { SetPositionWide(int64_t(position_) + LargeChange); }

  // Geometry inside ContentRect.
  virtual plat::TRect UpButtonRect();
  virtual plat::TRect DownButtonRect();
  virtual plat::TRect ThumbRect();
  virtual plat::TPoint PositionToPoint(int V);
  virtual int PointToPosition(plat::TPoint P);

  void RenderBuffer() override;

  // The handler of the shared repeat timer while it is bound to this bar.
  void RepeatTick(plat::TObject* Sender);

  // The repeat timer (100 ms, no owner) this bar shares with every living bar, and the
  // bar it is bound to, or nullptr.
  plat::TTimer* RepeatTimer() const;
  TDcScroll* RepeatTimerBar() const;
  // The left (Index 0, normal) or right (Index 1, pressed) half of the picture, in the
  // glyph the bars share; valid until the next call.
  plat::TBitmap* GetGlyph(plat::TBitmap* Picture, int Index) const;

 protected:
  void MouseDown(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;
  void MouseMove(plat::TShiftState Shift, int X, int Y) override;
  void MouseUp(plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y) override;

 private:
  struct SharedObjects;
  // The objects of the living bars, made anew when no bar lives.
  static std::shared_ptr<SharedObjects> ShareObjects();
  // The writer behind SetPosition and the steps, for values beyond the int range.
  void SetPositionWide(int64_t v);
  // NumGlyph as the geometry divides by it: 0 counts as 1.
  int Glyphs() const { return numGlyph_ == 0 ? 1 : numGlyph_; }
  int ThumbWidth() const;
  int Track();
  plat::TBitmap* GlyphImage(plat::TBitmap* picture, bool pressed);
  void DrawButton(plat::TCanvas& canvas, plat::TBitmap* picture, const plat::TRect& r,
                  bool pressed);
  void AssignPicture(plat::TBitmap& own, const plat::TBitmap* v);

  std::unique_ptr<plat::TBitmap> picUp_, picDown_, picLeft_, picRight_, picThumb_;
  int max_ = 100;
  int min_ = 0;
  int position_ = 0;
  TDcScrollOrientation orientation_ = soHorizontal;
  bool dragging_ = false;
  plat::TPoint dragOffset_{};
  uint8_t numGlyph_ = 1;
  TScrollPress pressState_ = spNone;
  bool transparentThumb_ = false;
  // Held by every living bar; freed with the last of them.
  std::shared_ptr<SharedObjects> shared_;
};

// Missing and blank pictures are treated alike: the bar falls back to drawn parts.
bool IsEmptyPicture(const plat::TBitmap* Bitmap);

}  // namespace ctl
