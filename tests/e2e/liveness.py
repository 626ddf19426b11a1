"""Whether the real program is live: the frames it draws, counted from its fault log (with the trace file on, every
frame rewrites the log and records its trace points, the last of them just before the picture goes to the window),
and a prompt, clean end on SIGTERM."""
import time

import pace
from client import sanitizer_report
from frames import FrameCount

PRESENTED = "\t000708\n"


def presented_frames(client, seconds):
    """The frames the program ran to their end (each closes the log the next one rewrites), within the seconds of the
    pace the machine's load leaves: whether the program keeps drawing, not how fast."""
    frames = FrameCount(client.folder)
    pace.pause(seconds)
    ran = frames.count()
    frames.close()
    return ran


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def ends_at_once(client, seconds):
    """SIGTERM ends the program with exit code 0 within the seconds of the pace the machine's load leaves (see
    pace.py), clean under the sanitizers; returns how long it took by the clock."""
    budget = pace.Budget(seconds)
    client.process.terminate()
    while not budget.over() and client.process.poll() is None:  # the budget is read while the program counts in it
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
