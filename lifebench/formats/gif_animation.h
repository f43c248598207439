/// @file
/// An animated GIF, built frame by frame in memory. Each frame is the picture
/// shown from its time on; a frame holds only the rectangle that changed since
/// the one before, in a colour table of the first 2, 4 ... 256 palette entries
/// its pixels need (the global table is the first frame's whole palette). A
/// picture that repeats the one before adds nothing: the one before lasts
/// longer. Frames come at most every two hundredths of a second, the shortest
/// delay viewers honour; a picture that comes sooner replaces the one waiting.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "lifebench/formats/indexed_image.h"

namespace lifebench::formats {

/// The animation being built; Finish gives the file.
class GifAnimation {
 public:
  /// The shortest delay between frames, in hundredths of a second.
  static constexpr uint32_t kShortestDelayCs = 2;

  GifAnimation();
  ~GifAnimation();
  /// Not copyable: the file being written has one owner.
  /// @{
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;
  /// @}

  /// Adds the picture shown from `at_cs` hundredths of a second (never less
  /// than the last one's). False, and nothing added, when its size is not the
  /// first picture's.
  bool Add(const IndexedImage& image, uint32_t at_cs);
  /// The whole file, the last picture shown until `end_cs`; false when no
  /// picture was added or the encoder failed.
  bool Finish(uint32_t end_cs, std::vector<uint8_t>& file);
  /// Frames written or waiting so far.
  size_t Frames() const { return frames_ + (waiting_ ? 1 : 0); }

 private:
  struct Writer;
  bool Start();
  bool Write(uint32_t delay_cs);

  std::unique_ptr<Writer> writer_;  ///< giflib's, open from the first frame written
  uint16_t width_ = 0, height_ = 0;
  std::array<uint8_t, 768> global_{};  ///< the colour table in the header
  /// The picture as a viewer shows it after the frames written, and after the
  /// one waiting for its delay.
  std::vector<uint8_t> written_, shown_;
  std::array<uint8_t, 768> written_palette_{}, shown_palette_{};
  bool waiting_ = false;
  uint32_t waiting_since_cs_ = 0;
  size_t frames_ = 0;
  std::vector<uint8_t> file_;
};

}  // namespace lifebench::formats
