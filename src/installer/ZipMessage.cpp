#include "installer/ZipMessage.h"

#include <cstdio>
#include <utility>

namespace inst {
namespace {

ZipMessageSink& Sink() {
  static ZipMessageSink sink;
  return sink;
}

}  // namespace

void ShowZipMessage(const std::string& text) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

void SetZipMessageSink(ZipMessageSink sink) { Sink() = std::move(sink); }

}  // namespace inst
