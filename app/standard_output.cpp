/*
 * Writes text straight to the standard output descriptor until all of it is out or an error stops
 * it, then turns the errno into an exit status.
 */
#include "app/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lifebench/host/standard_streams.h"
#include "lifebench/machine/dos_error.h"
#include "lifebench/rtl/runtime.h"

namespace lifebench::app {

int WriteStandardOutput(std::string_view text) {
  // A stream closed at the start counts as EBADF without a write being tried.
  int failure = host::HoldClosedStandardStreams().Output ? EBADF : 0;
  while (failure == 0 && !text.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    // A write may take only part of the text; the rest goes round again, as does all of it after
    // EINTR.
    if (n > 0)
      text.remove_prefix(static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
      failure = n == 0 ? EIO : errno;
  }
  if (failure == 0) return 0;
  std::fprintf(stderr, "lifebench: cannot write to standard output: %s\n", std::strerror(failure));
  if (failure == ENOSPC) return rtl::runtime_error::kDiskWrite;
  if (failure == EBADF) return machine::dos_error::kInvalidHandle;
  return machine::dos_error::kWriteFault;
}

}  // namespace lifebench::app
