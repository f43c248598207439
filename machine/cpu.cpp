/*
 * Throws protection faults tagged with the call site of Fault(), which inlining would lose.
 */
#include "machine/cpu.h"

namespace machine::cpu {

[[gnu::noinline]] void Fault(uint16_t selector, uint32_t offset) {
  throw ProtectionFault(selector, offset, __builtin_return_address(0));
}

}  // namespace machine::cpu
