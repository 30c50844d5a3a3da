#!/usr/bin/env bash
# Sets up, builds and runs every test; the last line is ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 600
