// The video BIOS: INT 10h with the VBE functions, its ROM at C0000h (the
// strings and the mode list the controller block points at) and the window
// function that WinFuncPtr gives for calling directly.
//
//   AH=00h        set a VGA mode (AL 03h text, 13h 320 × 200 × 256)
//   AX=4F00h      controller information to ES:DI ("VBE2" asks for 2.0 fields)
//   AX=4F01h      mode information of CX to ES:DI
//   AX=4F02h      set mode BX (bit 14 linear frame buffer, bit 15 keep memory)
//   AX=4F03h      current mode to BX
//   AX=4F05h      window control: BH 0 set / 1 get, BL window, DX position
// A VBE function answers AX = 004Fh on success and 014Fh on failure; without
// VBE the 4Fh functions return with AX unchanged.
#pragma once

#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/machine/access/registers.h"
#include "lifebench/machine/real_mode.h"
#include "lifebench/machine/video/adapter_profile.h"

namespace lifebench::machine {
class Machine;
}

namespace lifebench::machine::video {

class VideoAdapter;

class VbeBios {
 public:
  static constexpr uint16_t kRomSegment = 0xC000;
  static constexpr uint16_t kWindowFunctionOffset = 0x0040;

  VbeBios(Machine& machine, VideoAdapter& adapter, const AdapterProfile& profile);

  // INT 10h. `buffer` is the linear address ES:DI stands for.
  void Service(RealModeRegisters& r, uint32_t buffer);
  // The routine at WinFuncPtr: BH 0 sets window BL to DX; AX comes back 004Fh.
  void WindowFunction(Registers& r);

 private:
  void ControllerInfo(RealModeRegisters& r, uint32_t buffer);
  void ModeInfo(RealModeRegisters& r, uint32_t buffer);
  void SetVbeMode(RealModeRegisters& r);
  bool WindowControl(uint8_t op, uint8_t window, uint16_t& position);
  uint8_t* Linear(uint32_t address);

  Machine& machine_;
  VideoAdapter& adapter_;
  const AdapterProfile& profile_;
  uint16_t current_mode_ = 3;
};

}  // namespace lifebench::machine::video
