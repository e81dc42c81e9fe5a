#pragma once
// The panel the document is painted on. Each paint goes through an
// off-screen bitmap the size of the area to repaint, filled first with the
// page background (a colour, or a picture tiled so that it moves with the
// text), then with the document, and copied to the screen in one step.
#include <cstdint>
#include <functional>

#include "platform/gfx/Types.h"
#include "platform/ui/Panel.h"

namespace plat {
class TCanvas;
}

namespace hv {

class THtmlView;

// Where the first whole tile of a background picture of TileWidth ×
// TileHeight lands in Clip, for a document scrolled by (HPos, VPos): the
// tile grid stays fixed to the document. False for a picture without
// pixels, which is then no background at all.
bool FirstTileOrigin(int32_t TileWidth, int32_t TileHeight, int32_t HPos, int32_t VPos, const plat::TRect& Clip,
                     int32_t& X0, int32_t& Y0);

class TPaintPanel : public plat::TCustomPanel {
 public:
  TPaintPanel(plat::TComponent* AOwner, THtmlView* Viewer);

  // Called after the background is painted, with the panel as sender.
  plat::TNotifyEvent DrawCallback;
  // The canvas on the off-screen bitmap; exists only while the panel paints.
  plat::TCanvas* PaintCanvas() const { return paintCanvas_; }
  // The next erase paints the background (set before a new layout, so the
  // panel does not show stale text while it waits for its paint).
  bool EraseOnce = false;

  // Fills the canvas's clip with the background colour or tiles.
  void PaintPanelBackground(plat::TCanvas& Canvas, bool Erasing);
  void WndProc(plat::TMessage& Message) override;

 protected:
  void Paint() override;

 private:
  // Tiles the background picture over Clip; false when there is none to tile.
  bool TileBackground(plat::TCanvas& Canvas, const plat::TRect& Clip, bool Erasing);

  THtmlView* viewer_;
  plat::TCanvas* paintCanvas_ = nullptr;
};

}  // namespace hv
