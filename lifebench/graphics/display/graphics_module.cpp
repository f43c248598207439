#include "lifebench/graphics/display/graphics_module.h"

#include "lifebench/graphics/display/vbe.h"
#include "lifebench/graphics/draw/edge_table.h"
#include "lifebench/pmode/dpmi_host.h"
#include "lifebench/pmode/program_image.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::graphics {
namespace {

void ExitProcedure(machine::Registers&) {
  rtl::SetExitProc(Graphics->SavedExitProc);
  rtl::FreeMem(Graphics->EdgeTable);
  Graphics->EdgeTable = nullptr;
}

}  // namespace

void Startup() {
  Graphics->SavedExitProc = rtl::GetExitProc();
  rtl::SetExitProc(pmode::CodeAddress(&ExitProcedure));
  Graphics->EdgeTable = static_cast<EdgeEntry*>(rtl::GetMem(kEdgeTableBytes));
  // The call structure lives in the data segment, where DPMI 0300h can reach it.
  Graphics->RealRegs = {pmode::ReserveStatic(real_regs::kSize), pmode::DataSelector()};
  machine::Registers r;
  r.AX = 0x0002;
  r.BX = 0xA000;
  pmode::Dpmi(r);
  // Without a descriptor VideoSelector keeps A000h, which is no usable
  // selector: drawing on the window then stops with a protection fault.
  if (!r.Carry()) Graphics->VideoSelector = r.AX;
}

}  // namespace lifebench::graphics
