#pragma once
// What the indent manager needs of an inline image to place it as a float.
// The document's image object derives from this.
#include <cstdint>

#include "htmlview/document/DocNumbers.h"
#include "platform/gfx/Object.h"

namespace hv {

// How an image stands in its line: on the line (top, middle, bottom) or
// floating at one side of the flow.
enum TImageAlign : uint8_t { iaTop = 0, iaMiddle = 1, iaBottom = 2, iaFloatLeft = 3, iaFloatRight = 4 };

class TFloatingImage : public plat::TObject {
 public:
  bool Floats() const { return Alignment == iaFloatLeft || Alignment == iaFloatRight; }
  // The width a float takes from the flow: its box and the space kept free
  // on the text's side.
  int32_t FloatWidth() const { return AddY(ClampPixels(BoxWidth), ClampPixels(SideSpace)); }

  int32_t BoxWidth = 0, BoxHeight = 0;  // space taken, frame included
  int32_t SideSpace = 5;                // kept free on the text's side
  TImageAlign Alignment = iaBottom;
  int32_t FloatLeft = 0;                // X of a float relative to the flow's left side
  int32_t FloatTop = 0;                 // document Y where layout placed it
};

}  // namespace hv
