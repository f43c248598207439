// One run's measured figures as JSON, both ways: the report's form of a run
// (without what is derived from it), which a copy in rate mode also sends
// its parent.
#pragma once

#include <nlohmann/json.hpp>

#include "app/run.h"

namespace lifebench::app {

// status, count, ticks, wall_seconds, seed, cpu_seconds {main_flow,
// interrupt_thread}, context_switches {voluntary, involuntary},
// steal_share (or null), load_average.
nlohmann::json RunFigures(const RunResult& run);
// The run back from RunFigures' form; throws nlohmann::json::exception
// for anything else.
RunResult RunFromFigures(const nlohmann::json& figures);

}  // namespace lifebench::app
