#!/usr/bin/env python3
"""A screen standing idle: the real program under Xvfb, connected to the test server, and its share of one core,
from the growth of utime + stime in /proc/PID/stat over --seconds of wall time, beside the bare SDL loop
(bare_sdl_loop, presenting every frame at 60 a second) run in the same window size over the same seconds.

    bench/login_idle_cpu.py BUILD_DIR [--screen login|title|world] [--pixel-size 3] [--seconds 10] [--runs 1]

BUILD_DIR is a Release build holding glimmerkin, bare_sdl_loop and base/. Before the clock starts the screen is confirmed from
outside: the server has assigned the connection id (the client has answered twice) and, on the log-in screen (the
default), the keypad's part of the window is lit; the title screen and the world are reached as
bench/measure_window.py reaches them (the world_entry scenario's unasked log-in, then X through the start-up show
until the title scene shows, and for the world X until CONTINUE goes out and the player's entity arrives). The load average at the end of each run is printed beside its figure.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from client import Client, Server, free_ports, wait_for  # noqa: E402
from measure_window import SCREENS, SETTLE, TICKS, cpu_ticks  # noqa: E402
from screenshot import lit, sampled  # noqa: E402
from xsession import XSession  # noqa: E402

KEYPAD = (56, 40, 104, 104)  # the keypad's part of the picture: left, top, right, bottom


def keypad_lit(fbdir, origin, size):
    rows = sampled(fbdir, origin[0], origin[1], 160, 144, size)
    x0, y0, x1, y1 = KEYPAD
    return sum(lit(rows[y][x]) for y in range(y0, y1) for x in range(x0, x1)) > 200


def window_origin(xs, window):
    geometry = xs.xdotool("getwindowgeometry", window).stdout
    position = geometry.split("Position: ", 1)[1].split()[0]
    return tuple(int(v) for v in position.split(","))


def measure(build, size, seconds, screen):
    """One run: the client's and the bare loop's shares of one core, in per cent, while the client stands on the
    screen."""
    fbdir = tempfile.mkdtemp(prefix="glimmerkin-fb-")
    tcp, udp = free_ports()
    server = Server("default" if screen == "login" else SCREENS[screen][0], tcp, udp, seconds=seconds + 90)
    try:
        with XSession(fbdir=fbdir) as xs:
            env = xs.env()
            env.pop("ASAN_OPTIONS", None)
            client = Client(os.path.join(build, "glimmerkin"), tcp, udp, env=env, settings={"pixel_size": size})
            try:
                window = xs.find_window("^Glimmerkin Ver. 2411$", seconds=40)
                if not window:
                    raise RuntimeError("no window: " + client.output()[-2000:])
                origin = window_origin(xs, window)
                if not wait_for(lambda: len(server.client_packets()) > 2, 20):
                    raise RuntimeError("no connection id: " + server.output())
                if screen == "login" and not wait_for(lambda: keypad_lit(fbdir, origin, size), 20):
                    raise RuntimeError("the log-in screen did not show")
                if not SCREENS[screen][1](xs, client, server):
                    raise RuntimeError(f"the {screen} screen was not reached: " + server.output())
                bare = subprocess.Popen([os.path.join(build, "bare_sdl_loop"), str(size), "loop"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    time.sleep(SETTLE)
                    pids = (client.process.pid, bare.pid)
                    before, started = [cpu_ticks(p) for p in pids], time.monotonic()
                    time.sleep(seconds)
                    wall = time.monotonic() - started
                    shares = [100.0 * (cpu_ticks(p) - b) / TICKS / wall for p, b in zip(pids, before)]
                finally:
                    bare.terminate()
                    bare.wait(timeout=10)
                if client.process.poll() is not None:
                    raise RuntimeError("the client ended during the measurement: " + client.output()[-2000:])
                return shares
            finally:
                client.terminate()
                client.cleanup()
    finally:
        server.stop()
        for name in os.listdir(fbdir):
            os.remove(os.path.join(fbdir, name))
        os.rmdir(fbdir)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--screen", choices=("login", "title", "world"), default="login")
    parser.add_argument("--pixel-size", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--runs", type=int, default=1)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    for _ in range(args.runs):
        share, bare = measure(build, args.pixel_size, args.seconds, args.screen)
        load = " ".join(f"{v:.2f}" for v in os.getloadavg())
        print(f"{args.screen} screen idle, pixel size {args.pixel_size}, {args.seconds:g} s: {share:.2f} % of one core, "
              f"bare loop {bare:.2f} % (load average {load})", flush=True)


if __name__ == "__main__":
    main()
