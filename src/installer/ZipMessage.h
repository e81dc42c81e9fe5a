// Where the archive component's messages go: the platform's simple
// message box, or a replacement that a test installs.
#pragma once

#include <functional>
#include <string>

namespace inst {

void ShowZipMessage(const std::string& text);

using ZipMessageSink = std::function<void(const std::string& text)>;
// An empty sink restores the message box.
void SetZipMessageSink(ZipMessageSink sink);

}  // namespace inst
