// Sends the library's events to the caller's callback, one record at a time.
// Once the callback has answered -1 nothing more is sent.
#pragma once

#include <cstdint>
#include <string_view>

#include "unzproto/UnzCallbackDecl.h"

namespace unz {

class Reporter {
 public:
  Reporter(inst::UnzCallbackProc proc, void* owner) : proc_(proc), owner_(owner) {}

  // Each returns false when the caller has asked to stop (now or before).
  bool NewFile(std::string_view name, std::uint64_t size);
  bool Step();
  bool BatchEnd();
  bool Message(inst::UnzEventKind kind, inst::UnzErrorNumber error, std::string_view text);

  bool Stopped() const { return stopped_; }

 private:
  bool Send(inst::UnzEventKind kind, std::int32_t error, std::uint64_t size, std::string_view text);

  inst::UnzCallbackProc proc_;
  void* owner_;
  bool stopped_ = false;
};

}  // namespace unz
