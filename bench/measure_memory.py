#!/usr/bin/env python3
"""Resident memory of the real client on each screen, at each pixel size, in one run under one Xvfb.

    bench/measure_memory.py BUILD_DIR [--sizes 2 6] [--trips 10] [--matches 10] [--settle 3]

BUILD_DIR is a Release build holding glimmerkin and base/. For each pixel size, three clients in turn:
  - the log-in screen, against the test server's idle scenario;
  - against the world scenario with its elevator, remembered log-in: the start-up show (once logged in, before any
    key), the title (X through the show until its title scene shows), the world (X on CONTINUE, the player standing
    at the spawn), the room (Up and X on the elevator's GO UP), then --trips trips from the room to the world and
    back, the room's figure after each;
  - against the world scenario with --match and --matches: the world, then --matches matches of one round, each
    measured once it is sent and then played to its end (X on FIGHT, TACKLE, the target and through the speeches);
    the level that follows brings the next.
Each figure is VmRSS from /proc/PID/status --settle seconds after the screen is reached (the fade-ins, a piece of
music's load on its own thread), beside the heaps the C library made for threads other than the main one, from
/proc/PID/maps: start-up keeps every thread in the main heap, so the column stays 0 (a sanitizer build, whose
allocator replaces the C library's, shows 0 whatever start-up does), and the peak so far (VmHWM: the most the process
was ever resident, which catches a short rise between two figures, such as the moment the world is entered). The
last line per size gives the largest settled RSS of all screens and the peak of all three clients.
"""
import argparse
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from client import Client, Server, free_ports, wait_for  # noqa: E402
from measure_window import WINDOW_TITLE, on_title, rss_mib, status_mib  # noqa: E402
from remembered_login_test import HASH  # noqa: E402
from world_walk_test import CELL, REMEMBERED, cell_xy, entered_world  # noqa: E402
from xsession import XSession  # noqa: E402

ROOM_REQUESTS = bytes([3, 13, 1, 0, 3, 13, 2, 0])
ROOM_EXIT = bytes([3, 13, 5, 0])
THREAD_HEAP = 64 << 20  # glibc reserves each thread heap as 64 MiB on a 64 MiB boundary


def thread_heaps(pid):
    """The C library's heaps for threads: anonymous reservations of THREAD_HEAP at a multiple of it, the used part
    first and the rest kept inaccessible, which /proc lists as adjacent regions."""
    regions = {}
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            fields = line.split()
            if len(fields) == 5:  # no file or name
                low, high = (int(v, 16) for v in fields[0].split("-"))
                regions[low] = high
    count = 0
    for low in regions:
        if low % THREAD_HEAP == 0:
            end = regions[low]
            while end - low < THREAD_HEAP and end in regions:
                end = regions[end]
            count += end - low == THREAD_HEAP
    return count


class Run:
    """One client against one scenario of the test server, on the shared display."""

    def __init__(self, xs, binary, size, scenario, extra=()):
        tcp, udp = free_ports()
        content = os.path.dirname(binary)
        extra = ("--content", content, "--hash", HASH, *extra) if scenario == "world" else extra
        self.server = Server(scenario, tcp, udp, seconds=1200, extra=extra)
        env = xs.env()
        env.pop("ASAN_OPTIONS", None)
        settings = {"pixel_size": str(size), "enable_hashed_credentials": 1}
        credentials = REMEMBERED if scenario == "world" else None
        self.client = Client(binary, tcp, udp, settings=settings, credentials=credentials, env=env)

    def rss(self, settle):
        time.sleep(settle)
        if self.client.process.poll() is not None:
            raise RuntimeError("the client ended: " + self.client.output()[-2000:])
        pid = self.client.process.pid
        return rss_mib(pid), thread_heaps(pid), status_mib(pid, "VmHWM")

    def sent(self, data):
        return sum(p.count(data) for p in self.server.client_packets())

    def said(self, line):
        return self.server.output().count(line)

    def close(self):
        self.client.terminate()
        self.client.cleanup()
        self.server.stop()


def need(condition, what, run):
    if not condition:
        raise RuntimeError(f"{what} was not reached: {run.server.output()[-2000:]} {run.client.output()[-2000:]}")


def login_screen(xs, binary, size, settle):
    run = Run(xs, binary, size, "idle")
    try:
        need(xs.find_window(WINDOW_TITLE, seconds=40), "the log-in screen", run)
        return [("log-in", run.rss(settle))]
    finally:
        run.close()


def into_the_room(xs, run, window, walk, settle):
    rooms = run.said("room entered")
    entered = False
    for _ in range(4):  # a tap the loaded machine made too short to turn the player is tapped again
        xs.xdotool("windowfocus", "--sync", window)
        xs.xdotool("key", "--delay", "60", "Up")
        entered = xs.press_until(window, "x", lambda: run.said("room entered") > rooms, 8)
        if entered:
            break
    need(entered, "the room", run)
    need(walk.settled_at((0, 0), 20), "the room's corner", run)
    return run.rss(settle)


def along_the_wall(walk, column):
    """Along the room's top row to the column, a cell at a time; a step the load stretched past its cell is
    walked back."""
    for _ in range(12):
        x = walk.at()[0] // CELL
        if x == column:
            return True
        try:
            walk.hold("Right" if x < column else "Left", cell_xy(x + (1 if x < column else -1), 0))
        except AssertionError:
            pass
    return False


def out_of_the_room(xs, run, window, walk, spawn):
    need(along_the_wall(walk, 3), "the cell above the room's exit", run)
    exits = run.sent(ROOM_EXIT)
    xs.xdotool("keydown", "--window", window, "Down")
    try:
        need(wait_for(lambda: run.sent(ROOM_EXIT) > exits, 20, step=0.01), "the room's exit", run)
    finally:
        xs.xdotool("keyup", "--window", window, "Down")
    need(walk.settled_at(spawn, 20), "the world's spawn", run)
    time.sleep(1.0)  # the fade-in, which takes no keys


def world_and_room(xs, binary, size, settle, trips):
    run = Run(xs, binary, size, "world", extra=("--elevator",))
    try:
        window = xs.find_window(WINDOW_TITLE, seconds=40)
        need(window and wait_for(lambda: "logged in" in run.server.output(), 30), "the start-up show", run)
        figures = [("start-up show", run.rss(settle))]
        need(on_title(xs, run.client, run.server), "the title", run)
        figures.append(("title", run.rss(settle)))
        window, _, _, walk = entered_world(xs, run.client, run.server)
        spawn = walk.at()
        figures.append(("world", run.rss(settle)))
        figures.append(("room", into_the_room(xs, run, window, walk, settle)))
        for trip in range(1, trips + 1):
            out_of_the_room(xs, run, window, walk, spawn)
            figures.append((f"room, trip {trip}", into_the_room(xs, run, window, walk, settle)))
        return figures
    finally:
        run.close()


def matches(xs, binary, size, settle, count):
    run = Run(xs, binary, size, "world", extra=("--match", "2", "--match-rounds", "1", "--matches", str(count)))
    try:
        window = entered_world(xs, run.client, run.server)[0]
        figures = []
        for number in range(1, count + 1):
            need(wait_for(lambda: run.said("match sending") == number, 30), f"match {number}", run)
            figures.append((f"match {number}", run.rss(settle + 3)))  # the transition and the loading screen first
            # X on FIGHT, TACKLE and the target, through the speeches, and on the wait that ends the match.
            ended = xs.press_until(window, "x", lambda: run.said("match concluded 2") == number, 90)
            need(ended, f"the end of match {number}", run)
        return figures
    finally:
        run.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", metavar="BUILD_DIR")
    parser.add_argument("--sizes", type=int, nargs="+", default=[2, 6])
    parser.add_argument("--trips", type=int, default=10)
    parser.add_argument("--matches", type=int, default=10)
    parser.add_argument("--settle", type=float, default=3)
    args = parser.parse_args()
    binary = os.path.join(os.path.abspath(args.build), "glimmerkin")
    fbdir = tempfile.mkdtemp(prefix="glimmerkin-fb-")  # the title is told apart on the screen's picture
    with XSession(fbdir=fbdir) as xs:
        print(f"{'size':>4} {'screen':<18} {'RSS MiB':>8} {'thread heaps':>12} {'peak MiB':>9}")
        for size in args.sizes:
            figures = (login_screen(xs, binary, size, args.settle) +
                       world_and_room(xs, binary, size, args.settle, args.trips) +
                       matches(xs, binary, size, args.settle, args.matches))
            for screen, (mib, heaps, peak) in figures:
                print(f"{size:>4} {screen:<18} {mib:>8.1f} {heaps:>12} {peak:>9.1f}")
            largest = max(m for _, (m, _, _) in figures)
            peak = max(p for _, (_, _, p) in figures)
            print(f"{size:>4} {'largest':<18} {largest:>8.1f} {'':>12} {peak:>9.1f}")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
