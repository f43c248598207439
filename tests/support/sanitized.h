// Whether this test binary, and so the executables it runs, are built with a
// sanitizer. Their runtimes need what some host limits take away (the
// address space for shadow memory, free descriptors for their checks), so
// tests of those limits skip under them.
#pragma once

namespace lifebench::testing_support {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace lifebench::testing_support
