#!/bin/sh
# Installs what is missing, builds, and runs the frame-pacing benchmark.
#   benchmark.sh [--frames N]
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" bench
"$here/build.sh" -DBUILD_TESTING=OFF >/dev/null
exec python3 "$here/benchmark.py" --build "$here/../${VELLARIN_BUILD_DIR:-build}" "$@"
