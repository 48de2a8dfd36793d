#!/bin/sh
# Records the README's pictures from the real game in a private Xvfb:
# docs/screenshot.png, the dot walking in, and docs/jump.gif, a jump.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
top="$here/.."
"$here/setup.sh" pictures
"$here/build.sh" -DBUILD_TESTING=OFF
build="$top/${VELLARIN_BUILD_DIR:-build}"

scratch=$(mktemp -d)
cleanup() {
    if [ -n "${game:-}" ]; then
        kill "$game" 2>/dev/null
        wait "$game" || true
    fi
    if [ -n "${server:-}" ]; then
        kill "$server" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display and tells it on a file descriptor
Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$scratch/display" 2>/dev/null &
server=$!
while [ ! -s "$scratch/display" ]; do sleep 0.1; done
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY

cd "$build"
SDL_AUDIODRIVER=dummy ./vellarin &
game=$!
window=$(xdotool search --sync --name '^Vellarin$' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 0.5

# A walk in from the left edge, then the still picture
xdotool keydown Right
sleep 1.6
xdotool keyup Right
sleep 0.3
xwd -silent -id "$window" >"$scratch/still.xwd"

# The jump, from take-off to landing: a picture about every frame (taking
# one takes some of the 50 ms)
xdotool keydown Up
i=100
while [ "$i" -lt 118 ]; do
    xwd -silent -id "$window" >"$scratch/jump-$i.xwd"
    [ "$i" -eq 102 ] && xdotool keyup Up
    sleep 0.03
    i=$((i + 1))
done

mkdir -p "$top/docs"
convert "xwd:$scratch/still.xwd" "$top/docs/screenshot.png"
# Only the window's lower part moves: keep the GIF to that band
convert -delay 5 -loop 0 "$scratch"/jump-*.xwd -crop 640x200+0+280 +repage -layers Optimize \
    "$top/docs/jump.gif"
echo "wrote docs/screenshot.png and docs/jump.gif"
