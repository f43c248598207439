// 32-byte units for the row loops that move or fill rows faster than a call
// of memcpy or memset per row: one load or store each where the processor
// has them (the AVX2 clone), two otherwise.
#pragma once

#include <cstdint>

// ThreadSanitizer's run-time is not up yet when the loader calls a clone's
// resolver, so a build under it takes the plain version.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define LIFEBENCH_WIDE_UNITS [[gnu::target_clones("avx2", "default")]]
#define LIFEBENCH_WIDEST_UNITS [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#else
#define LIFEBENCH_WIDE_UNITS
#define LIFEBENCH_WIDEST_UNITS
#endif

namespace graphics::flat {

typedef uint8_t Unit32 __attribute__((vector_size(32)));
// 64-byte units: one store each in the clone for processors with 64-byte
// vectors (LIFEBENCH_WIDEST_UNITS), two or four in the others.
typedef uint8_t Unit64 __attribute__((vector_size(64)));

}  // namespace graphics::flat
