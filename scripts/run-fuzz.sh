#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset) and runs each for a bounded
# time, starting from its seed corpus under fuzz/corpus/. New inputs go to a
# scratch corpus, never into the repository; a failing input is kept under
# build/fuzz/artifacts/.
#
#   scripts/run-fuzz.sh [seconds per target, default 8] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-8}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build/fuzz/artifacts
status=0
for name in "${targets[@]}"; do
  mkdir -p "$scratch/$name"
  if ./build/fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/"$name"- \
      "$scratch/$name" fuzz/corpus/"$name" >"$scratch/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$scratch/$name.log" \
      | grep -o '[0-9]*$') inputs in ${seconds}s, no failure"
  else
    echo "fuzz $name: FAILED"
    tail -40 "$scratch/$name.log"
    status=1
  fi
done
exit $status
