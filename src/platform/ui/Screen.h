#pragma once
// The screen: its size, the forms, the cursor table and the screen cursor that
// overrides every control's own cursor (the hourglass of long operations).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"
#include "platform/ui/UiTypes.h"

namespace plat {

class TCustomForm;
class TControl;

// A cursor picture: 32-bit ARGB pixels (0xAARRGGBB), rows top first, and its hot spot.
struct TCursorImage {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
  std::vector<uint32_t> pixels;
};
using HCURSOR = const TCursorImage*;

// A cursor from the bytes of a cursor resource or .cur file (the icon-directory
// format with hot spots; 1-, 4-, 8-, 24- and 32-bit images, with their AND masks).
// Returns nullptr for data that is not a cursor.
std::shared_ptr<TCursorImage> CursorFromData(const uint8_t* data, size_t size);
// A cursor resource of the program by name or number ("#1003" or "1003"); nullptr when none.
HCURSOR LoadCursor(const std::string& name);
HCURSOR LoadCursor(int id);

class TScreen {
 public:
  // The screen cursor; crDefault lets each control's own cursor show.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);
  // The table of program cursors by number (positive numbers).
  HCURSOR Cursors(TCursor index) const;
  void SetCursors(TCursor index, HCURSOR cursor);
  int Width() const;
  int Height() const;
  TCustomForm* ActiveForm() const;
  int FormCount() const;
  TCustomForm* Forms(int i) const;
  // The cursor that shows over c now (the screen cursor first).
  TCursor EffectiveCursor(const TControl* c) const;
  // Tells the backend the shape over the control under the mouse.
  void UpdateCursor();

 private:
  TCursor cursor_ = crDefault;
  std::map<TCursor, std::shared_ptr<TCursorImage>> owned_;
  std::map<TCursor, HCURSOR> cursors_;
};

extern TScreen* Screen;

class TMouse {
 public:
  TPoint CursorPos() const;
  // The control under the mouse (last routed mouse message).
  TControl* Capture() const;
};
extern TMouse* Mouse;

class TClipboard {
 public:
  std::string AsText() const;
  void SetAsText(const std::string& v);
};
TClipboard* Clipboard();

}  // namespace plat
