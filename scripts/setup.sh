#!/bin/sh
# Installs whatever Debian packages are missing for building and playing
# (`setup.sh`), and also for the whole test suite (`setup.sh test`), for
# recording the README's pictures (`setup.sh pictures`) or for the benchmark
# (`setup.sh bench`).
#
# The game builds against the classic SDL 1.2 (libsdl1.2-dev) unless
# VELLARIN_SDL=compat asks for SDL 1.2 on top of SDL2 (libsdl1.2-compat-dev);
# the two development packages cannot be installed together.
set -eu

case "${VELLARIN_SDL:-classic}" in
classic) sdl_dev=libsdl1.2-dev ;;
compat) sdl_dev=libsdl1.2-compat-dev ;;
*)
    echo "VELLARIN_SDL must be classic or compat" >&2
    exit 2
    ;;
esac

packages="cmake g++ make pkg-config $sdl_dev libsdl-image1.2-dev"
case "${1:-}" in
test)
    packages="$packages googletest libgtest-dev xvfb libx11-dev libxtst-dev valgrind"
    packages="$packages desktop-file-utils appstream man-db lintian dpkg-dev file"
    # SDL 1.2 on top of SDL2, beside the classic one, for a second test run
    if [ "$sdl_dev" = libsdl1.2-dev ]; then
        packages="$packages libsdl1.2-compat"
    fi
    ;;
pictures) packages="$packages xvfb xdotool x11-apps imagemagick" ;;
bench) packages="$packages xvfb python3 libsdl1.2-compat" ;;
esac

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"
}

missing=""
for package in $packages; do
    installed "$package" || missing="$missing $package"
done
# Back to the classic SDL from the one on top of SDL2: apt will not take the
# shim that stands in for the classic library away by itself
if [ "$sdl_dev" = libsdl1.2-dev ]; then
    for package in libsdl1.2-compat-dev libsdl1.2-compat-shim; do
        installed "$package" && missing="$missing $package-"
    done
fi
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi
echo "Installing (- removes):$missing"
$as_root apt-get update -q
# shellcheck disable=SC2086 # one word per package
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -q --no-install-recommends $missing
