#!/usr/bin/env python3
"""Runs lifebench and plain_life in turn, as whole processes, and compares their counts.

    python3 bench/compare_processes.py --rounds 7 --pin 3
    python3 bench/compare_processes.py --rounds 9 --pin 3 --json loop.json

Both print the generations they computed in ten seconds from the same start
(the board --time seeds). Each round runs both, the order turning every
round, so that both sides of a round see the same stretch of the machine's
time; the ratio is lifebench's count over plain_life's, per round, and the
median over the rounds. On a machine shared with other work a pinned CPU is
shared too, and the two programs need not get the same share of it (the
benchmark's interrupt thread wakes a thousand times a second), so each
round also gives the ratio of generations per second of processor time
each process used, its interrupt thread included: "cpu ratio". --env NAME=VALUE is passed to lifebench only (for
example LIFEBENCH_PROCESSOR_LEVEL=baseline).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_count(cmd, pin, env):
    """The count the program printed and the processor time it used (all its
    threads, user and system)."""
    if pin is not None:
        cmd = ["taskset", "--cpu-list", pin] + cmd
    child = subprocess.Popen(cmd, stdout=subprocess.PIPE, env=env)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"compare_processes: {cmd} ended with status {code}")
    return int(out.decode().strip()), usage.ru_utime + usage.ru_stime


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--pin", help="CPU list for taskset, e.g. 3")
    parser.add_argument("--time", default="12:34:56.78", help="the start's time of day")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("--json", help="write the rounds to this file")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")
    ours_env = dict(os.environ)
    for pair in args.env:
        name, sep, value = pair.partition("=")
        if not sep or not name:
            parser.error(f"--env takes NAME=VALUE, not {pair!r}")
        ours_env[name] = value
    sides = {
        "lifebench": ([os.path.join(args.build, "app", "lifebench"), "--display=none",
                       f"--time={args.time}"], ours_env),
        "plain_life": ([os.path.join(args.build, "bench", "plain_life"), f"--time={args.time}"],
                       dict(os.environ)),
    }
    for cmd, _ in sides.values():
        if not os.access(cmd[0], os.X_OK):
            sys.exit(f"compare_processes: {cmd[0]} not built (cmake --build --preset release)")
    rounds = []
    print(f"{'round':>5}  {'load':>5}  {'lifebench':>9}  {'cpu s':>5}  {'plain_life':>10}  "
          f"{'cpu s':>5}  ratio  cpu ratio")
    for r in range(args.rounds):
        order = list(sides) if r % 2 == 0 else list(reversed(sides))
        counts = {"load": load()}
        for name in order:
            cmd, env = sides[name]
            counts[name], counts[name + "_cpu_seconds"] = run_count(cmd, args.pin, env)
        counts["ratio"] = counts["lifebench"] / counts["plain_life"]
        counts["cpu_ratio"] = ((counts["lifebench"] / counts["lifebench_cpu_seconds"]) /
                               (counts["plain_life"] / counts["plain_life_cpu_seconds"]))
        rounds.append(counts)
        print(f"{r + 1:>5}  {counts['load']:>5}  {counts['lifebench']:>9}  "
              f"{counts['lifebench_cpu_seconds']:>5.2f}  {counts['plain_life']:>10}  "
              f"{counts['plain_life_cpu_seconds']:>5.2f}  {counts['ratio']:.3f}  "
              f"{counts['cpu_ratio']:.3f}", flush=True)
    for key, what in (("ratio", "ratio"), ("cpu_ratio", "cpu ratio")):
        values = [c[key] for c in rounds]
        print(f"median {what} lifebench / plain_life: {statistics.median(values):.3f} "
              f"(rounds {min(values):.3f} to {max(values):.3f})")
    print(f"median counts {statistics.median(c['lifebench'] for c in rounds):.0f} and "
          f"{statistics.median(c['plain_life'] for c in rounds):.0f}")
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"pin": args.pin, "time": args.time, "env": args.env, "rounds": rounds}, f,
                      indent=2)


if __name__ == "__main__":
    main()
