#pragma once
// The unzip library while the archive component has it loaded, and its entry
// points; nullptr when none.
#include "unzproto/UnzDecl.h"

namespace inst {

extern void* UnzLibHandle;
extern UnzLibExecProc UnzLibExec;
extern GetUnzLibVersionProc GetUnzLibVersion;

}  // namespace inst
