/// @file
/// The DOS error codes the machine's DOS returns in AX with carry set, which
/// a program also gives as its exit status.
#pragma once

#include <cstdint>

/// The DOS error codes.
namespace lifebench::machine::dos_error {
inline constexpr uint16_t kInvalidFunction = 1;  ///< no such function
inline constexpr uint16_t kInvalidHandle = 6;    ///< the handle is not open
inline constexpr uint16_t kWriteFault = 29;      ///< writing failed
}  // namespace lifebench::machine::dos_error
