#!/bin/sh
# Configures and builds into build/ (or $VELLARIN_BUILD_DIR).
set -eu
cd "$(dirname "$0")/.."
build="${VELLARIN_BUILD_DIR:-build}"
cmake -S . -B "$build" "$@"
cmake --build "$build" --parallel "$(nproc)"
