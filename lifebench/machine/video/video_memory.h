/// @file
/// Video memory: one shared memory file seen at three places, the 64 KB VGA
/// window at A0000h, the linear frame buffer at its physical address and the
/// monitor's view of the whole memory.
///
/// The window is reached through the selectors that lie inside A0000h-AFFFFh
/// (VideoSelector, and any other made there): moving a window points their
/// decoded segments at the bank it now shows, which costs no remapping. Window A
/// takes the writes; the read window is A, or B on an adapter whose window A is
/// write-only. The linear range itself is not remapped, so a selector reaching
/// beyond the window (the first-megabyte selector) does not see the bank there.
#pragma once

#include <cstdint>

namespace lifebench::machine {
class DescriptorTable;
}

namespace lifebench::machine::video {

/// The adapter's memory and its two windows.
class VideoMemory {
 public:
  /// The window's linear address and size.
  /// @{
  static constexpr uint32_t kWindowBase = 0xA0000;
  static constexpr uint32_t kWindowSize = 0x10000;
  /// @}

  /// `size` bytes of zeroed memory, shown in the window through the
  /// selectors of `descriptors`.
  VideoMemory(uint32_t size, DescriptorTable& descriptors);
  ~VideoMemory();
  /// Not copyable: it owns the memory and its mappings.
  /// @{
  VideoMemory(const VideoMemory&) = delete;
  VideoMemory& operator=(const VideoMemory&) = delete;
  /// @}

  /// Its size in bytes.
  uint32_t Size() const { return size_; }
  /// The shared memory file behind it.
  int Fd() const { return fd_; }
  /// The whole memory, as the program's side of the machine reaches it.
  uint8_t* Host() const { return host_; }
  /// The same memory through a read-only mapping of its own, for the monitors:
  /// they scan it while the program draws, with no lock, as a CRT scans the
  /// memory the processor writes; the picture-move count
  /// (cpu::PictureMove) tells them whether a copy of it is whole.
  /// Reads through it are not accesses to the program's objects.
  const uint8_t* ScanHost() const { return scan_; }

  /// Shows video memory from byte `offset` on in window A (0) or B (1). An
  /// offset whose 64 KB would run past the memory shows scratch space.
  void MoveWindow(int window, uint32_t offset);
  /// The offset window A (0) or B (1) shows.
  uint32_t WindowOffset(int window) const { return offset_[window]; }
  /// Reads through window B instead of A.
  void SetReadWindow(int window);

  /// Zeroes the first `size` bytes (at most all of it).
  void Clear(uint32_t size);

 private:
  uint8_t* WindowHost(int window) const;
  void Publish();

  uint32_t size_;
  DescriptorTable& descriptors_;
  int fd_ = -1;
  uint8_t* host_ = nullptr;
  const uint8_t* scan_ = nullptr;
  uint32_t offset_[2] = {0, 0};
  int read_window_ = 0;
};

}  // namespace lifebench::machine::video
