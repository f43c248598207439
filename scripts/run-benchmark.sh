#!/usr/bin/env bash
# Builds the release preset and runs lifebench.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
./build/release/app/lifebench "$@"
