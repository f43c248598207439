// Whether this test binary, and so the executables it runs, are built with a
// sanitizer. Their runtimes need what some host limits take away (the
// address space for shadow memory, free descriptors for their checks), so
// tests of those limits skip under them.
#pragma once

namespace lifebench::testing_support {

// GCC says so with its own macros; clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LIFEBENCH_TESTS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LIFEBENCH_TESTS_SANITIZED 1
#endif
#endif

#ifdef LIFEBENCH_TESTS_SANITIZED
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace lifebench::testing_support
