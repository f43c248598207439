#!/usr/bin/env bash
# The layer check on small trees: each wrong include or call makes it fail
# and name the line; a tree that keeps to the layers passes.
set -euo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect STATUS TEXT FILE LINE...: a tree whose FILE (under lifebench/, or
# app/ and the other folders beside it) holds the lines, checked. The tree
# has machine.h for relative includes to reach and one internal header.
expect() {
  local status="$1" text="$2" file="$3"
  shift 3
  rm -rf "$work/tree"
  mkdir -p "$work/tree/lifebench/machine" "$work/tree/lifebench/host/monitor"
  touch "$work/tree/lifebench/machine/machine.h" "$work/tree/lifebench/host/monitor/monitors.h"
  printf 'lifebench_layer(host host\n  INTERNAL monitor/monitors.h)\n' > "$work/tree/lifebench/CMakeLists.txt"
  case "$file" in
    app/* | examples/* | bench/* | fuzz/*) file="$work/tree/$file" ;;
    *) file="$work/tree/lifebench/$file" ;;
  esac
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" > "$file"
  local got=0
  python3 "$check" "$work/tree" > "$work/out" 2>&1 || got=$?
  if [[ $got != "$status" ]] || { [[ -n $text ]] && ! grep -qF -- "$text" "$work/out"; }; then
    echo "FAIL: $file ($*): status $got, wanted $status and \"$text\"; output:"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}

expect 1 "machine/x.cpp:2: machine/ may not include lifebench/graphics/surface/surface.h" \
  machine/x.cpp '#include "lifebench/machine/access/cpu.h"' '#include "lifebench/graphics/surface/surface.h"'
expect 1 "formats/x.cpp:1: formats/ may not include lifebench/machine/access/cpu.h" \
  formats/x.cpp '#include <lifebench/machine/access/cpu.h>'
expect 1 "graphics/surface/x.cpp:1: graphics/ may not include lifebench/machine/machine.h" \
  graphics/surface/x.cpp '#include "lifebench/machine/machine.h"'
expect 1 "pmode/x.cpp:1: pmode/ may not include lifebench/graphics/surface/surface.h" \
  pmode/x.cpp '#include "lifebench/graphics/surface/surface.h"'
expect 1 "devices/x.cpp:1: devices/ may not include lifebench/graphics/surface/surface.h" \
  devices/x.cpp '#include "lifebench/graphics/surface/surface.h"'
expect 1 "graphics/surface/x.cpp:1: graphics/ may not use Machine" \
  graphics/surface/x.cpp 'auto& pc = machine::Machine::Current();'
expect 1 "graphics/surface/x.cpp:2: graphics/ may not use Machine" \
  graphics/surface/x.cpp 'namespace m = lifebench::machine;' 'using M = m::Machine;'
expect 1 "graphics/surface/x.cpp:1: graphics/ may not use cpu::SegmentTable" \
  graphics/surface/x.cpp 'const machine::cpu::SegmentTable& s = get();'
expect 1 "graphics/draw/x.cpp:1: graphics/ may not include lifebench/machine/machine.h" \
  graphics/draw/x.cpp '#include "../../machine/machine.h"'
expect 1 "graphics/x.cpp:1: graphics/ may not include lifebench/machine/cpu.h" \
  graphics/x.cpp '#include "lifebench/machine/cpu.h"'
expect 1 "app/x.cpp:1: lifebench/host/monitor/monitors.h is not installed; app/ may not include it" \
  app/x.cpp '#include "lifebench/host/monitor/monitors.h"'
expect 1 "host/x.h:1: lifebench/host/monitor/monitors.h is not installed; an installed header" \
  host/x.h '#include "lifebench/host/monitor/monitors.h"'
expect 1 "tools/ is no known layer" tools/x.cpp 'int x;'
expect 0 "" graphics/surface/x.cpp '#include "lifebench/machine/access/cpu.h"' \
  '#include "lifebench/pmode/flat_memory.h"' '#include "lifebench/formats/pcx_tokens.h"' \
  '// Machine::Current() in a comment is no use' 'const char* s = "a Machine";'
expect 0 "" pmode/x.cpp '#include "lifebench/machine/machine.h"' 'machine::Machine::Current();'
expect 0 "" fuzz/x.cpp '#include "lifebench/host/monitor/monitors.h"' \
  '#include "lifebench/machine/machine.h"'

exit $((failures != 0))
