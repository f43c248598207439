#include "lifebench/machine/video/video_adapter.h"

#include <algorithm>
#include <cstring>

#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/vbe_bios.h"

namespace lifebench::machine::video {

VideoAdapter::VideoAdapter(Machine& machine, const VideoConfig& config)
    : machine_(machine),
      profile_(config.Profile),
      memory_(std::make_unique<VideoMemory>(config.MemoryBytes, machine.Descriptors())),
      ports_(std::make_unique<VgaPorts>(machine.Ports())),
      bios_(std::make_unique<VbeBios>(machine, *this, profile_)) {
  if (profile_.LinearFrameBuffer)
    machine.AddPhysicalRegion(kFrameBufferPhysical, memory_->Size(), memory_->Fd(), 0);
  machine.SetRealModeInterrupt(
      0x10, [this](RealModeRegisters& r) { bios_->Service(r, (uint32_t{r.ES} << 4) + r.DI()); });
  // In protected mode INT 10h takes the same registers; ES is a selector there.
  machine.SetVector(0x10, machine.HostCode([this, &machine](Registers& r) {
    RealModeRegisters real;
    real.EAX = r.AX;
    real.EBX = r.BX;
    real.ECX = r.CX;
    real.EDX = r.DX;
    real.EDI = r.DI;
    bios_->Service(real, machine.Descriptors().Base(r.ES) + r.DI);
    r.AX = real.AX();
    r.BX = real.BX();
    r.DX = real.DX();
  }));
}

// Defined here because the unique_ptr must see VbeBios complete, and the header only declares it.
VideoAdapter::~VideoAdapter() = default;

DisplayMode VideoAdapter::Mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

uint64_t VideoAdapter::ModeSerial() const {
  std::lock_guard lock(mutex_);
  return mode_serial_;
}

void VideoAdapter::SetMode(const DisplayMode& mode, bool clear) {
  // The picture the mode set ends, for whoever watches; told once the
  // adapter is unlocked, so an observer may look at it.
  Frame ended;
  {
    std::lock_guard lock(mutex_);
    if (mode_.Graphics && machine_.Observed()) ended = SnapshotLocked();
    SetModeLocked(mode, clear);
  }
  if (ended.Valid()) machine_.FrameShown(ended);
}

void VideoAdapter::SetModeLocked(const DisplayMode& mode, bool clear) {
  if (clear) {
    uint32_t frame = uint32_t{mode.BytesPerRow} * mode.Height;
    uint32_t used = (std::max(frame, cleared_high_) + 0xFFFFu) & ~0xFFFFu;
    memory_->Clear(used);
    cleared_high_ = frame;
  } else {
    cleared_high_ = std::max(cleared_high_, uint32_t{mode.BytesPerRow} * mode.Height);
  }
  mode_ = mode;
  ++mode_serial_;
  machine_.Processor().FirstPictureWanted.store(mode.Graphics && machine_.Observed(),
                                                std::memory_order_relaxed);
  memory_->MoveWindow(0, 0);
  memory_->MoveWindow(1, 0);
  ports_->SetDac(DefaultDac());
}

Frame VideoAdapter::SnapshotLocked() const {
  Frame frame;
  frame.Mode = mode_;
  frame.ModeSerial = mode_serial_;
  frame.Dac = ports_->Dac();
  if (!mode_.Graphics) return frame;
  frame.Pixels.resize(size_t{mode_.Width} * mode_.Height);
  // The program's moves bump the count before and after (cpu::PictureMove):
  // the same even count on both sides of the copy means no move ran in it.
  std::atomic<uint32_t>& moves = machine_.Processor().PictureMoves;
  frame.Moves = moves.load(std::memory_order_acquire);
  const uint8_t* vram = memory_->ScanHost();
  for (uint32_t y = 0; y < mode_.Height; ++y)
    std::memcpy(&frame.Pixels[size_t{y} * mode_.Width], vram + size_t{y} * mode_.BytesPerRow,
                mode_.Width);
  // Read with a release half (an add of 0), so that the copy's loads stay
  // before it.
  const uint32_t after = moves.fetch_add(0, std::memory_order_acq_rel);
  frame.Whole = (frame.Moves & 1) == 0 && after == frame.Moves;
  return frame;
}

Frame VideoAdapter::Snapshot() const {
  std::lock_guard lock(mutex_);
  return SnapshotLocked();
}

void VideoAdapter::FirstPictureMoved() {
  machine_.Processor().FirstPictureWanted.store(false, std::memory_order_relaxed);
  Frame first = Snapshot();
  if (first.Valid()) machine_.FirstPicture(first);
}

}  // namespace lifebench::machine::video
