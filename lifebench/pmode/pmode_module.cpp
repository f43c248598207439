#include "lifebench/pmode/pmode_module.h"

#include "lifebench/machine/runtime.h"
#include "lifebench/pmode/descriptors.h"
#include "lifebench/pmode/program_image.h"

namespace pmode {

uint16_t LowMemSelector = 0;

namespace {

machine::FarPointer SavedExitProc;

void ExitProcedure(machine::Registers&) {
  rtl::SetExitProc(SavedExitProc);
  FreeDescriptor(LowMemSelector);
  LowMemSelector = 0;
}

}  // namespace

void Startup() {
  SavedExitProc = rtl::GetExitProc();
  rtl::SetExitProc(CodeAddress(&ExitProcedure));
  LowMemSelector = MakeSelector(0, 0x100000);
}

}  // namespace pmode
