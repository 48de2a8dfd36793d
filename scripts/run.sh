#!/bin/sh
# Installs what is missing, builds, and plays the game in the current display.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/build.sh" -DBUILD_TESTING=OFF
# The game reads dot.bmp from its working directory: the build puts one there
cd "$here/../${VELLARIN_BUILD_DIR:-build}"
exec ./vellarin
