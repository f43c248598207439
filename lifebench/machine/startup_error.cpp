/*
 * Turns the errno of a failed host call into a StartupError whose cause and text name the
 * exhausted resource. For a per-process limit it asks the host for the current value, so the user
 * sees the number to raise.
 */
#include "lifebench/machine/startup_error.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace lifebench::machine {
void ThrowHostFailure(const std::string& what) {
  // Saved first: building the strings and calling getrlimit() may overwrite errno.
  const int error = errno;
  const std::string reason = what + ": " + std::strerror(error);
  rlimit limit{};
  if (error == EMFILE || error == ENFILE) {
    std::string detail =
        error == ENFILE ? "the system's table of open files is full" : "the process may have ";
    if (error == EMFILE && getrlimit(RLIMIT_NOFILE, &limit) == 0)
      detail += std::to_string(limit.rlim_cur) + " open at once (ulimit -n)";
    throw StartupError(StartupCause::kFileDescriptors,
                       reason + ": no file descriptor was free; " + detail);
  }
  if (error == ENOMEM) {
    std::string detail = "the address space is full";
    // An unlimited or unreadable limit keeps the general wording. The limit is in bytes, so
    // 2147483648 prints as 2097152 KiB.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      detail = "the address space is limited to " + std::to_string(limit.rlim_cur / 1024) + " KiB" +
               " (ulimit -v)";
    throw StartupError(StartupCause::kAddressSpace,
                       reason + ": " + detail +
                           "; the machine needs about 4.1 GiB of it (4,300,000 KiB), 4 GiB of "
                           "that reserved for its linear memory and mostly never used");
  }
  throw StartupError(StartupCause::kHost, reason);
}

}  // namespace lifebench::machine
