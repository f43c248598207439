/*
 * Turns a run's measured figures into phrases that say why it counts as disturbed. Each rule is
 * checked by itself, so one run can yield several phrases, in the order of the checks.
 */
#include "app/disturbance.h"

#include <cstdio>

namespace lifebench::app {
namespace {

// Text beyond 159 characters is cut.
template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

std::vector<std::string> DisturbanceReasons(const RunUsage& usage, double wall_seconds,
                                            int usable_cores) {
  std::vector<std::string> reasons;
  // Without a wall time neither a share nor a rate can be formed, so both rules are skipped.
  if (wall_seconds > 0) {
    // 4.5 processor seconds in 6 of wall time give 0.75, reported as 75 %.
    const double share = usage.MainCpuSeconds / wall_seconds;
    if (share < kLeastMainCpuShare)
      reasons.push_back(
          Format("the main flow had the processor %.0f %% of its wall time", share * 100));
    const double switches = static_cast<double>(usage.InvoluntarySwitches) / wall_seconds;
    if (switches > kMostInvoluntaryPerSecond)
      reasons.push_back(Format("the main flow was switched out %.0f times a second", switches));
  }
  if (usable_cores > 0 && usage.LoadAverage >= usable_cores)
    reasons.push_back(Format("the load was %.2f on %d usable core%s", usage.LoadAverage,
                             usable_cores, usable_cores == 1 ? "" : "s"));
  // An absent steal share skips the rule.
  if (usage.StealShare && *usage.StealShare > kMostStealShare)
    reasons.push_back(
        Format("the host stole %.1f %% of the processors' time", *usage.StealShare * 100));
  return reasons;
}

std::optional<std::string> VariationReason(double coefficient_of_variation) {
  // Exactly kMostVariation still passes.
  if (coefficient_of_variation <= kMostVariation) return std::nullopt;
  return Format("the runs vary by %.1f %% (coefficient of variation), more than %.0f %%",
                coefficient_of_variation * 100, kMostVariation * 100);
}

}  // namespace lifebench::app
