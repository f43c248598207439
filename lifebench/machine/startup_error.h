/// @file
/// Why the machine could not be built on this host. Each cause is a limit of
/// the host the user can see and change (the address space, the file
/// descriptors, a display), so a program can give each its own exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace lifebench::machine {

/// What the host lacked when a machine::Machine was built.
enum class StartupCause {
  kAddressSpace,     ///< the 4 GiB reservation or a mapping refused (ulimit -v)
  kFileDescriptors,  ///< no descriptor free (ulimit -n)
  kDisplay,          ///< no display or terminal for the monitor asked for
  kHost,             ///< any other refusal of the host
};

/// Thrown by the machine::Machine constructor when the host refuses it
/// something; what() is one line saying what and, for a limit, which one.
class StartupError : public std::runtime_error {
 public:
  /// An error of `cause` described by `what`.
  StartupError(StartupCause cause, const std::string& what)
      : std::runtime_error(what), cause_(cause) {}
  /// What the host lacked.
  StartupCause Cause() const { return cause_; }

 private:
  StartupCause cause_;
};

/// Throws the StartupError for a host call that failed with the current
/// errno: `what` names the call's purpose ("video memory: memfd_create").
/// EMFILE and ENFILE say no descriptor was free, ENOMEM that the address
/// space is full or limited; the message then says which limit and what it is.
[[noreturn]] void ThrowHostFailure(const std::string& what);

}  // namespace lifebench::machine
