#pragma once
// The root of the class-library object family: TObject, TPersistent with Assign,
// and the notify-event type every component and graphics object uses.
#include <functional>
#include <stdexcept>
#include <string>

namespace plat {

class TObject {
 public:
  virtual ~TObject() = default;
};

class TPersistent : public TObject {
 public:
  // Copies Source into this object; the default refuses with EConvertError-like text.
  virtual void Assign(const TPersistent* Source);
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Errors of the drawing layer. They derive from std::runtime_error so that one
// handler for std::exception reports every error of the platform with its message.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EInvalidGraphicOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EOutOfResources : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace plat
