// How a machine's video side is built: the adapter, its memory and the monitor.
#pragma once

#include <cstdint>

#include "lifebench/machine/monitor/monitor.h"
#include "lifebench/machine/video/adapter_profile.h"

namespace machine::video {

struct VideoConfig {
  AdapterProfile Profile = AdapterProfiles().front();
  uint32_t MemoryBytes = 8u << 20;
  monitor::MonitorKind Monitor = monitor::MonitorKind::kNone;
};

}  // namespace machine::video
