// A stand-in for Install.uzl that has the extraction entry point and lacks
// the version one: it announces one file, writes it into the current folder
// and ends the batch.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "unzproto/UnzDecl.h"

extern "C" __attribute__((visibility("default"))) std::int32_t UnzLibExec(inst::UnzExecParams* params) {
  inst::UnzCallbackInfo info{};
  info.OwnerComponent = params->OwnerComponent;
  info.EventKind = inst::UnzEventNewFile;
  info.EntrySize = 6;
  info.EntrySize64 = 6;
  std::strcpy(info.MessageText, "nur.txt");
  params->CallbackAddr(&info);
  if (std::FILE* f = std::fopen("nur.txt", "wb")) {
    std::fputs("allein", f);
    std::fclose(f);
  }
  info = {};
  info.OwnerComponent = params->OwnerComponent;
  info.EventKind = inst::UnzEventBatchEnd;
  params->CallbackAddr(&info);
  return 0;
}
