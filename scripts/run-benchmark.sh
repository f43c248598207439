#!/usr/bin/env bash
# Builds lifebench alone in the release preset, with only the packages it
# needs, and runs it with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh packages-run.txt
cmake --preset release >/dev/null
cmake --build --preset release --target lifebench
./build/release/app/lifebench "$@"
