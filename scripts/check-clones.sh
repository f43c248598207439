#!/usr/bin/env bash
# Disassembles the graphics library of a build (release, to see the code
# that runs) and fails when a processor-level clone builds a vector unit a
# byte at a time: eight or more byte inserts (pinsrb) or single-byte stores
# to the stack in one function (a spilled colour byte is one).
#   bash scripts/check-clones.sh build/release
set -euo pipefail
build=${1:?usage: check-clones.sh BUILD_DIR}
library=$(find "$build" -name 'liblifebench_graphics.a' | head -n 1)
[[ -n $library ]] || { echo "check-clones: no liblifebench_graphics.a under $build" >&2; exit 2; }
objdump -d --no-show-raw-insn -C "$library" | awk '
  />:$/ { name = $0; clone = (name ~ /(Baseline|V2|V3|V4)\(/); if (clone) clones++ }
  clone && (/pinsrb/ || /mov +%([a-d]l|sil|dil|r[0-9]+b),(-?0x[0-9a-f]+)?\(%rsp\)/) { bad[name]++ }
  END {
    for (n in bad) if (bad[n] >= 8) { printf "check-clones: %d byte-at-a-time instructions in %s\n", bad[n], n; failed = 1 }
    if (!clones) { print "check-clones: no clones found" > "/dev/stderr"; exit 2 }
    if (failed) exit 1
    printf "check-clones: %d clones, none builds a unit a byte at a time\n", clones
  }'
