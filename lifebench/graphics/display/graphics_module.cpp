#include "lifebench/graphics/display/graphics_module.h"

#include "lifebench/graphics/display/vbe.h"
#include "lifebench/graphics/draw/edge_table.h"
#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/runtime.h"
#include "lifebench/pmode/dpmi_host.h"
#include "lifebench/pmode/program_image.h"

namespace graphics {

EdgeEntry* EdgeTable = nullptr;

namespace {

machine::FarPointer SavedExitProc;

void ExitProcedure(machine::Registers&) {
  rtl::SetExitProc(SavedExitProc);
  rtl::FreeMem(EdgeTable);
  EdgeTable = nullptr;
  // Back to the values the program was loaded with, so that a next run on
  // another machine starts as the first did.
  VideoSelector = 0xA000;
  SetRealRegs({});
}

}  // namespace

void Startup() {
  SavedExitProc = rtl::GetExitProc();
  rtl::SetExitProc(pmode::CodeAddress(&ExitProcedure));
  EdgeTable = static_cast<EdgeEntry*>(rtl::GetMem(kEdgeTableBytes));
  // The call structure lives in the data segment, where DPMI 0300h can reach it.
  SetRealRegs({pmode::ReserveStatic(real_regs::kSize), pmode::DataSelector()});
  machine::Registers r;
  r.AX = 0x0002;
  r.BX = 0xA000;
  pmode::Dpmi(r);
  // Without a descriptor VideoSelector keeps A000h, which is no usable
  // selector: drawing on the window then stops with a protection fault.
  if (!r.Carry()) VideoSelector = r.AX;
}

}  // namespace graphics
