#pragma once
// TScrollBar: the standard bar. User actions become the notification codes 0 to 8
// (line, page, thumb position and track, top, bottom, end scroll), reflected to the
// bar itself as CN_HSCROLL / CN_VSCROLL; positions are 32-bit and the system part
// of the bar (range, page, position, track position) is reached by SetScrollInfo.
#include <memory>

#include "platform/ui/Timer.h"
#include "platform/ui/WinControl.h"

namespace plat {

constexpr unsigned SIF_RANGE = 1, SIF_PAGE = 2, SIF_POS = 4, SIF_DISABLENOSCROLL = 8,
                   SIF_TRACKPOS = 16, SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  unsigned cbSize = sizeof(SCROLLINFO);
  unsigned fMask = 0;
  int nMin = 0;
  int nMax = 0;
  unsigned nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

class TScrollBar : public TCustomControl {
 public:
  explicit TScrollBar(TComponent* AOwner);
  ~TScrollBar() override;
  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind v);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int v) { SetParams(position_, v, max_); }
  void SetMax(int v) { SetParams(position_, min_, v); }
  void SetPosition(int v) { SetParams(v, min_, max_); }
  // Raises EInvalidOperation when Max < Min; OnChange when the position changed.
  void SetParams(int APosition, int AMin, int AMax);
  int PageSize() const { return pageSize_; }
  void SetPageSize(int v);
  int SmallChange = 1;
  int LargeChange = 1;
  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

  // The system part of the bar.
  void SetScrollInfo(const SCROLLINFO& info, bool redraw);
  SCROLLINFO GetScrollInfo() const;
  // Thickness of a standard bar.
  static constexpr int kThickness = 16;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
  virtual void Change();
  // Scroll notifications come back to the bar itself, which moves Position.
  void DoScroll(int code, int pos);

 private:
  // The track between the arrows, and the thumb inside it, along the bar's length.
  int Length() const;
  int Breadth() const;
  void ThumbSpan(int pos, int& start, int& size) const;
  int PosFromThumb(int thumbStart) const;
  void Notify(int code);
  void RepeatTick();

  TScrollBarKind kind_ = sbHorizontal;
  int min_ = 0, max_ = 100, position_ = 0, pageSize_ = 0;
  // The system scroll information.
  int sysMin_ = 0, sysMax_ = 100, sysPos_ = 0, sysTrack_ = 0;
  unsigned sysPage_ = 0;
  int pressPart_ = 0;  // 0 none, 1 arrow back, 2 page back, 3 thumb, 4 page forward, 5 arrow forward
  int dragOffset_ = 0;
  bool tracking_ = false;
  std::unique_ptr<TTimer> repeat_;
};

}  // namespace plat
