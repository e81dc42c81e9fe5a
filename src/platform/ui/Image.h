#pragma once
// Pictures on forms: TPicture (holds a bitmap), TImage (shows one, stretched or
// not, transparent or not) and TPaintBox (a surface for OnPaint).
#include <memory>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/WinControl.h"

namespace plat {

class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  // The bitmap, made empty on first use.
  TBitmap* Bitmap();
  void SetBitmap(const TBitmap* b);
  TGraphic* Graphic() const { return bitmap_.get(); }
  int Width() const { return bitmap_ ? bitmap_->Width() : 0; }
  int Height() const { return bitmap_ ? bitmap_->Height() : 0; }
  void LoadFromFile(const std::string& path);
  void Assign(const TPersistent* Source) override;
  TNotifyEvent OnChange;

 private:
  void Hook();
  std::unique_ptr<TBitmap> bitmap_;
};

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  TPicture* Picture() { return &picture_; }
  void SetPicture(const TPicture* p) { picture_.Assign(p); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);

 protected:
  void Paint() override;

 private:
  void PictureChanged();
  TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool transparent_ = false;
  bool autoSize_ = false;
};

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

}  // namespace plat
