#!/usr/bin/env python3
"""Idle cost, memory and start-up of the real client beside a bare SDL loop, under one Xvfb.

    bench/measure_window.py BUILD_DIR [BUILD_DIR ...] [--sizes 2 6] [--seconds 10] [--starts 5]
                            [--screens login title world nothing]

Each BUILD_DIR is a Release build holding glimmerkin, bare_sdl_loop and base/; with several (a build before a
change and one after it), every figure is taken for each in turn, so they share the run's conditions. For each
pixel size:
  - start-up: launch to the first presented frame, for the client and for the bare program that
    opens the same window and presents one frame (its "first" mode), the median of --starts runs;
    the client's folder (program, settings, content) is prepared before the clock starts;
  - idle: the client standing on one screen and the bare 60-frames-a-second loop run side by side;
    CPU share is the growth of utime + stime in /proc/PID/stat over --seconds of wall time, after the
    screen has settled; resident memory is VmRSS from /proc/PID/status at the end. The screens:
      login    connected to the test server's idle scenario: the log-in screen, its cursor blinking;
      title    the world_entry scenario's log-in accepted unasked: the title screen;
      world    the same, X pressed until the title menu's CONTINUE goes out: the level and the player's
               entity arrive and he stands still in the world, its water moving;
      nothing  nothing listening on the client's port: the log-in screen trying to connect.
    Each line carries the load average at its end.

The first presented frame is found from outside, without any help from the program: the root window
is painted a colour neither program draws and the X server keeps a newly mapped window's area as it
was (SDL gives its windows no background), so the first frame is the first moment the pixel in the
middle of the screen, where both programs centre their windows, stops showing that colour. The pixel
is read with XGetImage through libX11 every half millisecond.
"""
import argparse
import ctypes
import ctypes.util
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from client import Client, Server, free_ports, wait_for  # noqa: E402
from screenshot import sampled  # noqa: E402
from show_scenes import scene_of  # noqa: E402
from xsession import XSession  # noqa: E402

MARK = 0xFF00FF  # the root colour: magenta, drawn by neither program
TICKS = os.sysconf("SC_CLK_TCK")


class Probe:
    """Reads one pixel of the root window and paints the root; libX11 through ctypes."""

    def __init__(self, display):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetPixel.restype = ctypes.c_ulong
        x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        x11.XSetWindowBackground.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
        x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11 = x11
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open " + display)
        self.root = x11.XDefaultRootWindow(self.dpy)
        self.cx = x11.XDisplayWidth(self.dpy, 0) // 2
        self.cy = x11.XDisplayHeight(self.dpy, 0) // 2

    def paint_root(self):
        self.x11.XSetWindowBackground(self.dpy, self.root, MARK)
        self.x11.XClearWindow(self.dpy, self.root)
        self.x11.XSync(self.dpy, 0)

    def centre(self):
        image = self.x11.XGetImage(self.dpy, self.root, self.cx, self.cy, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        value = self.x11.XGetPixel(image, 0, 0) & 0xFFFFFF
        self.x11.XDestroyImage(image)
        return value


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def status_mib(pid, field):
    """A memory line of /proc/PID/status (VmRSS: resident now; VmHWM: the most it was ever) in MiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return float("nan")


def rss_mib(pid):
    return status_mib(pid, "VmRSS")


def first_frame_ms(probe, start):
    """Launches with start() and returns (process or client, ms to the first presented frame)."""
    probe.paint_root()
    t0 = time.monotonic()
    handle = start()
    process = getattr(handle, "process", handle)
    deadline = t0 + 10
    while time.monotonic() < deadline:
        if probe.centre() != MARK:
            return handle, (time.monotonic() - t0) * 1000
        if process.poll() is not None and probe.centre() == MARK:
            break
        time.sleep(0.0005)
    return handle, float("nan")


def stop(handle):
    if isinstance(handle, Client):
        handle.terminate()
        handle.cleanup()
    else:
        if handle.poll() is None:
            handle.terminate()
        handle.wait(timeout=10)


class Programs:
    def __init__(self, build, xs):
        self.build, self.xs = build, xs
        self.client_binary = os.path.join(build, "glimmerkin")
        self.bare_binary = os.path.join(build, "bare_sdl_loop")

    def client(self, size, tcp, udp, launch=True):
        env = self.xs.env()
        env.pop("ASAN_OPTIONS", None)
        return Client(self.client_binary, tcp=tcp, udp=udp, settings={"pixel_size": str(size)}, env=env,
                      launch=launch)

    def bare(self, size, mode):
        return subprocess.Popen([self.bare_binary, str(size), mode], env=self.xs.env(), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)


def nothing_listening():
    return free_ports()  # free ports: nobody listens on them


def measure_startup(programs, probe, size, runs):
    client_ms, bare_ms = [], []
    for _ in range(runs):
        tcp, udp = nothing_listening()
        # The program's folder is copied and its settings written before the clock starts.
        client = programs.client(size, tcp, udp, launch=False)
        handle, ms = first_frame_ms(probe, client.launch)
        stop(handle)
        client_ms.append(ms)
        handle, ms = first_frame_ms(probe, lambda: programs.bare(size, "first"))
        stop(handle)
        bare_ms.append(ms)
    return statistics.median(client_ms), statistics.median(bare_ms)


SETTLE = 1.5  # seconds past a screen's first frames (the world's fade-in among them) before the clock starts
WINDOW_TITLE = "^Glimmerkin Ver. 2411$"


def on_login(xs, client, server):
    return True


def title_scene_shows(xs, window):
    geometry = xs.xdotool("getwindowgeometry", window).stdout
    left, top = (int(v) for v in re.search(r"Position: (\d+),(\d+)", geometry).groups())
    size = int(re.search(r"Geometry: (\d+)x", geometry)[1]) // 160
    return scene_of(sampled(xs.fbdir, left, top, 160, 144, size)) == "title scene"


def on_title(xs, client, server):
    """Logged in, then X through the start-up show until its title scene shows: X does nothing during the splash,
    skips the logo to the movies and a movie to the title scene, whose rings hold the menu back meanwhile."""
    window = xs.find_window(WINDOW_TITLE, seconds=40)
    return bool(window) and wait_for(lambda: "logged in" in server.output(), 30) and \
        xs.press_until(window, "x", lambda: title_scene_shows(xs, window), 40)


def in_world(xs, client, server):
    window = xs.find_window(WINDOW_TITLE, seconds=40)
    return on_title(xs, client, server) and \
        xs.press_until(window, "x", lambda: "continue asked" in server.output()) and \
        wait_for(lambda: "entity sending" in server.output(), 20)


# Each screen: the test server's scenario (None: nothing listening) and how to reach the screen.
SCREENS = {
    "login": ("idle", on_login),
    "title": ("world_entry", on_title),
    "world": ("world_entry", in_world),
    "nothing": (None, on_login),
}


def load_average():
    return " ".join(f"{v:.1f}" for v in os.getloadavg())


def measure_idle(programs, size, seconds, screen):
    scenario, reach = SCREENS[screen]
    server = None
    if scenario:
        tcp, udp = free_ports()
        server = Server(scenario, tcp, udp, seconds=seconds + 90)
    else:
        tcp, udp = nothing_listening()
    client = programs.client(size, tcp, udp)
    bare = programs.bare(size, "loop")
    try:
        if not reach(programs.xs, client, server):
            raise RuntimeError(f"the {screen} screen was not reached: {server.output() if server else ''}"
                               f"{client.output()[-2000:]}")
        time.sleep(SETTLE)
        pids = {"client": client.process.pid, "bare": bare.pid}
        before = {k: cpu_ticks(p) for k, p in pids.items()}
        t0 = time.monotonic()
        time.sleep(seconds)
        wall = time.monotonic() - t0
        cpu = {k: 100.0 * (cpu_ticks(p) - before[k]) / TICKS / wall for k, p in pids.items()}
        rss = {k: rss_mib(p) for k, p in pids.items()}
        alive = client.process.poll() is None
    finally:
        stop(client)
        stop(bare)
        if server:
            server.stop()
    return cpu, rss, alive


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("builds", nargs="+", metavar="BUILD_DIR")
    parser.add_argument("--sizes", type=int, nargs="+", default=[2, 6])
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--screens", nargs="+", choices=list(SCREENS), default=list(SCREENS))
    args = parser.parse_args()
    builds = [os.path.abspath(b) for b in args.builds]

    fbdir = tempfile.mkdtemp(prefix="glimmerkin-fb-")  # the title is told apart on the screen's picture
    with XSession(fbdir=fbdir) as xs:
        probe = Probe(xs.display)
        print(f"{'size':>4} {'build':<24} {'what':<24} {'client':>8} {'bare':>8} {'ratio':>6}  load average")
        for size in args.sizes:
            runs = [(Programs(build, xs), os.path.basename(os.path.dirname(build)) + "/" + os.path.basename(build))
                    for build in builds]
            for programs, name in runs if args.starts > 0 else []:
                c, b = measure_startup(programs, probe, size, args.starts)
                print(f"{size:>4} {name:<24} {'start-up, ms':<24} {c:>8.1f} {b:>8.1f} {c / b:>6.2f}  {load_average()}")
            for screen in args.screens:
                for programs, name in runs:
                    cpu, rss, alive = measure_idle(programs, size, args.seconds, screen)
                    note = "" if alive else "  (the client ended early)"
                    ratio = cpu["client"] / cpu["bare"] if cpu["bare"] else float("nan")
                    print(f"{size:>4} {name:<24} {'% core, ' + screen:<24} {cpu['client']:>8.2f} {cpu['bare']:>8.2f} "
                          f"{ratio:>6.3f}  {load_average()}{note}")
                    print(f"{size:>4} {name:<24} {'RSS MiB, ' + screen:<24} {rss['client']:>8.1f} {rss['bare']:>8.1f} "
                          f"{rss['client'] / rss['bare']:>6.2f}")
                    sys.stdout.flush()
    shutil.rmtree(fbdir, ignore_errors=True)


if __name__ == "__main__":
    main()
