#pragma once
// What the document root needs of the view that shows it. The view
// implements this; tests implement it in a few lines, so the document is
// built and laid out without any view.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/Object.h"

namespace plat {
class TMemoryStream;
class TStringList;
class TWinControl;
}  // namespace plat

namespace hv {

class TFormControlObj;
class TSectionList;

class TDocumentHost {
 public:
  virtual ~TDocumentHost() = default;

  // Passed as Sender with the document's events, so handlers see the view.
  virtual plat::TObject* Viewer() = 0;
  // The windowed control the document is painted on; form controls are its
  // children. May be null while there is none.
  virtual plat::TWinControl* PaintPanel() = 0;
  // A form control of the document received the keyboard focus.
  virtual void ControlFocused(TFormControlObj* Control) = 0;
  // The page background colour changed.
  virtual void BackgroundColorChanged(TSectionList& Document) = 0;
  // An image name of the document as a file path, for fetching without an
  // image request handler.
  virtual std::string ResolvePath(std::string_view Name) = 0;
  // Shows a layout error to the user, with a single OK button.
  virtual void ShowLayoutError(const std::string& Message) = 0;
};

// Handlers of the viewer that the document calls itself.
using TGetImageEvent =
    std::function<void(plat::TObject* Sender, const std::string& SRC, plat::TMemoryStream*& Stream)>;
using TScriptEvent =
    std::function<void(plat::TObject* Sender, const std::string& Language, const std::string& Script)>;
using TObjectClickEvent =
    std::function<void(plat::TObject* Sender, plat::TObject* Obj, const std::string& OnClick)>;
// Results holds the name=value entries in form order; the receiver owns it.
using TFormSubmitEvent = std::function<void(plat::TObject* Sender, const std::string& Action,
                                            const std::string& Target, const std::string& EncType,
                                            const std::string& Method, std::unique_ptr<plat::TStringList> Results)>;

}  // namespace hv
