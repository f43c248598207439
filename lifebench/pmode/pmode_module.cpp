/*
 * Puts ExitProcedure at the head of the exit chain; the run-time clears the head before each call,
 * so ExitProcedure restores the saved one to continue the chain.
 */
#include "lifebench/pmode/pmode_module.h"

#include "lifebench/pmode/descriptors.h"
#include "lifebench/pmode/program_image.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::pmode {

namespace {

void ExitProcedure(machine::Registers&) {
  rtl::SetExitProc(Services->SavedExitProc);
  FreeDescriptor(Services->LowMemSelector);
  Services->LowMemSelector = 0;
}

}  // namespace

void Startup() {
  Services->SavedExitProc = rtl::GetExitProc();
  rtl::SetExitProc(CodeAddress(&ExitProcedure));
  Services->LowMemSelector = MakeSelector(0, 0x100000);
}

}  // namespace lifebench::pmode
