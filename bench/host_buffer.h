// Plain host memory for the memory limits and the boards with no machine
// beneath them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace lifebench::peers {

// Plain host memory for the limits, page-aligned as the machine's blocks
// are: a host block move whose target lies a few bytes past its source modulo
// 4 KB runs many times slower, and a limit must not be that slow case.
class HostBuffer {
 public:
  explicit HostBuffer(std::size_t size)
      : size_(size), bytes_(static_cast<uint8_t*>(std::aligned_alloc(kPage, Rounded(size)))) {
    if (!bytes_) throw std::bad_alloc();
    std::memset(bytes_.get(), 0, size);
  }
  uint8_t* data() { return bytes_.get(); }
  std::size_t size() const { return size_; }

 private:
  static constexpr std::size_t kPage = 4096;
  static std::size_t Rounded(std::size_t size) { return (size + kPage - 1) / kPage * kPage; }
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::size_t size_;
  std::unique_ptr<uint8_t[], Free> bytes_;
};

}  // namespace lifebench::peers
