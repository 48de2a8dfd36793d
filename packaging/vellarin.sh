#!/bin/sh
# Starts Vellarin in its data directory, where it finds dot.bmp. The paths are
# taken from where this launcher lies, so that any install prefix works.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/games/vellarin" || exit 1
exec "$here/../lib/games/vellarin/vellarin" "$@"
