/*
 * Plays the video BIOS: it answers mode sets and the VBE functions through a real-mode register
 * block. The constructor lays out a ROM image holding the strings and the mode list, and the
 * information calls return far pointers into it. Mode sets and window moves are passed on to the
 * adapter, while the profile decides which functions exist and what they report. Window control
 * has two entries, the interrupt service and a directly callable routine, which share one
 * implementation.
 */
#include "lifebench/machine/video/vbe_bios.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::machine::video {
namespace {

constexpr uint16_t kOk = 0x004F, kFailed = 0x014F;

// Where the BIOS keeps what the controller block points at, in the ROM segment.
constexpr uint16_t kOemOffset = 0x0100, kModeListOffset = 0x0180, kVendorOffset = 0x01C0,
                   kProductOffset = 0x01E0, kRevisionOffset = 0x0200;

struct VbeMode {
  uint16_t Number, Width, Height;
};
// All are 256-colour modes of one byte per pixel, so width times height is the memory a frame
// needs. The constructor copies the numbers into the ROM in this order.
constexpr VbeMode kModes[] = {
    {0x100, 640, 400},  {0x101, 640, 480},   {0x103, 800, 600},
    {0x105, 1024, 768}, {0x107, 1280, 1024},
};

const VbeMode* FindMode(uint16_t number) {
  for (const VbeMode& m : kModes)
    if (m.Number == number) return &m;
  return nullptr;
}

// Copied with memcpy because the block fields need not be aligned for the host.
void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
// A real-mode far pointer stores its offset before its segment.
void PutFar(uint8_t* p, uint16_t segment, uint16_t offset) {
  Put16(p, offset);
  Put16(p + 2, segment);
}

}  // namespace

VbeBios::VbeBios(Machine& machine, VideoAdapter& adapter, const AdapterProfile& profile)
    : machine_(machine), adapter_(adapter), profile_(profile) {
  uint8_t* rom = Linear(uint32_t{kRomSegment} << 4);
  rom[0] = 0x55;
  rom[1] = 0xAA;
  rom[2] = 64;  // 32 KB in 512-byte blocks
  auto put_string = [rom](uint16_t offset, const std::string& text) {
    std::memcpy(rom + offset, text.c_str(), text.size() + 1);
  };
  // Cut to 127 characters, so that with its terminator the string fills at most the 128 bytes
  // before the mode list.
  put_string(kOemOffset, profile.OemString.substr(0, kModeListOffset - kOemOffset - 1));
  uint16_t at = kModeListOffset;
  for (const VbeMode& m : kModes) {
    Put16(rom + at, m.Number);
    at = static_cast<uint16_t>(at + 2);
  }
  // FFFFh ends the list. Five modes and this word take 12 of the 64 bytes before the vendor
  // string; a longer table must still fit there.
  Put16(rom + at, 0xFFFF);
  put_string(kVendorOffset, "LBX Systems");
  put_string(kProductOffset, "Virtual VGA");
  put_string(kRevisionOffset, "Rev. 1.0");
  // The placed routine captures `this`, so this object must outlive any call to it.
  if (profile.WindowFunction)
    machine.PlaceCode((uint32_t{kRomSegment} << 4) + kWindowFunctionOffset,
                      [this](Registers& r) { WindowFunction(r); });
}

uint8_t* VbeBios::Linear(uint32_t address) { return machine_.Memory().Host(address); }

void VbeBios::Service(RealModeRegisters& r, uint32_t buffer) {
  uint16_t ax = r.AX();
  if (High(ax) == 0x00) {
    // Bit 7 of AL asks to keep video memory and is not part of the mode number: 93h sets mode 13h
    // without clearing.
    uint8_t mode = Low(ax) & 0x7F;
    bool clear = (Low(ax) & 0x80) == 0;
    DisplayMode m;
    if (mode == 0x13)
      m = {0x13, true, false, 320, 200, 320, 70};
    else
      m = {mode, false, false, 0, 0, 0, 70};
    current_mode_ = mode;
    adapter_.SetMode(m, clear);
    // A VBE mode with split windows may have left reads on window B.
    adapter_.Memory().SetReadWindow(0);
    return;
  }
  // AX stays untouched here, so a caller that looks for 004Fh sees that no VBE answered.
  if (High(ax) != 0x4F || !profile_.HasVbe) return;
  switch (Low(ax)) {
    case 0x00: return ControllerInfo(r, buffer);
    case 0x01: return ModeInfo(r, buffer);
    case 0x02: return SetVbeMode(r);
    case 0x03:
      r.SetBX(current_mode_);
      r.SetAX(kOk);
      return;
    case 0x05: {
      uint16_t position = r.DX();
      bool ok = WindowControl(High(r.BX()), Low(r.BX()), position);
      // DX is written back only for a query (BH = 1); a set leaves it as the caller passed it.
      if (ok && High(r.BX()) == 1) r.SetDX(position);
      r.SetAX(ok ? kOk : kFailed);
      return;
    }
    default: r.SetAX(kFailed);
  }
}

void VbeBios::ControllerInfo(RealModeRegisters& r, uint32_t buffer) {
  uint8_t* block = Linear(buffer);
  // The caller's "VBE2" signature must be read before the block is cleared. Without it, or on an
  // older profile, only 256 bytes are written, since the caller may have reserved no more.
  bool vbe2 = std::memcmp(block, "VBE2", 4) == 0 && profile_.VbeVersion >= 0x0200;
  std::memset(block, 0, vbe2 ? 512 : 256);
  std::memcpy(block, "VESA", 4);
  Put16(block + 0x04, profile_.VbeVersion);
  PutFar(block + 0x06, kRomSegment, kOemOffset);
  Put32(block + 0x0A, 0);  // capabilities: a fixed 6-bit DAC
  PutFar(block + 0x0E, kRomSegment, kModeListOffset);
  // Memory is reported in 64 KB units: 4 MB gives 64.
  Put16(block + 0x12, static_cast<uint16_t>(adapter_.Memory().Size() >> 16));
  if (vbe2) {
    Put16(block + 0x14, 0x0100);
    PutFar(block + 0x16, kRomSegment, kVendorOffset);
    PutFar(block + 0x1A, kRomSegment, kProductOffset);
    PutFar(block + 0x1E, kRomSegment, kRevisionOffset);
  }
  r.SetAX(kOk);
}

void VbeBios::ModeInfo(RealModeRegisters& r, uint32_t buffer) {
  // The mask drops the flag bits, so 4101h describes mode 101h.
  const VbeMode* mode = FindMode(r.CX() & 0x1FF);
  if (mode == nullptr) {
    r.SetAX(kFailed);
    return;
  }
  uint8_t* block = Linear(buffer);
  std::memset(block, 0, 256);
  uint32_t frame = uint32_t{mode->Width} * mode->Height;
  // Supported, colour graphics, with the BIOS's output functions; bit 7 for a frame buffer.
  uint16_t attributes = 0x001F;
  if (profile_.LinearFrameBuffer) attributes |= 0x0080;
  // A mode too large for the adapter's memory is still described, but with bit 0 clear it reads as
  // unsupported.
  if (frame > adapter_.Memory().Size()) attributes = 0;
  Put16(block + 0x00, attributes);
  block[0x02] = profile_.SplitWindows ? 0x05 : 0x07;  // exists, (readable,) writable
  block[0x03] = profile_.SplitWindows ? 0x03 : 0x00;  // window B: exists, readable
  Put16(block + 0x04, profile_.GranularityKb);
  Put16(block + 0x06, 64);
  Put16(block + 0x08, 0xA000);
  // With split windows both sit at the same segment: writes go through A and reads through B.
  Put16(block + 0x0A, profile_.SplitWindows ? 0xA000 : 0);
  if (profile_.WindowFunction) PutFar(block + 0x0C, kRomSegment, kWindowFunctionOffset);
  Put16(block + 0x10, mode->Width);
  Put16(block + 0x12, mode->Width);
  Put16(block + 0x14, mode->Height);
  block[0x16] = 8;
  block[0x17] = 16;
  block[0x18] = 1;  // planes
  block[0x19] = 8;  // bits per pixel
  block[0x1A] = 1;  // banks
  block[0x1B] = 4;  // packed pixel
  // Counts the further pages beyond the first, capped to fit a byte: 4 MB holds 13 whole frames of
  // 640 × 480, so this gives 12.
  block[0x1D] = static_cast<uint8_t>(std::min<uint32_t>(adapter_.Memory().Size() / frame - 1, 255));
  block[0x1E] = 1;
  if (profile_.LinearFrameBuffer) Put32(block + 0x28, VideoAdapter::kFrameBufferPhysical);
  r.SetAX(kOk);
}

void VbeBios::SetVbeMode(RealModeRegisters& r) {
  uint16_t bx = r.BX();
  uint16_t number = bx & 0x1FF;
  // Bit 14 asks for the linear frame buffer. Bit 15 asks to keep memory, so `clear` is its
  // inverse.
  bool linear = (bx & 0x4000) != 0, clear = (bx & 0x8000) == 0;
  DisplayMode m;
  if (number == 0x13 && !linear) {
    m = {0x13, true, false, 320, 200, 320, 70};
  } else {
    const VbeMode* mode = FindMode(number);
    // Every check comes before any change, so a refused request leaves the current mode in place.
    if (mode == nullptr || (linear && !profile_.LinearFrameBuffer) ||
        uint32_t{mode->Width} * mode->Height > adapter_.Memory().Size()) {
      r.SetAX(kFailed);
      return;
    }
    m = {number, true, linear, mode->Width, mode->Height, mode->Width, 60};
  }
  // Stored without the flag bits, so after setting 4101h function 4F03h reports 101h.
  current_mode_ = number;
  adapter_.SetMode(m, clear);
  // With split windows the program reads through window B, so reads must follow that window's
  // position. Mode 13h keeps reading through window A.
  adapter_.Memory().SetReadWindow(profile_.SplitWindows && number != 0x13 ? 1 : 0);
  r.SetAX(kOk);
}

bool VbeBios::WindowControl(uint8_t op, uint8_t window, uint16_t& position) {
  if (window > 1 || (window == 1 && !profile_.SplitWindows)) return false;
  // Positions count in granularity steps: with 4 KB steps position 16 is byte offset 65536, with
  // 64 KB steps it is position 1. The query below divides by the same step.
  uint32_t step = uint32_t{profile_.GranularityKb} << 10;
  if (op == 0) {
    adapter_.MoveWindow(window, position * step);
    return true;
  }
  if (op == 1) {
    position = static_cast<uint16_t>(adapter_.Memory().WindowOffset(window) / step);
    return true;
  }
  return false;
}

// Does the work of function 4F05h on the machine's own registers, without an interrupt. BH selects
// set or query, BL the window, and DX carries the position in or out.
void VbeBios::WindowFunction(Registers& r) {
  uint16_t position = r.DX;
  if (WindowControl(High(r.BX), Low(r.BX), position) && High(r.BX) == 1) r.DX = position;
  r.AX = kOk;
}

}  // namespace lifebench::machine::video
