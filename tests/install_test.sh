#!/bin/sh
# Installs the game into a scratch prefix, checks the layout and the desktop
# files, then starts the installed launcher from another directory on SDL's
# dummy drivers: the game must run until SIGTERM (a quit event to SDL) and
# then end with status 0, having printed nothing.
#
#   install_test.sh BUILD_DIR
set -u
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || fail "cmake --install"

for path in games/vellarin lib/games/vellarin/vellarin share/games/vellarin/dot.bmp \
    share/applications/vellarin.desktop share/icons/hicolor/64x64/apps/vellarin.png \
    share/man/man6/vellarin.6.gz share/metainfo/vellarin.metainfo.xml \
    share/doc/vellarin/copyright; do
    [ -f "$prefix/$path" ] || fail "not installed: $path"
done
[ -x "$prefix/games/vellarin" ] || fail "the launcher is not executable"

desktop-file-validate "$prefix/share/applications/vellarin.desktop" || fail "desktop entry"
# Errors only: a plain name instead of a reverse-DNS id is a warning
if appstreamcli validate --no-net "$prefix/share/metainfo/vellarin.metainfo.xml" |
    grep '^E:'; then
    fail "AppStream metainfo"
fi
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/vellarin.6.gz" \
    2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"

# The launcher, run from elsewhere, must find the picture in the data directory
mkdir "$scratch/elsewhere"
(cd "$scratch/elsewhere" &&
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$prefix/games/vellarin" \
        >"$scratch/out" 2>&1) &
pid=$!
# SDL takes SIGTERM for a quit only once it has started: leave it time to
sleep 2
if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the installed game ended with status $status"
[ ! -s "$scratch/out" ] || fail "the installed game printed: $(cat "$scratch/out")"

[ "$failed" -eq 0 ] && echo "ok   installed into a scratch prefix, ran and quit with status 0"
exit $failed
