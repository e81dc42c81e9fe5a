#include "unzlib/Reporter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace unz {

bool Reporter::NewFile(std::string_view name, std::uint64_t size) {
  return Send(inst::UnzEventNewFile, 0, size, name);
}

bool Reporter::Step() { return Send(inst::UnzEventStep, 0, 0, {}); }

bool Reporter::BatchEnd() { return Send(inst::UnzEventBatchEnd, 0, 0, {}); }

bool Reporter::Message(inst::UnzEventKind kind, inst::UnzErrorNumber error, std::string_view text) {
  return Send(kind, error, 0, text);
}

bool Reporter::Send(inst::UnzEventKind kind, std::int32_t error, std::uint64_t size,
                    std::string_view text) {
  if (stopped_) return false;
  if (!proc_) return true;
  // A fresh record for every call: the callee may keep nothing from the last one.
  inst::UnzCallbackInfo info{};
  info.OwnerComponent = owner_;
  info.EventKind = kind;
  info.ErrorNumber = error;
  // The first size field is 32 bits wide; larger files give its maximum there.
  info.EntrySize = static_cast<std::int32_t>(std::min<std::uint64_t>(size, std::numeric_limits<std::int32_t>::max()));
  info.EntrySize64 = static_cast<std::int64_t>(std::min<std::uint64_t>(size, std::numeric_limits<std::int64_t>::max()));
  const std::size_t n = std::min(text.size(), sizeof info.MessageText - 1);
  if (n > 0) std::memcpy(info.MessageText, text.data(), n);
  info.MessageText[n] = '\0';
  if (proc_(&info) == -1) stopped_ = true;
  return !stopped_;
}

}  // namespace unz
