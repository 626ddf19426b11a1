"""Frames the real program draws, counted from its fault log: with the trace file on, every frame rewrites the log and
records its trace points, the last of them just before the picture goes to the window."""
import os
import time

PRESENTED = "\t000708\n"


def presented_frames(client, seconds):
    """Distinct rewrites of the log that reached the present, within the time."""
    seen = set()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            stamp = os.stat(client.path("App_Fault.log")).st_mtime_ns
        except OSError:
            stamp = None
        if stamp is not None and stamp not in seen and PRESENTED in client.fault_log():
            seen.add(stamp)
        time.sleep(0.01)
    return len(seen)
