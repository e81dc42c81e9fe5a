#pragma once
// The document root: the outermost cell (the whole page) and everything that
// belongs to the page as a whole: its defaults, scroll offset and selection,
// forms and form controls, image maps, animated pictures, background,
// pending images and the handlers of the viewer. It reaches the viewer only
// through its host.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "htmlview/document/Cell.h"
#include "htmlview/document/DocumentHost.h"
#include "htmlview/images/ImageUse.h"
#include "htmlview/images/Transparency.h"
#include "htmlview/util/FreeList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Timer.h"

namespace hv {

class TFormControlObj;
class TGIFImage;
class TMapItem;
class TTableLayoutRound;

// The decoded picture memory one page may hold.
inline constexpr int64_t kDocumentPictureBudget = int64_t(128) << 20;

// Longest font face name the document keeps.
inline constexpr size_t kMaxFontNameLength = 33;

class TSectionList : public TCell {
 public:
  // Host may be null: the document then shows no errors and has no panel.
  explicit TSectionList(TDocumentHost* AHost);
  ~TSectionList() override;

  TDocumentHost* Host() const { return host_; }
  plat::TObject* Viewer() const;
  plat::TWinControl* PaintPanel() const;

  void SetDefaults(const std::string& AFontName, const std::string& APreFontName, int32_t AFontSize,
                   plat::TColor AFontColor, plat::TColor ALinkColor, plat::TColor Background);
  void SetBackgroundColor(plat::TColor Color);
  // Back to the empty document; defaults, scroll position, handlers and the
  // timer stay.
  void ClearContents();
  void SetScrollTop(int32_t Value);
  int32_t Layout(plat::TCanvas& Canvas, int32_t Y, int32_t Width, int32_t& MaxWidth,
                 int32_t& CharIndex) override;
  int32_t Draw(plat::TCanvas& Canvas, const plat::TRect& ClipRect, int32_t DrawWidth, int32_t X,
               int32_t Y) override;
  // Form controls that the last drawing did not place go out of sight; while
  // one of them has the keyboard focus they stay focusable off to the left.
  void HideUnplacedControls();
  // Every unplaced control goes aside but focusable, so Tab reaches them all.
  void PutUnplacedControlsAside();
  // The drawing placed the control.
  void NoteControlPlaced(TFormControlObj& Control);
  // Whether the keyboard focus is on one of the document's controls.
  bool FocusInDocument() const;
  // Document Y of the top of section N (the last one for N past the end).
  int32_t GetSectionTop(int N) const;
  // A form control received the focus: tells the host.
  void ControlFocused(TFormControlObj* Control);
  // Shows a layout error through the host.
  void ReportLayoutError(const std::string& Message);

  // A picture of the page: from the image cache, else from the image
  // request handler or the file. Transparency carries in the kind asked for
  // and out the kind found; Mask may come with a bitmap. FromCache: shared
  // with other users. Pending: the application delivers it later. The
  // use returned holds the cache use taken for the caller, if any, until it
  // goes. Its picture is null when there is none, when it would take the
  // page past its picture budget, or for one without pixels.
  TImageUse FetchImage(const std::string& Name, TTransparency& Transparency, plat::TBitmap*& Mask,
                       bool& FromCache, bool& Pending);
  // The decoded picture memory the page holds is kept within
  // kDocumentPictureBudget: a picture beyond it is not shown (the page shows
  // the error picture instead). Charging fails, and charges nothing, when
  // the bytes do not fit.
  bool ChargePictureBytes(int64_t Bytes);
  int64_t PictureBudgetLeft() const { return kDocumentPictureBudget - PictureBytesHeld; }
  // The page background picture, fetched at most once per name.
  plat::TBitmap* FetchBackgroundImage();
  void SetBackgroundImageName(const std::string& Name);
  // Steps the animated pictures drawn since the last drawing began.
  void AnimationTick();

  bool ShowImages = true;
  int32_t ScrollTop = 0;
  bool ScrollMoved = false;
  int32_t SelStart = 0, SelEnd = 0;
  std::string FontName = "Times New Roman";
  std::string PreFontName = "Courier New";
  plat::TColor FontColor = plat::clBlack | plat::clPaletteRelative;
  plat::TColor LinkColor = plat::clBlue | plat::clPaletteRelative;
  uint8_t CharSet = 1;
  TGetImageEvent OnImageRequest;
  TObjectClickEvent OnObjectClick;
  TScriptEvent OnScript;
  TFormSubmitEvent SubmitHandler;
  plat::TColor BackgroundColor = plat::clWindow;
  // The tile the page is painted with: the background picture, or, for one
  // with transparent parts, BackgroundTile.
  plat::TBitmap* BackgroundBitmap = nullptr;
  plat::TBitmap* BackgroundPicture = nullptr;  // as fetched; belongs to the image cache
  plat::TBitmap* BackgroundMask = nullptr;     // its mask (white = transparent), the cache's too
  // A transparent background picture drawn through its mask over the
  // background colour, made again when that colour changes.
  std::unique_ptr<plat::TBitmap> BackgroundTile;
  std::string BackgroundName;
  bool BackgroundFetched = false;
  TFreeList Forms;                               // owns the forms and, through them, their controls
  std::vector<TGIFImage*> AnimatedGifs;          // not owned
  std::vector<TFormControlObj*> AllFormControls;  // not owned, in creation order
  TFreeList Maps;                                // owns the image maps
  std::string* CopyStream = nullptr;             // where a copy of the selection goes; not owned
  std::unique_ptr<plat::TTimer> AnimationTimer;
  plat::TStringList PendingImages;  // names, each with the object waiting for it (not owned)
  TImageUse BackgroundUse;          // the background picture's hold on the cache
  TFreeList UncachedImages;         // pictures the cache could not take, kept until the contents go
  TTableLayoutRound* TableRound = nullptr;  // the table layout under way, which nested tables join; not owned

 private:
  // Put away every control on the panel that the drawing did not place.
  void PutAwayUnplaced(bool KeepFocusable);
  // BackgroundBitmap from the fetched picture, its mask and the colour.
  void ComposeBackground();
  // No background picture any more (the cache use stays with the caller).
  void DropBackgroundPicture();
  // FetchImage's steps, in the order it takes them. The cached picture of
  // Key: false when Key is not cached; true with Use empty when the picture
  // would take the page past its budget.
  bool TakeCached(const std::string& Key, TTransparency& Transparency, plat::TBitmap*& Mask, TImageUse& Use);
  // A picture not cached yet, from the request handler or the file, within
  // what is left of the budget.
  std::unique_ptr<plat::TPersistent> LoadNew(const std::string& Name, TTransparency& Transparency,
                                             std::unique_ptr<plat::TBitmap>& Mask, bool& Pending);
  // A new picture into the cache (or kept by the document when the cache
  // cannot take it), with the caller's use of it.
  TImageUse CacheNew(std::string Key, std::unique_ptr<plat::TPersistent> Image,
                     std::unique_ptr<plat::TBitmap> ImageMask, TTransparency& Transparency, plat::TBitmap*& Mask,
                     bool& FromCache);
  // Charges a picture the page shows, once however often it shows.
  bool ChargePicture(plat::TPersistent* Picture, plat::TBitmap* Mask);
  int64_t PictureBytesHeld = 0;
  std::unordered_set<const plat::TPersistent*> ChargedPictures;  // not owned

  TDocumentHost* host_;
  // Controls on the panel at a place some drawing gave them (not owned), so
  // scrolling and hiding touch those alone. While allAside_ is set, every
  // other control is on the panel too, off to the left.
  std::vector<TFormControlObj*> shownControls_;
  bool allAside_ = false;
};

}  // namespace hv
