/// @file
/// How a machine's video side is built: the adapter, its memory and the monitor.
#pragma once

#include <cstdint>

#include "lifebench/machine/monitor/monitor.h"
#include "lifebench/machine/video/adapter_profile.h"

namespace lifebench::machine::video {

/// The video side of a machine::MachineConfig.
struct VideoConfig {
  /// What the VBE BIOS reports and offers; the default is "vbe2".
  AdapterProfile Profile = AdapterProfiles().front();
  /// Video memory, 8 MB by default.
  uint32_t MemoryBytes = 8u << 20;
  /// What shows the picture; none by default.
  monitor::MonitorKind Monitor = monitor::MonitorKind::kNone;
  /// How the monitor shows the picture (terminal colours, window scale).
  monitor::MonitorSettings Settings;
};

}  // namespace lifebench::machine::video
