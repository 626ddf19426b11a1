#!/usr/bin/env python3
"""How fast the real client draws and answers under each flood of the test server, and how soon SIGTERM ends it.

    bench/measure_floods.py BUILD_DIR [--seconds 60] [--kinds items maps ...] [--side-by-side 1]

BUILD_DIR holds glimmerkin and base/ (a Release build for the figures; the sanitizer build runs the same floods in
tests/e2e/flood_test.py, which asserts what no load changes). Each kind runs as the end-to-end test runs it, under
a virtual X display with the trace file on, --side-by-side kinds at a time: per kind, the frames a second it ran
(its own frames, counted from the fault log it rewrites each frame), the longest time between two frames seen, the
slowest answer the server measured, from a packet to its answer, and the time from SIGTERM to the program's exit.
The figures depend on the machine's load, so the last line gives the load average over the run."""
import argparse
import os
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from flood_test import FLOOD_SECONDS, KINDS, flood  # noqa: E402


def figures_line(f):
    times = f["frame_times"]
    gap = max((b - a for a, b in zip(times, times[1:])), default=f["seconds"])
    return (f"{f['kind']:12} {len(times) / f['seconds']:6.1f} frames/s  longest gap {gap:5.2f} s  "
            f"slowest answer {f['slowest_answer']} s  SIGTERM to exit {f['sigterm']:.2f} s  "
            f"({f['packets']} packets)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=FLOOD_SECONDS)
    parser.add_argument("--kinds", nargs="+", default=list(KINDS), choices=KINDS)
    parser.add_argument("--side-by-side", type=int, default=1)
    args = parser.parse_args()
    binary = os.path.join(os.path.abspath(args.build_dir), "glimmerkin")
    loads = [os.getloadavg()[0]]
    kinds = list(args.kinds)
    while kinds:
        group, kinds = kinds[:args.side_by_side], kinds[args.side_by_side:]
        results = {}
        threads = [threading.Thread(target=lambda k=k: results.update({k: flood(binary, k, args.seconds, "")}))
                   for k in group]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        loads.append(os.getloadavg()[0])
        for k in group:
            print(figures_line(results[k]) if k in results else f"{k:12} failed", flush=True)
    print(f"load average (1 min) over the run: {min(loads):.1f} to {max(loads):.1f} on {os.cpu_count()} cores")


if __name__ == "__main__":
    main()
