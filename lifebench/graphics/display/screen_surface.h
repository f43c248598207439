/// @file
/// The display: a Surface whose pixels lie in video memory, reached through a
/// linear frame buffer or through a 64 KB window at A000h moved bank by bank.
///
/// Every call of a ScreenSurface needs the machine and the graphics module's
/// start-up (graphics::Startup()). A ScreenSurface draws with the same
/// coordinates, clipping and contracts as Surface; only the way to video
/// memory differs.
#pragma once

#include <cstdint>

#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/access/far_pointer.h"

namespace lifebench::graphics {

using machine::FarPointer;

/// Entries in BankTable: 480 banks of 64 KB cover 30 MB of video memory.
inline constexpr int kBanks = 480;
/// WriteBank or ReadBank before any bank is shown.
inline constexpr uint16_t kNoBank = 0xFFFF;

/// The screen. Life cycle: Init(), InitMode() (or SetMode() for a mode known
/// to work; either may be called again to change the mode), drawing and
/// palette calls, Done() (text mode 3 again).
///
/// Its memory is borrowed (MemoryKind 2): the screen owns its two buffers
/// below 1 MB and its code selectors from Init() to Done(), never frees the
/// linear frame buffer's selector and mapping, and Allocate() refuses it.
class ScreenSurface : public Surface {
 public:
  /// Only clears the fields: an object in static storage exists before any
  /// machine, and Init() then builds it.
  ScreenSurface();

  /// Constructor in the object model's sense: takes the two VBE buffers
  /// below 1 MB and the code selectors. Needs the machine.
  void Init();
  /// Destructor in the object model's sense: text mode 3 again, the buffers
  /// and selectors given back.
  void Done();

  /// Checks for VBE and for `mode`, then sets it: 13h (320 x 200 in the VGA
  /// window) or a VBE 256-colour mode such as 101h (640 x 480), on a linear
  /// frame buffer when the adapter has one, else banked. False when the
  /// display cannot be had (also when Init() got no buffers or selector).
  bool InitMode(uint16_t mode);
  /// Sets `mode` without checking it and prepares every field for drawing.
  void SetMode(uint16_t mode);
  /// VBE 4F00h into the block behind ControllerInfo; the VBE status, 004Fh
  /// for success.
  uint16_t GetControllerInfo();
  /// VBE 4F01h for `mode` into the block behind ModeInfo; the VBE status.
  uint16_t GetModeInfo(uint16_t mode);
  /// Whether SetMode() may be given `mode`.
  bool ModeAvailable(uint16_t mode);

  /// Reads the DAC's whole colour table into Palette.
  void LoadPalette();
  /// Sets colour `index` to `red`, `green`, `blue`, each 0 to 63 (higher
  /// values keep their low 6 bits), in the DAC and in Palette.
  void SetPaletteEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

  void PutPixel(int16_t x, int16_t y, uint8_t colour) override;
  uint8_t GetPixel(int16_t x, int16_t y) override;
  void PutImage(int16_t x, int16_t y, FlatPointer image) override;
  void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, FlatPointer image) override;
  void PutSprite(int16_t x, int16_t y, FlatPointer sprite) override;
  void Clear(uint8_t colour) override;
  void HLine(int16_t x1, int16_t x2, int16_t y, uint8_t colour) override;
  void VLine(int16_t x, int16_t y1, int16_t y2, uint8_t colour) override;
  void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) override;
  void CopySurface(Surface& source) override;
  void CopyRect(int16_t dest_x, int16_t dest_y, Surface& source, int16_t x1, int16_t y1, int16_t x2,
                int16_t y2) override;
  void StretchCopy(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Surface& source, int16_t sx1,
                   int16_t sy1, int16_t sx2, int16_t sy2) override;
  /// Reads `count` pixels of row y, from column x rightward, into `dest`,
  /// moving the window as needed; not clipped. Does nothing on a linear
  /// frame buffer.
  virtual void ReadSpan(int16_t x, int16_t y, FlatPointer dest, uint16_t count);
  /// Writes `count` pixels from `source` into row y from column x
  /// rightward, moving the window as needed; not clipped. Does nothing on a
  /// linear frame buffer.
  void WriteSpan(FlatPointer source, int16_t x, int16_t y, uint16_t count);

  FarPointer ControllerInfo;   ///< the VBE controller block: 512 bytes below 1 MB
  FarPointer ModeInfo;         ///< the VBE mode block: 514 bytes below 1 MB
  FarPointer WindowFunction;   ///< the routine that moves a window (BL window, DX position)
  uint16_t BankTable[kBanks];  ///< window position of each 64 KB bank, in granularity units
  uint16_t WriteBank;          ///< the bank shown in the write window; kNoBank at first
  uint16_t ReadBank;           ///< the bank shown in the read window; kNoBank at first
  uint16_t ReadWindow;         ///< the window read through: 0 (A) or 1 (B)
  uint16_t CodeSelector;       ///< a data selector over the adapter's window function
  uint16_t CodeAlias;          ///< its code alias, through which the function is called
  bool ModeSet;                ///< a graphics mode is set
  bool LinearBuffer;           ///< the mode draws on a linear frame buffer

 private:
  uint16_t RealSegment(FarPointer buffer) const;
  void ConvertPointer(uint16_t offset);
  void CallWindow(uint16_t window, uint16_t bank, uint16_t ax = 0);
  // The video address of (x, y), BaseOffset added; a row past the row table
  // faults as it does on a flat board.
  uint32_t VideoAddress(int16_t x, int16_t y) const;
  // Window offset of video address `a` with its bank shown for writing
  // (the window routine called with `ax`) / reading.
  uint16_t SelectWrite(uint32_t a, uint16_t ax = 0);
  uint16_t SelectRead(uint32_t a);
  void AdvanceWrite();
  void AdvanceRead();
  void CoupleWrite() {
    if (ReadWindow == 0) ReadBank = WriteBank;
  }
  void CoupleRead() {
    if (ReadWindow == 0) WriteBank = ReadBank;
  }
  // Stores `count` bytes at video address `a` from `bytes` (or `colour` when
  // bytes is null), splitting at the window's end. With `advance_at_end` a run
  // that ends on the window's last byte moves the window on right after it.
  void StoreRun(uint32_t a, const uint8_t* bytes, uint8_t colour, uint32_t count,
                bool advance_at_end);
  void LoadRun(uint32_t a, uint8_t* bytes, uint32_t count, bool advance_at_end);
};

}  // namespace lifebench::graphics
