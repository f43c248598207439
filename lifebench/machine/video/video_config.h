/// @file
/// How a machine's video side is built: the adapter and its memory.
#pragma once

#include <cstdint>

#include "lifebench/machine/video/adapter_profile.h"

namespace lifebench::machine::video {

/// The video side of a machine::MachineConfig.
struct VideoConfig {
  /// What the VBE BIOS reports and offers; the default is "vbe2".
  AdapterProfile Profile = AdapterProfiles().front();
  /// Video memory, 8 MB by default.
  uint32_t MemoryBytes = 8u << 20;
};

}  // namespace lifebench::machine::video
