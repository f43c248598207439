#include "lifebench/host/capture/recording.h"

#include <algorithm>
#include <vector>

#include "lifebench/host/capture/screenshot.h"
#include "lifebench/host/output_file.h"
#include "lifebench/host/whole_frames.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::host::capture {

std::string CheckRecordingPath(const std::string& path) {
  if (!HasExtension(path, ".gif")) return path + ": a recording is written as .gif";
  return CheckOutputPath(path);
}

Recording::Recording(machine::Machine& machine, bool sampled_by_caller, int frames_per_second)
    : machine_(machine), last_(machine), start_(machine.Interrupts().Now()) {
  machine.Observe(*this);
  if (sampled_by_caller) return;
  const std::chrono::microseconds period(1000000 /
                                         std::clamp(frames_per_second, 1, kMaxFramesPerSecond));
  thread_ = std::thread([this, period] {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      lock.unlock();
      TakeFrame();
      lock.lock();
      wake_.wait_for(lock, period, [this] { return stop_; });
    }
  });
}

// The machine calls its observers with them locked: the lock here is let go
// first.
Recording::~Recording() {
  Stop();
  bool observing = false;
  {
    std::lock_guard lock(mutex_);
    observing = observing_;
  }
  if (observing) machine_.Unobserve(*this);
}

void Recording::Stopping() {
  std::lock_guard lock(mutex_);
  observing_ = false;
}

// Whatever was sampled before (the cleared screen) is dropped: the recording
// begins with this picture.
void Recording::FirstPicture(const machine::video::Frame& first) {
  std::lock_guard lock(mutex_);
  animation_.emplace();
  first_cs_ = NowCs();
  animation_->Add(ImageOf(first), first_cs_);
  first_moves_ = first.Moves;
}

void Recording::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

uint32_t Recording::NowCs() const {
  auto since = machine_.Interrupts().Now() - start_;
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count() / 10);
}

void Recording::TakeFrame() {
  // A frame torn by every take is skipped: the one before stays on.
  std::optional<machine::video::Frame> frame = TakeWholeFrame(machine_.Video());
  if (!frame || !frame->Valid()) return;
  // Timed under the lock, so that times come in the order frames are added.
  std::lock_guard lock(mutex_);
  const uint32_t now = NowCs();
  if (first_moves_) {
    if (frame->Moves < *first_moves_) return;  // taken before the first picture
    // A frame sooner than the animation's shortest delay would replace it.
    if (now < first_cs_ + formats::GifAnimation::kShortestDelayCs) return;
  }
  animation_->Add(ImageOf(*frame), now);  // false for a picture of another size: left out
}

bool Recording::Finish(const std::string& path, std::string& error) {
  Stop();
  std::vector<uint8_t> bytes;
  machine::video::Frame last = last_.Frame();
  uint32_t now = NowCs();
  {
    std::lock_guard lock(mutex_);
    if (last.Valid()) animation_->Add(ImageOf(last), now);
    if (!animation_->Finish(now, bytes)) {
      error = animation_->Frames() == 0 ? "no picture was shown to record"
                                        : "the GIF encoder failed (out of memory?)";
      return false;
    }
  }
  return WriteOutputFile(path, bytes.data(), bytes.size(), error);
}

}  // namespace lifebench::host::capture
