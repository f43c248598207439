#include "lifebench/host/capture/recording.h"

#include <algorithm>
#include <vector>

#include "lifebench/host/capture/screenshot.h"
#include "lifebench/host/output_file.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/video_adapter.h"

namespace lifebench::host::capture {

std::string CheckRecordingPath(const std::string& path) {
  if (!HasExtension(path, ".gif")) return path + ": a recording is written as .gif";
  return CheckOutputPath(path);
}

Recording::Recording(machine::Machine& machine, bool sampled_by_caller, int frames_per_second)
    : machine_(machine), last_(machine), start_(machine.Interrupts().Now()) {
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

Recording::~Recording() { Stop(); }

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
  machine::video::Frame frame = machine_.Video().Snapshot();
  if (!frame.Valid()) return;
  uint32_t at = NowCs();
  std::lock_guard lock(mutex_);
  animation_.Add(ImageOf(frame), at);  // false for a picture of another size: left out
}

bool Recording::Finish(const std::string& path, std::string& error) {
  Stop();
  std::vector<uint8_t> bytes;
  machine::video::Frame last = last_.Frame();
  uint32_t now = NowCs();
  {
    std::lock_guard lock(mutex_);
    if (last.Valid()) animation_.Add(ImageOf(last), now);
    if (!animation_.Finish(now, bytes)) {
      error = animation_.Frames() == 0 ? "no picture was shown to record"
                                       : "the GIF encoder failed (out of memory?)";
      return false;
    }
  }
  return WriteOutputFile(path, bytes.data(), bytes.size(), error);
}

}  // namespace lifebench::host::capture
