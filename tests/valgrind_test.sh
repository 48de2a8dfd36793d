#!/bin/sh
# Runs the built game under valgrind's memcheck on SDL's dummy drivers and
# fails on any invalid access, use of an uninitialised value or leak.
#
#   valgrind_test.sh GAME PICTURE SUPPRESSIONS
#
# Cases: a normal run of some frames ended by SIGTERM (which SDL turns into a
# quit event), and two spoilt pictures that the game must refuse.
set -u
game=$1
picture=$2
suppressions=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# run_case NAME EXPECTED_STATUS SECONDS
# A game expected to run gets SIGTERM after SECONDS; one expected to fail
# must end by itself within SECONDS, or it gets SIGTERM then.
run_case() {
    name=$1 expected=$2 seconds=$3
    log="$scratch/$name.log"
    (cd "$scratch/$name" &&
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec valgrind --quiet \
            --error-exitcode=99 --leak-check=full \
            --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
            --suppressions="$suppressions" --log-file="$log" \
            "$game" >"$scratch/$name.out" 2>&1) &
    pid=$!
    if [ "$expected" -eq 0 ]; then
        sleep "$seconds"
    else
        ticks=$((seconds * 10))
        while [ "$ticks" -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
            sleep 0.1
            ticks=$((ticks - 1))
        done
    fi
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    if [ "$status" -ne "$expected" ] || [ -s "$log" ] || [ -s "$scratch/$name.out" ]; then
        echo "FAIL $name: status $status, expected $expected"
        cat "$log" "$scratch/$name.out"
        failed=1
    else
        echo "ok   $name: status $status, memcheck clean"
    fi
}

mkdir "$scratch/frames" "$scratch/negative-height" "$scratch/cut-header"
cp "$picture" "$scratch/frames/dot.bmp"
# The most negative height in the header
cp "$picture" "$scratch/negative-height/dot.bmp"
printf '\000\000\000\200' | dd of="$scratch/negative-height/dot.bmp" bs=1 seek=22 conv=notrunc \
    status=none
# Cut short before the depth field
head -c 26 "$picture" >"$scratch/cut-header/dot.bmp"

# valgrind is slow to start the game, and SDL takes SIGTERM for a quit only
# once it has started: give it time for that and a good many frames.
run_case frames 0 8
run_case negative-height 1 60
run_case cut-header 1 60
exit $failed
