/*
 * The slow paths of the inline memory accesses, kept out of line; the two notifications do nothing
 * while no machine is bound.
 */
#include "lifebench/machine/access/cpu.h"

#include "lifebench/machine/access/picture_move.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::machine::cpu {

[[gnu::noinline]] void Fault(uint16_t selector, uint32_t offset) {
  // Not inlined, so the return address lies in the accessing code.
  throw ProtectionFault(selector, offset, __builtin_return_address(0));
}

[[gnu::noinline]] void FirstPictureMoved() {
  if (Machine::Bound()) Machine::Current().Video().FirstPictureMoved();
}

[[gnu::noinline]] void TakeCarriedStop() {
  if (Machine::Bound()) Machine::Current().Interrupts().RaiseCarriedStop();
}

}  // namespace lifebench::machine::cpu
