// The library's two entry points.
#include <cstdint>

#include "unzproto/UnzDecl.h"
#include "unzlib/ExtractBatch.h"
#include "unzlib/Reporter.h"

namespace {
constexpr std::int32_t LibraryVersion = 140;
}

extern "C" __attribute__((visibility("default"))) std::int32_t UnzLibExec(inst::UnzExecParams* params) {
  // A record of another layout would be read as garbage: refuse it untouched.
  if (!params || params->Marker != inst::UnzParamsMarker) return inst::UnzErrParams;
  unz::Reporter reporter(params->CallbackAddr, params->OwnerComponent);
  unz::ExtractBatch batch(unz::ReadSettings(*params), reporter);
  return batch.Run();
}

extern "C" __attribute__((visibility("default"))) std::int32_t GetUnzLibVersion() { return LibraryVersion; }
