"""Whether the real program is live: the frames it draws, counted from its fault log (with the trace file on, every
frame rewrites the log and records its trace points, the last of them just before the picture goes to the window),
and a prompt, clean end on SIGTERM."""
import os
import time

import pace
from client import sanitizer_report

PRESENTED = "\t000708\n"


def frame_times(client, seconds, seen=None):
    """When each distinct rewrite of the log that reached the present was seen, within the clock's seconds (the
    flood test's figures); seen carries the rewrites already counted from one call to the next."""
    deadline = time.monotonic() + seconds
    return frames_until(client, lambda: time.monotonic() >= deadline, seen)


def frames_until(client, over, seen=None):
    seen, times = set() if seen is None else seen, []
    while not over():
        try:
            stamp = os.stat(client.path("App_Fault.log")).st_mtime_ns
        except OSError:
            stamp = None
        if stamp is not None and stamp not in seen and PRESENTED in client.fault_log():
            seen.add(stamp)
            times.append(time.monotonic())
        time.sleep(0.01)
    return times


def presented_frames(client, seconds):
    """Distinct rewrites of the log that reached the present, within the seconds of the pace the machine's load
    leaves: whether the program keeps drawing, not how fast."""
    return len(frames_until(client, pace.Budget(seconds).over))


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def ends_at_once(client, seconds, paced=True):
    """SIGTERM ends the program with exit code 0 within the seconds, clean under the sanitizers; returns how long it
    took. The seconds are those of the pace the machine's load leaves (see pace.py), or the clock's where the time
    is a requirement (paced=False)."""
    budget = pace.Budget(seconds)
    over = budget.over if paced else lambda: time.monotonic() - budget.started >= seconds
    client.process.terminate()
    while not over() and client.process.poll() is None:  # the budget is read while the program counts in it
        time.sleep(0.01)
    took = time.monotonic() - budget.started
    ended = client.process.returncode is not None
    code = client.terminate(seconds=3)
    assert code == 0, f"exit code {code}: {client.output()[-2000:]}"
    assert ended, f"SIGTERM took {took:.1f} s"
    assert not sanitizer_report(client.output()), client.output()[-4000:]
    return took


def ends_cleanly(client, server_run):
    """The scenario went as the server planned, the program still runs, and SIGTERM ends it at once and clean."""
    assert "failed" not in server_run.output(), server_run.output()
    assert client.process.poll() is None, client.output()[-2000:]
    ends_at_once(client, 2.0)
