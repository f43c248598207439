/// @file
/// Screenshots of a frame: PNG with the pixel aspect of a 4:3 screen in its
/// pHYs chunk for a name ending in ".png", a 256-colour PCX image for ".pcx".
/// The frame is encoded on the host; the program's memory is not touched. The
/// file is written whole or not at all (see output_file.h).
#pragma once

#include <mutex>
#include <string>

#include "lifebench/formats/indexed_image.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/observer.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::host::capture {

/// Keeps the picture a screenshot saves: the last one a machine showed before
/// its display went back to text mode, or the current one while a graphics
/// mode is set. Make it before the program runs.
class LastPicture final : machine::Observer {
 public:
  /// Observes `machine` from now on.
  explicit LastPicture(machine::Machine& machine);
  ~LastPicture();
  /// Not copyable: the observation has one owner.
  /// @{
  LastPicture(const LastPicture&) = delete;
  LastPicture& operator=(const LastPicture&) = delete;
  /// @}

  /// The picture; not Valid() when no graphics mode was shown.
  machine::video::Frame Frame() const;

 private:
  void FrameShown(const machine::video::Frame& last) override;
  void Stopping() override;

  mutable std::mutex mutex_;
  machine::Machine* machine_;  // null once the machine has stopped
  machine::video::Frame last_;
};

/// Writes `picture`'s frame as WriteScreenshot() does; false with "no
/// graphics mode was shown" when there is none.
bool WriteScreenshot(const LastPicture& picture, const std::string& path, std::string& error);

/// Empty when `path` names a kind written here and can be written; otherwise
/// the reason. For checking the name before the frame exists.
std::string CheckScreenshotPath(const std::string& path);
/// Writes `frame` to `path` as PNG, or PCX for a name ending in ".pcx";
/// false with the reason in `error` when it cannot.
bool WriteScreenshot(const machine::video::Frame& frame, const std::string& path,
                     std::string& error);

/// The colours of a 6-bit DAC entry on an 8-bit scale.
inline uint8_t Scale6To8(uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); }

/// DAC entry `index` of the frame as 0xRRGGBB on an 8-bit scale.
inline uint32_t RgbOf(const machine::video::Frame& frame, unsigned index) {
  return uint32_t{Scale6To8(frame.Dac[index * 3u])} << 16 |
         uint32_t{Scale6To8(frame.Dac[index * 3u + 1])} << 8 | Scale6To8(frame.Dac[index * 3u + 2]);
}

/// The pixel aspect of the frame on a 4:3 screen, as pixels per unit along x
/// and y (5:6 shape, 6 and 5 per unit, for 320 × 200).
void PixelsPerUnit(uint16_t width, uint16_t height, uint32_t& per_x, uint32_t& per_y);

/// The frame as the image writers take it: its pixels (not copied), the DAC on
/// an 8-bit scale and the pixel shape on a 4:3 screen.
formats::IndexedImage ImageOf(const machine::video::Frame& frame);

}  // namespace lifebench::host::capture
