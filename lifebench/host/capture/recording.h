/// @file
/// A recording of the pictures a run shows, kept as an animated GIF: it starts
/// with the first picture the program moved into video memory (caught as the
/// move ends, not by sampling), goes on with whole frames taken from the
/// adapter up to 50 times a second, timed by the machine's clock, and ends
/// with the last picture shown before text mode (the one a screenshot saves).
/// Frames of a mode of another size than the first are left out. A program
/// that never moves a picture in is recorded from the start.
/// The file is written whole or not at all (see output_file.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "lifebench/formats/gif_animation.h"
#include "lifebench/host/capture/screenshot.h"

namespace lifebench::host::capture {

/// Empty when `path` names a GIF file that can be written; otherwise the reason.
std::string CheckRecordingPath(const std::string& path);

/// Takes frames from the moment it is made until Finish.
class Recording final : machine::Observer {
 public:
  /// How often the frames are taken at most: 50 a second.
  static constexpr int kMaxFramesPerSecond = 50;

  /// Starts taking frames, `frames_per_second` of them (1 to 50), on a
  /// thread of its own unless `sampled_by_caller` (tests, with the manual
  /// clock, call TakeFrame themselves).
  explicit Recording(machine::Machine& machine, bool sampled_by_caller = false,
                     int frames_per_second = kMaxFramesPerSecond);
  ~Recording();
  /// Not copyable: the file being written has one owner.
  /// @{
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  /// @}

  /// Takes the picture shown now, if a graphics mode is set.
  void TakeFrame();
  /// Stops taking frames, adds the last picture shown and writes the file.
  /// False with the reason when no picture was shown or the file cannot be written.
  bool Finish(const std::string& path, std::string& error);

 private:
  void Stop();
  uint32_t NowCs() const;
  void FirstPicture(const machine::video::Frame& first) override;
  void Stopping() override;

  machine::Machine& machine_;
  LastPicture last_;  ///< the picture that ends the recording
  const std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;  ///< the animation, first_moves_, observing_ and stop_
  std::condition_variable wake_;
  bool stop_ = false;
  bool observing_ = true;  ///< false once the machine has stopped
  /// The move count of the first picture: frames sampled before it are left out.
  std::optional<uint32_t> first_moves_;
  uint32_t first_cs_ = 0;  ///< when the first picture came
  std::optional<formats::GifAnimation> animation_{std::in_place};
  std::thread thread_;
};

}  // namespace lifebench::host::capture
