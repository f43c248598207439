/*
 * Backs video memory with one shared memory file, mapped once for reading and writing and once
 * read-only for scanning. Moving a window copies nothing: it stores an offset, and Publish hands
 * the descriptor table the host addresses that the window range now stands for.
 */
#include "lifebench/machine/video/video_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "lifebench/machine/descriptor_table.h"
#include "lifebench/machine/host_fd.h"
#include "lifebench/machine/startup_error.h"

namespace lifebench::machine::video {
namespace {

[[noreturn]] void HostFailure(const char* what) {
  ThrowHostFailure(std::string("video memory: ") + what);
}

}  // namespace

VideoMemory::VideoMemory(uint32_t size, DescriptorTable& descriptors)
    : size_(size), descriptors_(descriptors) {
  fd_ = AboveStandardStreams(memfd_create("video-memory", MFD_CLOEXEC));
  if (fd_ < 0) HostFailure("memfd_create");
  // The scratch space behind the memory takes a window moved past its end.
  off_t total = off_t{size} + kWindowSize;
  if (ftruncate(fd_, total) != 0) HostFailure("ftruncate");
  void* p = mmap(nullptr, static_cast<size_t>(total), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) HostFailure("mmap");
  host_ = static_cast<uint8_t*>(p);
  p = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) HostFailure("mmap");
  scan_ = static_cast<const uint8_t*>(p);
  Publish();
}

VideoMemory::~VideoMemory() {
  // The aperture is withdrawn first, so the descriptor table no longer holds pointers into the
  // mapping when it goes.
  descriptors_.SetAperture(0, 0, nullptr, nullptr);
  munmap(host_, size_t{size_} + kWindowSize);
  munmap(const_cast<uint8_t*>(scan_), size_);
  close(fd_);
}

uint8_t* VideoMemory::WindowHost(int window) const {
  uint64_t offset = offset_[window];
  // With 8 MB, offset 7F0000h is the last that fits; 7F0001h gets the scratch space at host_ +
  // size_. The 64-bit sum keeps a huge offset from wrapping past this test.
  if (offset + kWindowSize > size_) return host_ + size_;
  return host_ + offset;
}

void VideoMemory::MoveWindow(int window, uint32_t offset) {
  offset_[window] = offset;
  Publish();
}

void VideoMemory::SetReadWindow(int window) {
  read_window_ = window;
  Publish();
}

void VideoMemory::Publish() {
  // Reads follow the chosen read window, while writes go to window A whatever that choice is.
  descriptors_.SetAperture(kWindowBase, kWindowSize, WindowHost(read_window_), WindowHost(0));
}

void VideoMemory::Clear(uint32_t size) { std::memset(host_, 0, std::min(size, size_)); }

}  // namespace lifebench::machine::video
