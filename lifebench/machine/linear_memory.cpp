/*
 * Holds the linear address space in one private anonymous mapping, so translating an address is a
 * single addition. MapShared() lays file-backed pages over parts of it, and the destructor's one
 * unmap removes those too.
 */
#include "lifebench/machine/linear_memory.h"

#include <sys/mman.h>

#include <cstring>
#include <string>

#include "lifebench/machine/startup_error.h"

namespace lifebench::machine {
namespace {

[[noreturn]] void HostFailure(const char* what) {
  ThrowHostFailure(std::string("linear memory: ") + what);
}

}  // namespace

LinearMemory::LinearMemory() {
  void* p = mmap(nullptr, kSize, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) HostFailure("cannot reserve 4 GiB");
  base_ = static_cast<uint8_t*>(p);
}

LinearMemory::~LinearMemory() { munmap(base_, kSize); }

void LinearMemory::Discard(uint32_t linear, uint32_t size) {
  // Whole pages go back to the host; the partial pages at either end are zeroed.
  constexpr uint64_t kPage = 4096;
  uint64_t begin = linear, end = uint64_t{linear} + size;
  // Rounds inwards to whole pages: 0x1800 to 0x3800 drops the page at 0x2000 and zeroes 0x800
  // bytes on each side.
  uint64_t first = (begin + kPage - 1) & ~(kPage - 1), last = end & ~(kPage - 1);
  // With no whole page inside, `first` can exceed `last`, and the subtractions below would wrap.
  if (first >= last) {
    std::memset(base_ + begin, 0, end - begin);
    return;
  }
  std::memset(base_ + begin, 0, first - begin);
  std::memset(base_ + last, 0, end - last);
  // Dropped pages read as zero because they are private and anonymous; pages placed by MapShared()
  // would show their file again.
  if (madvise(base_ + first, last - first, MADV_DONTNEED) != 0) HostFailure("madvise");
}

void LinearMemory::MapShared(uint32_t linear, int fd, uint64_t file_offset, uint32_t size) {
  // MAP_FIXED replaces the pages already there; the linear address and file offset must be
  // page-aligned.
  void* p = mmap(base_ + linear, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd,
                 static_cast<off_t>(file_offset));
  if (p == MAP_FAILED) HostFailure("cannot map device memory");
}

}  // namespace lifebench::machine
