// Wide units for the row loops that move or fill rows faster than a call of
// memcpy or memset per row, and the clones those loops take per processor
// level: each level's clone holds its units in registers of the level's
// width (16 bytes on the baseline, 32 with AVX2, 64 with AVX-512).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "lifebench/graphics/surface/processor_level.h"

// A clone's definition: compiled for one level's instructions. Its body is an
// always-inline template, so that all it calls is compiled for that level.
// A clone adds its level's features to those the build was made for, so the
// always-inline bodies (compiled for the build's own) fit into every clone
// whatever -march the build names; naming a whole level instead would take
// features away from a build for a higher level or for a processor of its own.
#if defined(__x86_64__) && defined(__GNUC__)
#define LIFEBENCH_FOR_V3 [[gnu::target("popcnt,avx,avx2,bmi,bmi2,f16c,fma,lzcnt,movbe")]]
#define LIFEBENCH_FOR_V4                                                         \
  [[gnu::target(                                                                 \
      "popcnt,avx,avx2,bmi,bmi2,f16c,fma,lzcnt,movbe,avx512f,avx512bw,avx512cd," \
      "avx512dq,avx512vl")]]
#else
#define LIFEBENCH_FOR_V3
#define LIFEBENCH_FOR_V4
#endif
#define LIFEBENCH_CLONE_BODY [[gnu::always_inline]] inline

namespace lifebench::graphics::flat {

typedef uint8_t Lane16 __attribute__((vector_size(16)));
typedef uint8_t Lane32 __attribute__((vector_size(32)));
typedef uint8_t Lane64 __attribute__((vector_size(64)));

// A function's clones, one per level from the baseline up (a level that
// gains nothing repeats the clone below it), called through a pointer that
// the first call sets to the clone for DispatchLevel(). The pointer is the
// same for every thread, so a race on the first call stores the same value.
template <class Fn>
struct ClonesOf;

template <class R, class... A>
struct ClonesOf<R (*)(A...)> {
  template <const std::array<R (*)(A...), 4>& kClones>
  struct Dispatch {
    static R Call(A... args) { return chosen.load(std::memory_order_relaxed)(args...); }

   private:
    static R First(A... args) {
      R (*clone)(A...) = kClones[static_cast<std::size_t>(DispatchLevel())];
      chosen.store(clone, std::memory_order_relaxed);
      return clone(args...);
    }
    static constinit inline std::atomic<R (*)(A...)> chosen{&First};
  };
};

template <auto& kClones>
using Dispatch = typename ClonesOf<
    typename std::remove_cvref_t<decltype(kClones)>::value_type>::template Dispatch<kClones>;

// kBytes bytes in registers of one lane each.
template <std::size_t kBytes, class Lane>
struct Units {
  static constexpr std::size_t kLanes = kBytes / sizeof(Lane);
  Lane Part[kLanes];

  LIFEBENCH_CLONE_BODY void Load(const uint8_t* p) {
    for (std::size_t i = 0; i < kLanes; ++i)
      std::memcpy(&Part[i], p + i * sizeof(Lane), sizeof(Lane));
  }
  LIFEBENCH_CLONE_BODY void Store(uint8_t* p) const {
    for (std::size_t i = 0; i < kLanes; ++i)
      std::memcpy(p + i * sizeof(Lane), &Part[i], sizeof(Lane));
  }
};

// Stores `value` into `count` bytes, at least kBytes: an unaligned unit of
// kBytes at each end and aligned ones between them, so that no unit between
// the ends crosses a line. The lane must be the clone's register width: for
// a wider one GCC builds the broadcast byte by byte on the stack.
template <std::size_t kBytes, class Lane>
LIFEBENCH_CLONE_BODY void StoreUnits(uint8_t* p, uint32_t count, uint8_t value) {
  // No lambda for the unit's stores: with the lane captured in one, GCC
  // builds the broadcast in the clones a byte at a time.
  const Lane lane = Lane{} + value;
  uint8_t* last = p + count - kBytes;
  for (std::size_t i = 0; i < kBytes; i += sizeof(Lane)) std::memcpy(p + i, &lane, sizeof(Lane));
  auto* q = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + kBytes) & ~(kBytes - 1));
  for (; q < last; q += kBytes)
    for (std::size_t i = 0; i < kBytes; i += sizeof(Lane)) std::memcpy(q + i, &lane, sizeof(Lane));
  for (std::size_t i = 0; i < kBytes; i += sizeof(Lane)) std::memcpy(last + i, &lane, sizeof(Lane));
}

}  // namespace lifebench::graphics::flat
