#!/bin/sh
# Installs what is missing, builds, and runs every test: the unit tests, the
# game in a private Xvfb and under valgrind; then the unit tests again built
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
top="$here/.."
build="$top/${VELLARIN_BUILD_DIR:-build}"
"$here/setup.sh" test

"$here/build.sh" -DBUILD_TESTING=ON -DVELLARIN_SANITIZE=OFF
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)")

VELLARIN_BUILD_DIR="${VELLARIN_BUILD_DIR:-build}-sanitize" \
    "$here/build.sh" -DBUILD_TESTING=ON -DVELLARIN_SANITIZE=ON
(cd "$build-sanitize" && ctest --output-on-failure --parallel "$(nproc)" -L unit)
