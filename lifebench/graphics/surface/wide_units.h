// 32-byte units for the row loops that move or fill rows faster than a call
// of memcpy or memset per row: one load or store each where the processor
// has them (the AVX2 clone), two otherwise.
#pragma once

#include <cstdint>
#include <cstring>

// ThreadSanitizer's run-time is not up yet when the loader calls a clone's
// resolver, so a build under it takes the plain version.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define LIFEBENCH_WIDE_UNITS [[gnu::target_clones("avx2", "default")]]
#define LIFEBENCH_WIDEST_UNITS [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#else
#define LIFEBENCH_WIDE_UNITS
#define LIFEBENCH_WIDEST_UNITS
#endif

namespace lifebench::graphics::flat {

typedef uint8_t Unit32 __attribute__((vector_size(32)));
// 64-byte units: one store each in the clone for processors with 64-byte
// vectors (LIFEBENCH_WIDEST_UNITS), two or four in the others.
typedef uint8_t Unit64 __attribute__((vector_size(64)));

// Stores `value` into `count` bytes, at least one unit's worth: an unaligned
// unit at each end and aligned ones between them, so that no unit between
// the ends crosses a line.
template <class Unit>
inline void StoreUnits(uint8_t* p, uint32_t count, uint8_t value) {
  constexpr uintptr_t kSize = sizeof(Unit);
  Unit unit = Unit{} + value;
  uint8_t* last = p + count - kSize;
  std::memcpy(p, &unit, kSize);
  auto* q = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + kSize) & ~(kSize - 1));
  for (; q < last; q += kSize) *reinterpret_cast<Unit*>(q) = unit;
  std::memcpy(last, &unit, kSize);
}

}  // namespace lifebench::graphics::flat
