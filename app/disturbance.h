// When a run's figure cannot be trusted: the rules that say a run was
// disturbed by the host, each on figures alone (pure functions), so that a
// warning names what was seen.
//
// A run is disturbed when
//  - its main flow had the processor for less than 90 % of its wall time
//    (the loop never waits, so the rest went to something else),
//  - its main flow was switched out against its will more than 50 times a
//    second of wall time,
//  - the one-minute load when it began was at or above the usable cores,
//  - the host's steal time was above 3 % of all processors' time over it.
// The runs as a whole are uneven when their coefficient of variation
// (generations per second) is above 5 %.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/run_usage.h"

namespace lifebench::app {

inline constexpr double kLeastMainCpuShare = 0.90;
inline constexpr double kMostInvoluntaryPerSecond = 50;
inline constexpr double kMostStealShare = 0.03;
inline constexpr double kMostVariation = 0.05;

// Each rule the run broke, as a phrase ("the main flow had the processor
// 62 % of its wall time"); empty for an undisturbed run.
std::vector<std::string> DisturbanceReasons(const RunUsage& usage, double wall_seconds,
                                            int usable_cores);
// The phrase for runs that vary too much, or none.
std::optional<std::string> VariationReason(double coefficient_of_variation);

}  // namespace lifebench::app
