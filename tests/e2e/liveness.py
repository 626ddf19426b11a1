"""Whether the real program is live: the frames it draws, counted from its fault log (with the trace file on, every
frame rewrites the log and records its trace points, the last of them just before the picture goes to the window),
and a prompt, clean end on SIGTERM."""
import os
import time

from client import sanitizer_report

PRESENTED = "\t000708\n"


def frame_times(client, seconds, seen=None):
    """When each distinct rewrite of the log that reached the present was seen, within the time; seen carries the
    rewrites already counted from one call to the next."""
    seen, times = set() if seen is None else seen, []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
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
    """Distinct rewrites of the log that reached the present, within the time."""
    return len(frame_times(client, seconds))


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def ends_at_once(client, seconds):
    """SIGTERM ends the program with exit code 0 within the time, clean under the sanitizers; returns how long it
    took."""
    started = time.monotonic()
    code = client.terminate(seconds=seconds + 3)
    took = time.monotonic() - started
    assert code == 0, f"exit code {code}: {client.output()[-2000:]}"
    assert took < seconds, f"SIGTERM took {took:.1f} s"
    assert not sanitizer_report(client.output()), client.output()[-4000:]
    return took


def ends_cleanly(client, server_run):
    """The scenario went as the server planned, the program still runs, and SIGTERM ends it at once and clean."""
    assert "failed" not in server_run.output(), server_run.output()
    assert client.process.poll() is None, client.output()[-2000:]
    ends_at_once(client, 2.0)
