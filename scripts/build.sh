#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-debian.sh
export CCACHE_BASEDIR="$PWD"
# Debug info names the build folder; without this ccache keys every object on
# that folder too, and a fresh clone elsewhere would compile everything again.
export CCACHE_NOHASHDIR=1
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# A header that gains Q_OBJECT after the first build is not always seen by
# moc in an incremental build; letting moc look again costs a second.
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build build -- -j"${JOBS:-$(nproc)}"
