#include "installer/UnzLibrary.h"

namespace inst {

void* UnzLibHandle = nullptr;
UnzLibExecProc UnzLibExec = nullptr;
GetUnzLibVersionProc GetUnzLibVersion = nullptr;

}  // namespace inst
