"""Budgets that a loaded machine stretches: a wait counts only the time the processes of the test were not kept
waiting for a processor (the kernel's run-queue wait of their main threads), so a budget tuned on a quiet machine
holds under any load, while a hung program (which waits on nothing) still fails in the budget's own time. However
busy the machine, a wait ends within STRETCH times its budget."""
import os
import time

STRETCH = 8
watched = {os.getpid()}  # the test itself, and the program, the display and the server it starts


def watch(pid):
    watched.add(pid)


def queued():
    """The run-queue wait so far, in seconds, of each watched process's main thread."""
    waits = {}
    for pid in list(watched):
        try:
            with open(f"/proc/{pid}/schedstat") as f:
                waits[pid] = int(f.read().split()[1]) / 1e9
        except (OSError, ValueError, IndexError):
            watched.discard(pid)  # ended
    return waits


class Budget:
    """Seconds of the test's own pace from now."""

    def __init__(self, seconds):
        self.seconds = seconds
        self.started = time.monotonic()
        self.queued = queued()

    def spent(self):
        """The time used so far, less the longest that the machine's load held back one of the processes."""
        held = max((wait - self.queued.get(pid, 0.0) for pid, wait in queued().items()), default=0.0)
        return time.monotonic() - self.started - held

    def over(self):
        return self.spent() >= self.seconds or time.monotonic() - self.started >= STRETCH * self.seconds


def pause(seconds):
    """Lets the seconds pass in the pace the machine's load leaves: for the program's own animations and key
    presses, which last frames, not seconds."""
    budget = Budget(seconds)
    while not budget.over():
        time.sleep(min(0.05, seconds))
