/*
 * Serves the DOS calls by dispatching on AH to a handler that takes its arguments from the
 * register block and leaves its results there. Vectors and time come from the machine, while file
 * output goes to a host descriptor.
 */
#include "lifebench/machine/dos.h"

#include <unistd.h>

#include <cerrno>

#include "lifebench/machine/access/cpu.h"
#include "lifebench/machine/machine.h"

namespace lifebench::machine {
namespace {

void SetVector(Machine& m, Registers& r) { m.SetVector(Low(r.AX), {r.DX, r.DS}); }

void GetVector(Machine& m, Registers& r) {
  FarPointer v = m.Vector(Low(r.AX));
  r.ES = v.Selector;
  r.BX = v.Offset;
}

// At 14:05, CX becomes 0E05h.
void GetTimeOfDay(Machine& m, Registers& r) {
  machine::TimeOfDay t = m.Clock().Now();
  r.CX = Word(t.Hours, t.Minutes);
  r.DX = Word(t.Seconds, t.Hundredths);
}

void Write(Machine& m, Registers& r) {
  int fd = m.HostHandle(r.BX);
  if (r.BX == 1 || r.BX == 2) m.TextComing();
  const uint8_t* data = cpu::ReadRange(r.DS, r.DX, r.CX);
  if (fd < 0) {
    r.AX = dos_error::kInvalidHandle;
    return r.SetCarry(true);
  }
  uint32_t done = 0;
  // The host may accept only part of the buffer, so the loop resumes at the first unwritten byte.
  // A count of zero skips it and returns AX 0.
  while (done < r.CX) {
    ssize_t n = ::write(fd, data + done, r.CX - done);
    if (n > 0) {
      done += static_cast<uint32_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == ENOSPC) {
      break;  // a full disk shows as a short count, as on DOS
    } else {
      r.AX = errno == EBADF ? dos_error::kInvalidHandle : dos_error::kWriteFault;
      return r.SetCarry(true);
    }
  }
  r.AX = static_cast<uint16_t>(done);
}

}  // namespace

void DosService(Machine& machine, Registers& r) {
  // Handlers touch carry only to report failure, so it must start clear.
  r.SetCarry(false);
  switch (High(r.AX)) {
    case 0x25: return SetVector(machine, r);
    case 0x35: return GetVector(machine, r);
    case 0x2C: return GetTimeOfDay(machine, r);
    case 0x40: return Write(machine, r);
    default: r.AX = dos_error::kInvalidFunction; r.SetCarry(true);
  }
}

}  // namespace lifebench::machine
