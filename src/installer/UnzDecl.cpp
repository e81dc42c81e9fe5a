/*
 * Defines the unzip library's handle and entry-point pointers, all null until loaded.
 */
#include "installer/UnzDecl.h"

namespace inst {

void* UnzLibHandle = nullptr;
UnzLibExecProc UnzLibExec = nullptr;
GetUnzLibVersionProc GetUnzLibVersion = nullptr;

}  // namespace inst
