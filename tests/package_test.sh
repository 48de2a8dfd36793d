#!/bin/sh
# Builds the Debian package with CPack and checks it: section games, runtime
# dependencies on the SDL libraries it links, and no error from lintian.
#
#   package_test.sh BUILD_DIR
set -u
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    fail "no package"
    exit 1
fi

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl-image1.2 libsdl1.2; do
    case "$depends" in
    *"$library"*) ;;
    *) fail "no dependency on $library: $depends" ;;
    esac
done
dpkg-deb -c "$deb" | grep -q ' ./usr/games/vellarin$' || fail "no launcher in /usr/games"

# lintian says it would rather not run as root; that note is no finding
lintian --fail-on error "$deb" 2>"$scratch/lintian.err" || {
    cat "$scratch/lintian.err"
    fail "lintian found errors"
}

[ "$failed" -eq 0 ] && echo "ok   $(basename "$deb"): depends on $depends; lintian finds no error"
exit $failed
