#!/bin/sh
# Installs what is missing, builds, and runs every test.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" test
"$here/build.sh" -DBUILD_TESTING=ON
cd "$here/../${VELLARIN_BUILD_DIR:-build}"
ctest --output-on-failure --parallel "$(nproc)"
