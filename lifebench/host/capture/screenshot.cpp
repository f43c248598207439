/*
 * Keeps the last graphics picture of a machine and writes frames out as PNG or PCX. LastPicture
 * observes the machine: it copies frames passed to FrameShown, and reads the adapter directly
 * while a graphics mode is set. WriteScreenshot checks the path, converts the frame with ImageOf,
 * encodes it in memory and then passes the bytes to WriteOutputFile. The mutex guards both the
 * stored frame and the machine pointer, which Stopping clears.
 */
#include "lifebench/host/capture/screenshot.h"

#include <numeric>
#include <vector>

#include "lifebench/formats/pcx_writer.h"
#include "lifebench/formats/png_writer.h"
#include "lifebench/host/output_file.h"

namespace lifebench::host::capture {

LastPicture::LastPicture(machine::Machine& machine) : machine_(&machine) { machine.Observe(*this); }

// The machine calls FrameShown with its observers locked: the lock here is
// let go first.
LastPicture::~LastPicture() {
  machine::Machine* machine = nullptr;
  {
    std::lock_guard lock(mutex_);
    machine = machine_;
  }
  if (machine != nullptr) machine->Unobserve(*this);
}

machine::video::Frame LastPicture::Frame() const {
  std::lock_guard lock(mutex_);
  if (machine_ != nullptr && machine_->Video().Mode().Graphics) return machine_->Video().Snapshot();
  return last_;
}

void LastPicture::FrameShown(const machine::video::Frame& last) {
  std::lock_guard lock(mutex_);
  last_ = last;
}

// The picture on the screen as the machine goes is the last one it showed.
void LastPicture::Stopping() {
  std::lock_guard lock(mutex_);
  // The snapshot must be taken before the pointer is cleared, because from then on Frame() can
  // return nothing but last_.
  if (machine_->Video().Mode().Graphics) last_ = machine_->Video().Snapshot();
  machine_ = nullptr;
}

bool WriteScreenshot(const LastPicture& picture, const std::string& path, std::string& error) {
  // One copy serves both the validity test and the write, so a mode change in between cannot
  // affect the result.
  machine::video::Frame frame = picture.Frame();
  if (!frame.Valid()) {
    error = "no graphics mode was shown";
    return false;
  }
  return WriteScreenshot(frame, path, error);
}
void PixelsPerUnit(uint16_t width, uint16_t height, uint32_t& per_x, uint32_t& per_y) {
  // A pixel is (4 / width) wide and (3 / height) tall; pixels per unit go the other way.
  uint32_t x = 3u * width, y = 4u * height;
  // For 320 x 200, x is 960 and y is 800; their divisor 160 gives 6 and 5. For 640 x 480 both are
  // 1920, giving 1 and 1.
  uint32_t g = std::gcd(x, y);
  per_x = x / g;
  per_y = y / g;
}

formats::IndexedImage ImageOf(const machine::video::Frame& frame) {
  formats::IndexedImage image;
  image.Width = frame.Mode.Width;
  image.Height = frame.Mode.Height;
  image.Pixels = frame.Pixels;
  // Dac is a flat run of colour components, so each is scaled on its own: 0 stays 0, 32 becomes
  // 130 and 63 becomes 255.
  for (size_t i = 0; i < frame.Dac.size(); ++i) image.Palette[i] = Scale6To8(frame.Dac[i]);
  PixelsPerUnit(frame.Mode.Width, frame.Mode.Height, image.PerUnitX, image.PerUnitY);
  return image;
}

std::string CheckScreenshotPath(const std::string& path) {
  if (!HasExtension(path, ".png") && !HasExtension(path, ".pcx"))
    return path + ": a screenshot is written as .png or .pcx";
  return CheckOutputPath(path);
}

bool WriteScreenshot(const machine::video::Frame& frame, const std::string& path,
                     std::string& error) {
  if (std::string reason = CheckScreenshotPath(path); !reason.empty()) {
    error = reason;
    return false;
  }
  formats::IndexedImage image = ImageOf(frame);
  std::vector<uint8_t> bytes;
  // The path check has let through .png and .pcx alone, so whatever is not .pcx here is PNG.
  if (HasExtension(path, ".pcx")) {
    bytes = formats::EncodePcx(image);
  } else if (!formats::EncodePng(image, bytes)) {
    error = "out of memory for the PNG encoder";
    return false;
  }
  return WriteOutputFile(path, bytes.data(), bytes.size(), error);
}

}  // namespace lifebench::host::capture
