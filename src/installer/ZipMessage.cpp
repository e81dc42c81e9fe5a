/*
 * Sends the component's messages to a sink that can be replaced. With no sink set, they go to the
 * application's message box, or to standard error when no application exists.
 */
#include "installer/ZipMessage.h"

#include <cstdio>
#include <utility>

#include "platform/ui/Application.h"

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
  if (plat::Application) {
    plat::ShowMessage(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());  // no application to show a box
  }
}

void SetZipMessageSink(ZipMessageSink sink) { Sink() = std::move(sink); }

}  // namespace inst
