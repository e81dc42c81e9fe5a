#pragma once
// The small types of the HTML view: what kind of document is on show, a
// place in a document that survives a new layout, the frame styles and the
// event signatures of the view.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/Object.h"
#include "platform/ui/UiTypes.h"

namespace hv {

class TImageObj;

// What the view shows: an HTML file, or a picture file shown through a
// generated image tag.
enum class TDocumentKind : uint8_t { Html = 0, Image = 2 };

// A place in a laid-out document: the section index in the high 32 bits and
// the offset of the scroll position inside that section in the low 32 bits.
// 0 is the top. Neither part wraps: a document of more than 65536 sections
// and a section taller than 65536 pixels keep their place.
using PositionMark = int64_t;
inline constexpr int kMarkShift = 32;
inline constexpr int64_t kMarkOffsetMask = 0xFFFFFFFF;

inline PositionMark MakePositionMark(int SectionIndex, int32_t OffsetInSection) {
  if (SectionIndex < 0) return 0;
  const int64_t offset = OffsetInSection < 0 ? 0 : OffsetInSection;
  return (static_cast<int64_t>(SectionIndex) << kMarkShift) | offset;
}
inline int64_t MarkSection(PositionMark Mark) { return Mark >> kMarkShift; }
inline int32_t MarkOffset(PositionMark Mark) {
  const int64_t offset = Mark & kMarkOffsetMask;
  return offset > INT32_MAX ? INT32_MAX : static_cast<int32_t>(offset);
}

// How the one-pixel frame round the view is drawn.
enum THTMLBorderStyle { htFocused, htNone, htSingle };

// One history entry's place.
class PositionObj : public plat::TObject {
 public:
  PositionMark PlaceMark = 0;
  TDocumentKind PlaceKind = TDocumentKind::Html;
};

// What a right click on the view found under the mouse.
class TRightClickParameters : public plat::TObject {
 public:
  std::string LinkUrl;
  std::string LinkTarget;
  TImageObj* ImageObject = nullptr;
  int32_t ImageX = 0;
  int32_t ImageY = 0;
};

using THotSpotEvent = std::function<void(plat::TObject* Sender, const std::string& SRC)>;
using THotSpotClickEvent = std::function<void(plat::TObject* Sender, const std::string& SRC, bool& Handled)>;
using TProcessingEvent = std::function<void(plat::TObject* Sender, bool ProcessingOn)>;
using TMetaRefreshType = std::function<void(plat::TObject* Sender, int32_t Delay, const std::string& URL)>;
using TImageClickEvent = std::function<void(plat::TObject* Sender, plat::TObject* Obj, plat::TMouseButton Button,
                                            plat::TShiftState Shift, int32_t X, int32_t Y)>;
using TImageOverEvent =
    std::function<void(plat::TObject* Sender, plat::TObject* Obj, plat::TShiftState Shift, int32_t X, int32_t Y)>;
using TRightClickEvent = std::function<void(plat::TObject* Sender, TRightClickParameters& Parameters)>;

}  // namespace hv
