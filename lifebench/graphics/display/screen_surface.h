// The display: a Surface whose pixels lie in video memory, reached through a
// linear frame buffer or through a 64 KB window at A000h moved bank by bank.
#pragma once

#include <cstdint>

#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/far_pointer.h"

namespace graphics {

using machine::FarPointer;

inline constexpr int kBanks = 480;
inline constexpr uint16_t kNoBank = 0xFFFF;

class ScreenSurface : public Surface {
 public:
  // Only clears the fields: an object in static storage exists before any
  // machine, and Init then builds it.
  ScreenSurface();

  // Constructor and destructor in the object model's sense.
  void Init();
  void Done();

  // Checks for VBE and for the mode, then sets it; false when the display
  // cannot be had (also when Init could not get its buffers or selector).
  bool InitMode(uint16_t mode);
  void SetMode(uint16_t mode);
  uint16_t GetControllerInfo();  // VBE status, 004Fh for success
  uint16_t GetModeInfo(uint16_t mode);
  bool ModeAvailable(uint16_t mode);

  // The DAC's colour table: all of it into Palette, or one entry set.
  void LoadPalette();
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
  // Reads `count` pixels of row y, from column x rightward, into `dest`.
  virtual void ReadSpan(int16_t x, int16_t y, FlatPointer dest, uint16_t count);
  // Writes `count` pixels from `source` into row y from column x rightward.
  void WriteSpan(FlatPointer source, int16_t x, int16_t y, uint16_t count);

  FarPointer ControllerInfo;  // 512 bytes below 1 MB, offset 0
  FarPointer ModeInfo;        // 514 bytes below 1 MB, offset 0
  FarPointer WindowFunction;
  uint16_t BankTable[kBanks];
  uint16_t WriteBank;
  uint16_t ReadBank;
  uint16_t ReadWindow;
  uint16_t CodeSelector;
  uint16_t CodeAlias;
  bool ModeSet;
  bool LinearBuffer;

 private:
  uint16_t RealSegment(FarPointer buffer) const;
  void ConvertPointer(uint16_t offset);
  void CallWindow(uint16_t window, uint16_t bank, uint16_t ax = 0);
  // Window offset of video address `a` with its bank shown for writing / reading.
  uint16_t SelectWrite(uint32_t a);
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

}  // namespace graphics
