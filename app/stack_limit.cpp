#include "app/stack_limit.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace lifebench::app {

bool EnsureStack() {
  constexpr rlim_t kNeeded = rlim_t{kStackNeededKiB} * 1024;
  constexpr rlim_t kWanted = rlim_t{8} * 1024 * 1024;  // the usual default
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur >= kNeeded) return true;
  const rlim_t raised = std::min(kWanted, limit.rlim_max);
  if (raised < kNeeded) {
    // Formatted into a small buffer and written at once: fprintf to the
    // unbuffered stderr takes a buffer of 8 KiB on the stack.
    char line[128];
    const int n =
        std::snprintf(line, sizeof line,
                      "lifebench: the stack is limited to %lu KiB (ulimit -s); it needs %lu KiB\n",
                      static_cast<unsigned long>(limit.rlim_max / 1024), kStackNeededKiB);
    if (n > 0)
      (void)!::write(STDERR_FILENO, line, std::min(sizeof line - 1, static_cast<size_t>(n)));
    return false;
  }
  limit.rlim_cur = raised;
  setrlimit(RLIMIT_STACK, &limit);
  // The main flow's stack grows to the new limit; threads take the size
  // the C library read at the start unless told otherwise.
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_attr_setstacksize(&attributes, raised);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
  }
  return true;
}

}  // namespace lifebench::app
