#!/usr/bin/env python3
"""Frame-pacing benchmark of the real, unchanged game.

Runs the built game for a few hundred frames on the real clock, under SDL's
dummy video driver and in a private Xvfb, against the classic SDL 1.2 and
SDL 1.2 on top of SDL2, and prints a Markdown table. A small library of the
benchmark's own, preloaded into the game, timestamps each SDL_Flip; the
figures are measured from outside the game's code. It reports, never judges:
it fails only when the game cannot be run at all.

Usage: scripts/benchmark.py [--build DIR] [--frames N]
"""
import argparse
import os
import platform
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

FRAME_MS = 50.0


def compile_stamp(scratch):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flip_stamp.c")
    library = os.path.join(scratch, "flip_stamp.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-Wall", "-Wextra", "-Werror", source,
                    "-o", library, "-ldl"], check=True)
    return library


def start_xvfb(scratch):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                               "-screen", "0", "800x600x24"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=scratch)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        sys.exit("Xvfb did not start")
    return server, ":" + number.decode().strip()


def percentile(values, share):
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, int(round(share * (len(ordered) - 1)))))
    return ordered[index]


def peak_memory_kb(pid):
    """The process's peak resident memory since it started the game.

    Read from /proc, not from wait4's ru_maxrss, which also counts the copy of
    this script that the process was before it ran the game."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return float("nan")


def run_game(game, picture, env, frames, scratch):
    """Runs the game until it has shown frames + 1 frames; returns its figures."""
    workdir = tempfile.mkdtemp(dir=scratch)
    shutil.copy(picture, os.path.join(workdir, "dot.bmp"))
    log = os.path.join(workdir, "flips")
    env = dict(env, FLIP_STAMP_LOG=log)
    wanted = (frames + 1) * 8
    started = time.monotonic_ns()
    game_process = subprocess.Popen([game], cwd=workdir, env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + frames * FRAME_MS / 1000 * 3 + 20
    while time.monotonic() < deadline and game_process.poll() is None:
        if os.path.exists(log) and os.path.getsize(log) >= wanted:
            break
        time.sleep(0.05)
    peak_kb = peak_memory_kb(game_process.pid)
    if game_process.poll() is None:
        game_process.send_signal(signal.SIGTERM)
    _, status, usage = os.wait4(game_process.pid, 0)
    wall = (time.monotonic_ns() - started) / 1e9
    game_process.returncode = os.waitstatus_to_exitcode(status)
    with open(log, "rb") as f:
        data = f.read()
    stamps = [value for (value,) in struct.iter_unpack("<q", data[:len(data) // 8 * 8])]
    if len(stamps) < frames + 1:
        sys.exit(f"the game showed only {len(stamps)} frames (status {game_process.returncode})")
    stamps = stamps[:frames + 1]
    periods = [(b - a) / 1e6 for a, b in zip(stamps, stamps[1:])]
    deviations = [abs(p - FRAME_MS) for p in periods]
    return {
        "mean": statistics.fmean(periods),
        "median": statistics.median(periods),
        "p99": percentile(deviations, 0.99),
        "max": max(deviations),
        "first": (stamps[0] - started) / 1e6,
        "cpu": (usage.ru_utime + usage.ru_stime) / wall,
        "rss": peak_kb / 1024,
    }


def machine():
    model = ""
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores, Linux {platform.release()}"


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(top, "build"))
    parser.add_argument("--frames", type=int, default=300)
    args = parser.parse_args()
    game = os.path.join(args.build, "vellarin")
    picture = os.path.join(top, "data", "dot.bmp")
    if not os.access(game, os.X_OK):
        sys.exit(f"no game at {game}: build it first")
    multiarch = subprocess.run(["gcc", "-print-multiarch"], capture_output=True, text=True,
                               check=True).stdout.strip()
    compat = f"/usr/lib/{multiarch}/sdl12-compat"
    implementations = [("classic", "")]
    if os.path.isdir(compat):
        implementations.append(("sdl12-compat", compat))

    scratch = tempfile.mkdtemp(prefix="vellarin-bench-")
    server = None
    try:
        library = compile_stamp(scratch)
        server, display = start_xvfb(scratch)
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "LD_LIBRARY_PATH")}
        base.update(SDL_AUDIODRIVER="dummy", LD_PRELOAD=library)
        drivers = [("dummy", {"SDL_VIDEODRIVER": "dummy"}), ("Xvfb", {"DISPLAY": display})]

        print(f"Frame pacing over {args.frames} frames; {machine()}")
        print()
        print("| SDL 1.2 | video | mean period (ms) | median (ms) | p99 deviation (ms) "
              "| max deviation (ms) | first frame (ms) | CPU s per s | peak RSS (MB) |")
        print("|---|---|---|---|---|---|---|---|---|")
        for name, path in implementations:
            for driver, settings in drivers:
                env = dict(base, **settings)
                if path:
                    env["LD_LIBRARY_PATH"] = path
                r = run_game(game, picture, env, args.frames, scratch)
                print(f"| {name} | {driver} | {r['mean']:.3f} | {r['median']:.3f} "
                      f"| {r['p99']:.3f} | {r['max']:.3f} | {r['first']:.1f} "
                      f"| {r['cpu']:.2f} | {r['rss']:.1f} |", flush=True)
    finally:
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
