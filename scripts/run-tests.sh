#!/usr/bin/env bash
# Builds the debug preset (warnings are errors) and runs the test suite; the
# few tests that take seconds of wall time each are labelled "slow" and run with
# `ctest --test-dir build/debug -L slow`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug
