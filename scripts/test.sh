#!/bin/sh
# Installs what is missing, builds, and runs every test: the unit tests, the
# game in a private Xvfb, under valgrind and installed. With the default build
# the whole suite runs twice, against the classic SDL 1.2 and against SDL 1.2
# on top of SDL2, which installs beside it. Then the unit tests run again,
# built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
top="$here/.."
name="${VELLARIN_BUILD_DIR:-build}"
build="$top/$name"
"$here/setup.sh" test
compat_dir="/usr/lib/$(gcc -print-multiarch)/sdl12-compat"

# suite SDL LIBRARY_PATH BUILD_DIR [CTEST_ARGS...]
suite() {
    sdl=$1 path=$2 dir=$3
    shift 3
    echo "=== $(basename "$dir"): tests against SDL 1.2 $sdl"
    (cd "$dir" && VELLARIN_EXPECT_SDL="$sdl" LD_LIBRARY_PATH="$path" \
        ctest --output-on-failure --parallel "$(nproc)" "$@")
}

"$here/build.sh" -DBUILD_TESTING=ON -DVELLARIN_SANITIZE=OFF
VELLARIN_BUILD_DIR="$name-sanitize" "$here/build.sh" -DBUILD_TESTING=ON -DVELLARIN_SANITIZE=ON

if [ "${VELLARIN_SDL:-classic}" = compat ]; then
    suite compat "" "$build"
    suite compat "" "$build-sanitize" -L unit
else
    suite classic "" "$build"
    suite compat "$compat_dir" "$build"
    suite classic "" "$build-sanitize" -L unit
    suite compat "$compat_dir" "$build-sanitize" -L unit
fi
