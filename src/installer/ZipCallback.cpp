// The library's callback, turned into the component's events.
#include <cstring>

#include "installer/ZipUnpack.h"
#include "platform/sys/Exceptions.h"

namespace inst {

// Each library event goes to at most one handler of the owner. The return value tells the library
// whether to go on: -1 once a handler has set CancelRequested, and 0 otherwise.
std::int32_t TZipUnpacker::UnzipCallback(UnzCallbackInfo* Info) {
  auto* owner = dynamic_cast<TZipUnpacker*>(static_cast<plat::TObject*>(Info->OwnerComponent));
  if (!owner) throw plat::EInvalidCast();
  plat::TObject* sender = owner;
  // MessageText need not end in a NUL, so strnlen stops at the array's size and never reads past
  // it.
  const std::string text(Info->MessageText, strnlen(Info->MessageText, sizeof Info->MessageText));
  switch (Info->EventKind) {
    case UnzEventNewFile:
      if (owner->OnProgress) owner->OnProgress(sender, ProgrFileStart, text, Info->EntrySize64);
      break;
    case UnzEventStep:
      if (owner->OnProgress) owner->OnProgress(sender, ProgrStep, " ", 0);
      break;
    case UnzEventBatchEnd:
      if (owner->OnProgress) owner->OnProgress(sender, ProgrBatchEnd, " ", 0);
      break;
    default:
      // Any other kind below UnzEventInfo raises no event. Messages lose their line end before
      // reaching OnMessage.
      if (Info->EventKind >= UnzEventInfo && owner->OnMessage)
        owner->OnMessage(sender, Info->ErrorNumber, StripLineEnd(text));
      break;
  }
  return owner->CancelRequested ? -1 : 0;
}

std::string StripLineEnd(std::string text) {
  if (text.empty()) return text;
  auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  if (isLineEnd(text.back())) text.back() = '\0';
  if (text.size() > 1 && isLineEnd(text[text.size() - 2])) text[text.size() - 2] = '\0';
  return text;
}

}  // namespace inst
