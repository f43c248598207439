/// @file
/// The video adapter: video memory, the VGA ports, the VBE BIOS on INT 10h and
/// the mode the card is in. Front-ends read the picture through Snapshot and
/// hear of the end of each graphics picture (machine::Observer::FrameShown).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "lifebench/machine/video/adapter_profile.h"
#include "lifebench/machine/video/vga_ports.h"
#include "lifebench/machine/video/video_config.h"
#include "lifebench/machine/video/video_memory.h"

namespace lifebench::machine {
class Machine;
}

namespace lifebench::machine::video {

class VbeBios;

/// What the card shows: a graphics mode scans `Height` rows of `BytesPerRow`
/// bytes from the start of video memory; text mode shows no pixels.
struct DisplayMode {
  /// The mode number (3: text).
  uint16_t Number = 3;
  /// A graphics mode is set.
  bool Graphics = false;
  bool Linear = false;  ///< set with bit 14: the frame buffer, not the window
  /// The picture's size and the distance between its rows in video memory.
  /// @{
  uint16_t Width = 0, Height = 0, BytesPerRow = 0;
  /// @}
  /// Frames a second the display shows.
  double RefreshHz = 70;
};

/// One picture as the monitor shows it: pixels and colours taken together.
struct Frame {
  /// The mode the picture was taken in.
  DisplayMode Mode;
  std::vector<uint8_t> Pixels;  ///< Width × Height palette indices, rows top down
  DacTable Dac{};               ///< 6-bit red, green, blue per index
  uint64_t ModeSerial = 0;      ///< changes with every mode set
  /// The picture-move count (cpu::PictureMove) when it was taken.
  uint32_t Moves = 0;
  /// No picture move ran while it was taken: it shows one picture, not the
  /// top of one and the bottom of the one before.
  bool Whole = true;
  /// Whether it holds a graphics picture.
  bool Valid() const { return Mode.Graphics && !Pixels.empty(); }
};

/// The adapter of one machine, built from a VideoConfig; reach it through
/// machine::Machine::Video().
class VideoAdapter {
 public:
  /// The linear frame buffer's physical address, reported as PhysBasePtr.
  static constexpr uint32_t kFrameBufferPhysical = 0xE0000000;

  /// The adapter on `machine`'s ports, BIOS and physical address space.
  VideoAdapter(Machine& machine, const VideoConfig& config);
  ~VideoAdapter();
  /// Not copyable: one adapter per machine.
  /// @{
  VideoAdapter(const VideoAdapter&) = delete;
  VideoAdapter& operator=(const VideoAdapter&) = delete;
  /// @}

  /// The profile it was built with.
  const AdapterProfile& Profile() const { return profile_; }
  /// Its memory and windows.
  VideoMemory& Memory() { return *memory_; }
  /// Its VGA registers (the DAC, miscellaneous output).
  VgaPorts& Ports() { return *ports_; }

  /// The mode set now.
  DisplayMode Mode() const;
  /// Changes with every mode set.
  uint64_t ModeSerial() const;
  /// The current picture; not Valid() in text mode. Taken without holding
  /// the program up: a move that runs meanwhile leaves it not Whole.
  Frame Snapshot() const;
  /// Called when the first picture since the mode set has been moved in:
  /// tells the observers (machine::Observer::FirstPicture).
  void FirstPictureMoved();

  /// Window positions set through 4F05h or the window function, since start.
  uint64_t WindowMoves() const { return window_moves_; }

  /// Called by the BIOS.
  void SetMode(const DisplayMode& mode, bool clear);
  /// Shows video memory from `offset` on in window A (0) or B (1).
  void MoveWindow(int window, uint32_t offset) {
    ++window_moves_;
    memory_->MoveWindow(window, offset);
  }

 private:
  Frame SnapshotLocked() const;
  void SetModeLocked(const DisplayMode& mode, bool clear);

  Machine& machine_;
  AdapterProfile profile_;
  std::unique_ptr<VideoMemory> memory_;
  std::unique_ptr<VgaPorts> ports_;
  std::unique_ptr<VbeBios> bios_;
  mutable std::mutex mutex_;  ///< the mode, for the front-ends' threads
  DisplayMode mode_;
  uint64_t mode_serial_ = 0;
  uint32_t cleared_high_ = 0;
  uint64_t window_moves_ = 0;
};

}  // namespace lifebench::machine::video
