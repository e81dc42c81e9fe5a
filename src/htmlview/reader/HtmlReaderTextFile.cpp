// The reader over a text file of the platform, kept apart so that a program
// that reads only from memory does not pull in the file layer.
#include "htmlview/reader/HtmlReader.h"
#include "platform/sys/TextFile.h"

namespace hv {

void THtmlReader::SetSourceTextFile(plat::TextFile& file) {
  SetSourceFile([&file](char* buffer, int32_t size) {
    int32_t n = 0;
    while (n < size) {
      char c = file.ReadChar();
      if (c == kEndOfInput) break;  // the end of the file, or a 26 that ends it
      buffer[n++] = c;
    }
    return n;
  });
}

}  // namespace hv
