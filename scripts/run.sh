#!/usr/bin/env bash
# Sets up, builds and starts the station. Extra arguments go to the program,
# e.g. --station ~/MyStation.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/portalis "$@"
