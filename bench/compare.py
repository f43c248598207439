#!/usr/bin/env python3
"""Builds the release preset, runs the side-by-side benchmarks and prints one table.

    python3 bench/compare.py                  # build, run (3 repetitions), print the table
    python3 bench/compare.py --repetitions 5 --filter 'Clear|FillRect'
    python3 bench/compare.py --json run.json  # also keep the raw Google Benchmark output
    python3 bench/compare.py --from run.json  # print the table of an earlier run
    python3 bench/compare.py --levels all     # one run per processor level this CPU runs

Each row is one case of one operation: our time per iteration, the fastest
peer's, the memory limit's (memset or memcpy of the same bytes, or the same
rows stored inline), and the two ratios as speeds: "peer time / ours"
(above 1: we are faster) and "limit time / ours" (1: we run at the memory
limit). The goal column says "met" or what was missed only for rows that
have a goal. Times and
ratios come from the paired rounds that our benchmark of each row runs after
its own timing: every side in turn, a slice of about a millisecond each,
round after round, so each ratio compares the sides over the same stretch of
the machine's time (the median over the rounds, then over the repetitions).
Our time is the median of our slices; another side's time is ours times its
ratio, so that the times shown stand in the proportion the ratios measured.
The repetitions of all benchmarks are interleaved in random order. A row with
references (boards with no machine beneath them) compares ours with the
fastest of them; the Life loop's goal, HLine's row by row and the narrowest
squares', is set against it.

--levels runs the benchmark binary once per processor level (baseline, v2,
v3, v4) with LIFEBENCH_PROCESSOR_LEVEL set, and prints a table for each;
--json then saves every level's run in one file, which --from replays.
"""

import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BINARY = os.path.join(ROOT, "build", "release", "bench", "lifebench_bench")

# Primitives SDL2_gfx draws pixel by pixel (a renderer call per pixel or per
# handful of pixels): ours must be 1.5 times as fast there.
PIXEL_BY_PIXEL = {"Circle", "Arc"}
# Bulk operations: within 10% of the memory limit at 1280 x 1024.
BULK = {"Clear", "FillRect", "CopySurface", "CopyRect", "PutImage", "GetImage"}
# The Life loop, HLine row by row and the squares of 1 and 2 pixels a side:
# within 85% of the fastest reference board, which makes the same virtual
# calls with no machine beneath it. Elsewhere a reference is shown for what
# the machine costs, without a goal of its own.
REFERENCE_GOAL = {"NextGeneration", "GenerationLoop", "HLineFullWidth"}
SQUARES = {"CopyRectSquare", "FillRectSquare"}
NARROW_SQUARES = {"k1", "k2"}
# Rectangles k x k from k = 3 (against the same rows stored inline) and
# full-width rows: within 10% of the limit in every case; HLine row by row
# only from 1024 pixels wide, where one call a row can reach memset a row.
ROWS = {"CopyRectSquare", "FillRectSquare", "CopyRectFullWidth", "FillRectFullWidth",
        "HLineFullWidth"}
LEVELS = ["baseline", "v2", "v3", "v4"]


def reference_goal(op, case):
    return op in REFERENCE_GOAL or (op in SQUARES and case in NARROW_SQUARES)


def limit_goal(op, case):
    if op in SQUARES:
        return case not in NARROW_SQUARES
    if op == "HLineFullWidth":
        return int(case.split("x")[0]) >= 1024
    return op in ROWS or (op in BULK and case.startswith("1280x1024"))


# Row order of the table: the surface operations, the drawing primitives, the loop.
OP_ORDER = ["Clear", "FillRect", "FillRectSquare", "FillRectFullWidth", "HLine",
            "HLineFullWidth", "VLine", "CopySurface", "CopyRect", "CopyRectSquare",
            "CopyRectFullWidth", "StretchCopy",
            "PutImage", "GetImage", "PackPcxRuns", "UnpackPcxRuns", "ClipLine", "Rectangle",
            "Circle", "FillCircle", "Ellipse", "FillEllipse", "Arc", "CubicBezier", "Polygon",
            "FillPolygon", "FillAnyPolygonEvenOdd", "FillAnyPolygonNonZero", "GenerationLoop",
            "NextGeneration"]


def build():
    subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release"], cwd=ROOT, check=True)


def run(args, level=None):
    cmd = [BINARY, "--benchmark_format=json",
           f"--benchmark_repetitions={args.repetitions}",
           "--benchmark_enable_random_interleaving=true",
           "--benchmark_report_aggregates_only=true",
           f"--benchmark_min_time={args.min_time}"]
    if args.pin is not None:
        cmd = ["taskset", "--cpu-list", args.pin] + cmd
    if args.filter:
        cmd.append(f"--benchmark_filter={args.filter}")
    env = dict(os.environ)
    if level is not None:
        env["LIFEBENCH_PROCESSOR_LEVEL"] = level
    out = subprocess.run(cmd, cwd=ROOT, check=True, stdout=subprocess.PIPE, env=env).stdout
    data = json.loads(out)
    data["context"]["cpu_model"] = cpu_model()
    return data


def cpu_model():
    """The processor's name and family/model, as lscpu gives them."""
    fields = {}
    try:
        out = subprocess.run(["lscpu"], check=True, stdout=subprocess.PIPE, text=True).stdout
        for line in out.splitlines():
            key, _, value = line.partition(":")
            fields[key.strip()] = value.strip()
    except (OSError, subprocess.CalledProcessError):
        return "?"
    return (f"{fields.get('Model name', '?')} (family {fields.get('CPU family', '?')}, "
            f"model {fields.get('Model', '?')})")


# The flags /proc/cpuinfo shows for what each level adds, as the library's
# dispatch checks them.
LEVEL_FLAGS = {
    "v2": {"popcnt", "ssse3", "sse4_1", "sse4_2"},
    "v3": {"avx", "avx2", "bmi1", "bmi2", "fma"},
    "v4": {"avx512f", "avx512bw", "avx512cd", "avx512dq", "avx512vl"},
}


def highest_level():
    flags = set()
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("flags"):
                flags = set(line.split(":", 1)[1].split())
                break
    highest = "baseline"
    for level in ("v2", "v3", "v4"):
        if not LEVEL_FLAGS[level] <= flags:
            break
        highest = level
    return highest


def levels_to_run(named):
    """The levels --levels names; "all" is every level up to the processor's."""
    if named == "all":
        return LEVELS[:LEVELS.index(highest_level()) + 1]
    levels = named.split(",")
    for level in levels:
        if level not in LEVELS:
            sys.exit(f"compare.py: --levels: {level!r} is not one of {', '.join(LEVELS)} or all")
    return levels


SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def medians(data, clock="real"):
    """name -> {seconds, label, error, counters} from the median aggregates."""
    result = {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("error_occurred"):
            result[name] = {"error": b.get("error_message", "error"),
                            "label": b.get("label", "")}
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        seconds = b[f"{clock}_time"] * SCALE[b.get("time_unit", "ns")]
        result[name] = {"seconds": seconds, "label": b.get("label", ""), "bytes":
                        b.get("bytes_per_second"), "counters": b}
    return result


def fmt_time(seconds):
    if seconds is None:
        return "-"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def fmt_value(entry, rate):
    if entry is None:
        return "-"
    if "error" in entry:
        return entry["error"]
    if rate and entry.get("bytes"):
        return f"{entry['bytes'] / 1e6:.0f} MB/s"
    return fmt_time(entry["seconds"])


def paired(results):
    """Gives each group's sides the figures of its paired rounds: ours the
    median time of its slices, each other side its paired ratio to ours
    ("vs") and, as its time, ours times that ratio. The times of the slices
    swing with the machine from one repetition to the next; the ratios do
    not, so the times shown are the ones the ratios say."""
    for name, entry in results.items():
        counters = entry.get("counters") or {}
        if entry.get("label") != "ours" or "paired_seconds" not in counters:
            continue
        entry["seconds"] = counters["paired_seconds"]
        for key, value in counters.items():
            if not key.startswith("vs/"):
                continue
            side = results.get(f"{name}/{key.split('/', 1)[1]}")
            if side is not None and "error" not in side:
                side["vs"] = value
                side["seconds"] = entry["seconds"] * value
    return results


def ratio(side, ours_s):
    """side time / our time: the paired ratio when there is one."""
    if side.get("vs") is not None:
        return side["vs"]
    return side["seconds"] / ours_s


def table(results):
    groups = {}
    order = []
    for name, entry in results.items():
        m = re.match(r"BM_([^/]+)/([^/]+)(?:/(.+))?$", name)
        if not m:
            continue
        op, case, who = m.groups()
        label = entry["label"]
        key = (op, case)
        if label in ("ours", "limit", "peer", "reference"):
            if key not in groups:
                groups[key] = {"ours": None, "limit": None, "peers": {}, "references": {}}
                order.append(key)
            g = groups[key]
            if label == "peer":
                g["peers"][who] = entry
            elif label == "limit":
                g["limit"] = (who, entry)
            elif label == "reference":
                g["references"][who] = entry
            else:
                g["ours"] = entry

    # Cases in natural order (k2 before k10, 320x200 before 1280x1024), not in
    # the order the interleaved repetitions happened to run.
    def natural(case):
        return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", case)]

    order.sort(key=lambda k: (OP_ORDER.index(k[0]) if k[0] in OP_ORDER else len(OP_ORDER),
                              k[0], natural(k[1])))
    rows = [("operation", "case", "ours", "peer", "limit", "peer time / ours",
             "limit time / ours", "goal", "same px", "near px")]
    for key in order:
        op, case = key
        g = groups[key]
        rate = op in ("PackPcxRuns", "UnpackPcxRuns")
        ours = g["ours"]
        ours_s = ours.get("seconds") if ours else None
        limit = g["limit"]
        limit_txt = "-"
        vs_limit = None
        if limit:
            limit_txt = f"{limit[0]} {fmt_value(limit[1], rate)}"
            if ours_s and "seconds" in limit[1]:
                vs_limit = ratio(limit[1], ours_s)
        peers = dict(g["peers"])
        peers.update(g["references"])
        timed = {n: e for n, e in peers.items() if "seconds" in e}
        refused = {n: e for n, e in peers.items() if "error" in e}
        peer_lines = []
        if timed:
            for n, e in sorted(timed.items(), key=lambda kv: kv[1]["seconds"]):
                shown = f"{ratio(e, ours_s):.2f}" if ours_s else "-"
                peer_lines.append((n, f"{n} {fmt_value(e, rate)}", shown))
        for n, e in refused.items():
            peer_lines.append((n, f"{n}: {e['error']}", "-"))
        if not peer_lines:
            peer_lines.append((None, "-", "-"))
        goal = ""
        if ours_s:
            goals = 0
            misses = []
            timed_peers = [e for e in g["peers"].values() if "seconds" in e]
            timed_references = [e for e in g["references"].values() if "seconds" in e]
            if timed_peers:
                goals += 1
                need = 1.5 if op in PIXEL_BY_PIXEL else 1.0
                if min(ratio(e, ours_s) for e in timed_peers) < need:
                    misses.append(f"peer<{need}")
            if timed_references and reference_goal(op, case):
                goals += 1
                if min(ratio(e, ours_s) for e in timed_references) < 0.85:
                    misses.append("reference<0.85")
            if limit_goal(op, case) and vs_limit is not None:
                goals += 1
                if vs_limit < 0.9:
                    misses.append("limit<0.9")
            if goals:
                goal = "missed " + ",".join(misses) if misses else "met"
        counters = ours.get("counters", {}) if ours else {}

        def agreement(kind, peer):
            value = counters.get(f"{kind}_pixels/{peer}")
            return f"{value:.3f}" if value is not None else "-"

        for i, (peer, peer_txt, shown) in enumerate(peer_lines):
            first = i == 0
            rows.append((op if first else "", case if first else "",
                         fmt_value(ours, rate) if first else "", peer_txt,
                         limit_txt if first else "", shown,
                         (f"{vs_limit:.2f}" if vs_limit is not None else "-") if first else "",
                         goal if first else "", agreement("same", peer),
                         agreement("near", peer)))
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    lines = []
    for j, r in enumerate(rows):
        lines.append("| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |")
        if j == 0:
            lines.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--repetitions", type=int, default=3)
    p.add_argument("--min-time", type=float, default=0.2, help="seconds per benchmark run")
    p.add_argument("--filter", help="regular expression over benchmark names")
    p.add_argument("--pin", help="run on these CPUs only (taskset --cpu-list), e.g. 3")
    p.add_argument("--clock", choices=("real", "cpu"), default="real",
                   help="wall time, or the benchmark thread's CPU time, which leaves out the "
                        "time the thread waited for a processor on a loaded machine")
    p.add_argument("--json", help="write the raw benchmark output here")
    p.add_argument("--from", dest="source", help="print the table of a saved run")
    p.add_argument("--levels", help="processor levels to run at, comma-separated "
                                    "(baseline,v2,v3,v4), or all that this CPU runs")
    p.add_argument("--no-build", action="store_true")
    args = p.parse_args()
    if args.source:
        with open(args.source) as f:
            data = json.load(f)
    else:
        if not args.no_build:
            build()
        if args.levels:
            data = {"levels": {level: run(args, level) for level in levels_to_run(args.levels)}}
        else:
            data = run(args)
        if args.json:
            with open(args.json, "w") as f:
                json.dump(data, f, indent=1)
    runs = data["levels"] if "levels" in data else {None: data}
    for level, level_data in runs.items():
        ctx = level_data.get("context", {})
        if level is not None:
            print(f"\n## Processor level {level}\n")
        print(f"{ctx.get('date', '')}  {ctx.get('cpu_model', '?')}, {ctx.get('num_cpus', '?')} "
              f"CPUs at {ctx.get('mhz_per_cpu', '?')} MHz, load {ctx.get('load_avg', '?')}; "
              f"clones at {ctx.get('processor_level', '?')} (this CPU runs up to "
              f"{ctx.get('highest_processor_level', '?')})")
        print(f"times: ours from paired rounds, the other sides ours x their paired ratio "
              f"({args.clock} time for a side without them); medians of the repetitions\n")
        print(table(paired(medians(level_data, args.clock))))


if __name__ == "__main__":
    sys.exit(main())
