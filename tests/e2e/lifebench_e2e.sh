#!/usr/bin/env bash
# End-to-end runs of the built lifebench executable, one case per call so
# that ctest runs them side by side.
# Usage: lifebench_e2e.sh LIFEBENCH CASE
set -uo pipefail
bin=$1
case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL ($case): $*"
  exit 1
}

# The file's bytes exactly, trailing CR LF included, in $text.
read_exact() {
  text=$(cat "$1"; echo x)
  text=${text%x}
}

# A run's result: digits only, then CR LF.
expect_count() {
  read_exact "$1"
  [[ "$text" =~ ^[0-9]+$'\r\n'$ ]] || fail "$2: not a count and CR LF: $(od -c "$1" | head -3)"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

case $case in
  headless)
    # Ten seconds of wall time, measured from outside.
    start=$(now_ms)
    "$bin" --display=none >"$work/out" 2>"$work/err"
    rc=$?
    elapsed=$(($(now_ms) - start))
    [[ $rc == 0 ]] || fail "exit status $rc"
    expect_count "$work/out" "standard output"
    [[ ! -s "$work/err" ]] || fail "standard error: $(cat "$work/err")"
    ((elapsed >= 9900 && elapsed <= 10300)) || fail "lasted $elapsed ms, not 9.9 to 10.3 s"
    echo "headless: $(tr -d '\r\n' <"$work/out") generations in $elapsed ms"
    ;;

  modes)
    # Every row of the mode table, all at once, yielding the processor to the
    # timed headless run beside them.
    for mode in 1 2 3 4 5; do
      nice -n 10 "$bin" --display=none --mode=$mode >"$work/out$mode" 2>"$work/err$mode" &
      pids[mode]=$!
    done
    for mode in 1 2 3 4 5; do
      wait "${pids[mode]}"
      rc=$?
      [[ $rc == 0 ]] || fail "--mode=$mode: exit status $rc: $(cat "$work/err$mode")"
      expect_count "$work/out$mode" "--mode=$mode"
      echo "--mode=$mode: $(tr -d '\r\n' <"$work/out$mode") generations"
    done
    ;;

  output-error)
    # Standard output on a full disk: the run-time's I/O stop, its line on
    # standard error since standard output is what failed.
    nice -n 10 "$bin" --display=none >/dev/full 2>"$work/err"
    rc=$?
    [[ $rc == 101 ]] || fail "exit status $rc, not 101"
    read_exact "$work/err"
    [[ "$text" =~ ^Runtime\ error\ 101\ at\ [0-9A-F]{4}:[0-9A-F]{4}\.$'\r\n'$ ]] ||
      fail "standard error: $(od -c "$work/err" | head -3)"
    ;;

  no-adapter)
    "$bin" --adapter=none --display=none >"$work/out" 2>"$work/err"
    rc=$?
    [[ $rc == 1 ]] || fail "exit status $rc, not 1"
    read_exact "$work/out"
    [[ "$text" == "Can't Init 19."$'\r\n' ]] || fail "standard output: $(od -c "$work/out")"
    [[ ! -s "$work/err" ]] || fail "standard error: $(cat "$work/err")"
    ;;

  options)
    # Each bad command line: status 2, one line on standard error naming the
    # option (or the stray argument), nothing written to standard output.
    bad_lines=(--bogus -x --mode=6 --mode=x --mode= --mode --display=tv "--display tv"
               --adapter=cga extra "--mode=1 --mode=2" "--mode 1 --mode 1" "--display=none --display none"
               --screenshot= --time=25:00:00.00 --time=12:60:00.00 --time=1:02:03.04
               --time=12:00:00 --runs=0 --runs=-1 --runs=x "--report=$work/none/report.json"
               "--report=$work" --scale=0 --scale=x --colours=88 --record= --record=out.png "--record=$work/none/run.gif" --help=3 --version=2)
    for bad in "${bad_lines[@]}"; do
      read -ra args <<<"$bad"
      "$bin" "${args[@]}" >"$work/out" 2>"$work/err"
      rc=$?
      [[ $rc == 2 ]] || fail "$bad: exit status $rc, not 2"
      [[ ! -s "$work/out" ]] || fail "$bad: wrote to standard output"
      [[ $(wc -l <"$work/err") == 1 ]] || fail "$bad: not one line: $(cat "$work/err")"
      name=${bad%%[= ]*}
      grep -qF -- "$name" "$work/err" || fail "$bad: the line does not name $name: $(cat "$work/err")"
    done
    # A missing value and a repeated option are told apart.
    for pair in "--mode|--mode: needs a value" "--mode=|--mode: needs a value" \
                "--mode 1 --mode=2|--mode: given more than once"; do
      read -ra args <<<"${pair%%|*}"
      "$bin" "${args[@]}" >/dev/null 2>"$work/err"
      grep -qF -- "${pair#*|}" "$work/err" || fail "${pair%%|*}: $(cat "$work/err")"
    done
    for help in --help -h; do
      "$bin" $help >"$work/out" 2>"$work/err" || fail "$help: exit status $?"
      grep -q -- "--mode N" "$work/out" || fail "$help says nothing of --mode"
      [[ ! -s "$work/err" ]] || fail "$help: standard error: $(cat "$work/err")"
    done
    "$bin" --version >"$work/out" 2>&1 || fail "--version: exit status $?"
    [[ $(cat "$work/out") =~ ^lifebench\ [0-9]+\.[0-9]+ ]] || fail "--version: $(cat "$work/out")"
    # A value after a space is taken as after "=": these reach the machine,
    # whose adapter without VBE stops at once with status 1.
    for good in "--mode 1 --adapter none --display none" "--mode=1 --adapter=none --display=none"; do
      read -ra args <<<"$good"
      "$bin" "${args[@]}" >"$work/out" 2>"$work/err"
      rc=$?
      [[ $rc == 1 ]] || fail "$good: exit status $rc, not 1: $(cat "$work/err")"
    done
    ;;

  runs)
    # Three runs from one fixed time of day, and one more beside them in a
    # process of its own: every run starts from the seed that time makes,
    # so from the same board.
    time=12:34:56.78
    nice -n 10 "$bin" --display=none --time=$time --report="$work/single.json" \
      >"$work/single.out" 2>"$work/single.err" &
    single=$!
    "$bin" --display=none --runs=3 --time=$time --report="$work/report.json" \
      >"$work/out" 2>"$work/err"
    rc=$?
    wait $single || fail "the single run: exit status $?: $(cat "$work/single.err")"
    [[ $rc == 0 ]] || fail "exit status $rc: $(cat "$work/err")"
    read_exact "$work/out"
    [[ "$text" =~ ^([0-9]+$'\r\n'){3}$ ]] || fail "not three counts: $(od -c "$work/out" | head -3)"
    # The summary, the spread, and warnings for what the host did to the runs.
    [[ $(grep -cv '^lifebench: warning: ' "$work/err") == 2 ]] ||
      fail "standard error is not the summary and the spread: $(cat "$work/err")"
    grep -Eq '^lifebench: mean [0-9]+, standard deviation [0-9]+ \(CV [0-9.]+ %\); median [0-9.]+, [0-9]+ % interval [0-9.]+ to [0-9.]+; (no outlier|outliers?: runs? [0-9, ]+)$' \
      "$work/err" || fail "no spread: $(cat "$work/err")"
    grep -Eq '^lifebench: 3 runs: median [0-9.]+, minimum [0-9]+, maximum [0-9]+ generations; [0-9.]+ generations per second$' \
      "$work/err" || fail "no summary: $(cat "$work/err")"
    python3 - "$work/report.json" "$work/single.json" "$work/out" "$time" <<'PY' || fail "the report"
import json, sys
report, single = (json.load(open(p)) for p in sys.argv[1:3])
counts = [int(c) for c in open(sys.argv[3]).read().split()]
time = sys.argv[4]
for key in ("program", "version", "revision", "date", "build", "host", "machine", "runs", "summary"):
    assert key in report, f"no {key}"
assert report["program"] == "lifebench" and report["revision"] and report["date"].endswith("Z")
assert {"compiler", "build_type", "flags", "processor_level"} <= set(report["build"])
assert report["build"]["compiler"] and isinstance(report["dirty"], bool)
assert report["host"]["cores"] >= 1 and report["host"]["cpu"] and report["host"]["usable_cores"]
assert report["interrupted"] is False and report["warmup_runs"] == []
assert report["machine"] == {"mode": "320x200 mode 13h", "adapter": "vbe2", "monitor": "none",
                             "time_of_day": time}, report["machine"]
runs = report["runs"]
assert [r["count"] for r in runs] == counts, (runs, counts)
for r in runs:
    assert r["status"] == 0 and r["ticks"] >= 10000 and 9.5 < r["wall_seconds"] < 30, r
# The seed DOS's time of day makes (seconds and hundredths high, hours and
# minutes low), after the ten draws the start-up discards.
h, m, rest = time.split(":")
s, c = rest.split(".")
seed = (int(s) << 24 | int(c) << 16 | int(h) << 8 | int(m))
for _ in range(10):
    seed = (seed * 134775813 + 1) % 2**32
seeds = {r["seed"] for r in runs + single["runs"]}
assert seeds == {seed}, (seeds, seed)
summary = report["summary"]
assert summary["runs"] == 3 and summary["minimum"] == min(counts) and summary["maximum"] == max(counts)
assert summary["median"] == sorted(counts)[1] and summary["generations_per_second"] > 0
PY
    echo "runs: $(tr -d '\r' <"$work/out" | tr '\n' ' ')"
    ;;

  terminal-key)
    # A key typed into the terminal monitor ends the run early with its count.
    # The key is held (the terminal repeats it) from the moment the picture
    # shows until the run ends: keys typed before the program takes the
    # keyboard over wait in the BIOS's buffer, and without a key the run would
    # last ten seconds more.
    command -v tmux >/dev/null || fail "tmux is not installed"
    server="lifebench-e2e-$$"
    trap 'tmux -L "$server" kill-server 2>/dev/null; rm -rf "$work"' EXIT
    tmux -L "$server" -f /dev/null new-session -d -x 100 -y 40 \
      "$bin --display=terminal >$work/out 2>$work/err; echo \$? >$work/rc"
    picture=no
    for _ in $(seq 200); do
      [[ -s "$work/rc" ]] && break
      if tmux -L "$server" capture-pane -p 2>/dev/null | LC_ALL=C grep -qE $'\xe2(\x96\x84|[\xa0-\xa3])'; then
        picture=yes
        break
      fi
      sleep 0.1
    done
    [[ $picture == yes ]] || fail "the terminal never showed the picture: $(cat "$work/err" 2>/dev/null)"
    shown=$(now_ms)
    while [[ ! -s "$work/rc" ]] && (($(now_ms) - shown < 9500)); do
      tmux -L "$server" send-keys x
      sleep 0.05
    done
    elapsed=$(($(now_ms) - shown))
    [[ -s "$work/rc" ]] || fail "the run did not end"
    [[ "$(cat "$work/rc")" == 0 ]] || fail "exit status $(cat "$work/rc"): $(cat "$work/err")"
    expect_count "$work/out" "standard output"
    ((elapsed < 8000)) || fail "the key did not end the run early ($elapsed ms after the picture)"
    echo "terminal-key: $(tr -d '\r\n' <"$work/out") generations, ended $elapsed ms after the picture"
    ;;

  record)
    # A headless run recorded and screenshotted: the recording, decoded by
    # Pillow, is whole generations of a model of the board seeded by --time,
    # from the seeded board to the screenshot's picture of the count printed.
    "$bin" --display=none --time=12:34:56.78 --record="$work/run.gif" --screenshot="$work/run.png" \
      >"$work/out" 2>"$work/err"
    rc=$?
    [[ $rc == 0 ]] || fail "exit status $rc: $(cat "$work/err")"
    [[ ! -s "$work/err" ]] || fail "standard error: $(cat "$work/err")"
    python=/usr/bin/python3  # Debian's, which python3-pil is for
    [[ -x $python ]] || python=python3
    expect_count "$work/out" "standard output"
    "$python" "$(dirname "$0")/../../scripts/check_recording.py" "$work/run.gif" "$work/run.png" \
      12:34:56.78 "$(tr -d '\r\n' <"$work/out")" || fail "the recording does not match"
    ;;

  *)
    fail "no such case"
    ;;
esac
echo "PASS ($case)"
