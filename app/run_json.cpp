/*
 * Maps a run's figures to nested JSON and back. The two functions share their key names, so a key
 * changed in one must change in the other. Mode, Adapter and Monitor are not carried: a run read
 * back has them empty.
 */
#include "app/run_json.h"

namespace lifebench::app {

using nlohmann::json;

json RunFigures(const RunResult& r) {
  const RunUsage& u = r.Usage;
  return {{"status", r.Status},
          {"count", r.Count},
          {"ticks", r.Ticks},
          {"wall_seconds", r.WallSeconds},
          {"seed", r.Seed},
          {"cpu_seconds",
           {{"main_flow", u.MainCpuSeconds}, {"interrupt_thread", u.InterruptCpuSeconds}}},
          {"context_switches",
           {{"voluntary", u.VoluntarySwitches}, {"involuntary", u.InvoluntarySwitches}}},
          {"steal_share", u.StealShare ? json(*u.StealShare) : json(nullptr)},
          {"load_average", u.LoadAverage}};
}

// at() throws on a missing key; keys not asked for here are ignored.
RunResult RunFromFigures(const json& j) {
  RunResult r;
  r.Status = j.at("status");
  r.Count = j.at("count");
  r.Ticks = j.at("ticks");
  r.WallSeconds = j.at("wall_seconds");
  r.Seed = j.at("seed");
  r.Usage.MainCpuSeconds = j.at("cpu_seconds").at("main_flow");
  r.Usage.InterruptCpuSeconds = j.at("cpu_seconds").at("interrupt_thread");
  r.Usage.VoluntarySwitches = j.at("context_switches").at("voluntary");
  r.Usage.InvoluntarySwitches = j.at("context_switches").at("involuntary");
  if (!j.at("steal_share").is_null()) r.Usage.StealShare = j.at("steal_share").get<double>();
  r.Usage.LoadAverage = j.at("load_average");
  return r;
}

}  // namespace lifebench::app
