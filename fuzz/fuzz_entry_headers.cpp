// Feeds arbitrary files to the archive component's entry-header reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "installer/ZipMessage.h"
#include "installer/ZipUnpack.h"
#include "platform/sys/Exceptions.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Form.h"

namespace {

struct Setup {
  std::unique_ptr<plat::TForm> form = std::make_unique<plat::TForm>(nullptr);
  inst::TZipUnpacker* zip = new inst::TZipUnpacker(form.get());
  std::string dir;
  std::string host[2];
  std::string windows[2];
  Setup() {
    inst::SetZipMessageSink([](const std::string&) {});
    // A folder of its own: names are looked up without regard to case, which
    // reads the folder.
    char name[] = "/tmp/fuzz_entry_headers-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    dir = name;
    host[0] = dir + "/a.zip";
    host[1] = dir + "/a.exe";  // read from offset 14000 on
    for (int i = 0; i < 2; ++i) windows[i] = plat::WindowsPath(host[i]).path;
  }
  // Runs when the fuzzer exits normally, so runs do not pile up folders in /tmp.
  ~Setup() {
    form.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup s;
  const int kind = size > 0 ? data[0] & 1 : 0;
  FILE* f = std::fopen(s.host[kind].c_str(), "wb");
  if (!f) return 0;
  if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  try {
    s.zip->SetZipFilename(s.windows[kind]);
  } catch (const plat::EStreamError&) {
  }
  // Every entry came from a header of at least 30 bytes; names stay in their buffer.
  if (static_cast<std::size_t>(s.zip->EntryCount()) * 30 > size) __builtin_trap();
  for (const auto& e : s.zip->Entries())
    if (e->FileName.size() > 255) __builtin_trap();
  return 0;
}
