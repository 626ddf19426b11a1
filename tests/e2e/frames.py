"""The program's own frame count, read from outside: with the trace file on, every frame closes the fault log it wrote
and writes it afresh, and the kernel queues an event for each close of a written file (inotify), however late the
test reads the queue. The opens are watched too, for the kernel merges an event into the one before it when the two
are alike and still unread. So the count is the frames the program ran, not the ones a busy test happened to see: a test
can ask how many frames a thing took, or wait a number of frames, and a loaded machine only makes it wait longer. A
warning rewrites the log within its frame and counts as a frame more."""
import ctypes
import ctypes.util
import os
import struct
import time

import pace

IN_CLOSE_WRITE = 0x08
IN_OPEN = 0x20
IN_Q_OVERFLOW = 0x4000  # the queue is full (8,192 frames unread): the count is lost
IN_NONBLOCK = 0o4000
LOG = b"App_Fault.log"
EVENT = struct.Struct("iIII")  # wd, mask, cookie, len; then len bytes of name
libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)


class FrameCount:
    """Counts the closes of the fault log in the program folder from the moment it is made."""

    def __init__(self, folder):
        self.fd = libc.inotify_init1(IN_NONBLOCK)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, os.fsencode(folder), IN_CLOSE_WRITE | IN_OPEN) < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        self.frames = 0
        self.seen, self.since = None, None  # the count last seen by short_of, and since when

    def count(self):
        """The frames the program ran since the counter was made."""
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return self.frames
            at = 0
            while at < len(data):
                _, mask, _, size = EVENT.unpack_from(data, at)
                name = data[at + EVENT.size:at + EVENT.size + size].rstrip(b"\0")
                at += EVENT.size + size
                assert not mask & IN_Q_OVERFLOW, "the frames were not counted for over 8,000 frames"
                self.frames += mask & IN_CLOSE_WRITE != 0 and name == LOG

    def wait(self, frames, seconds=120):
        """Waits until the program has run the frames more than now; a hung program fails the test after the seconds
        of the machine's pace."""
        until = self.count() + frames
        budget = pace.Budget(seconds)
        while self.count() < until:
            assert not budget.over(), f"{self.count() - until + frames} of {frames} frames in {seconds} s"
            time.sleep(0.01)

    def short_of(self, frames, idle=60):
        """Whether the program has yet to run the frames since the count began. A program that runs no frame for the
        idle seconds of the machine's pace fails the test: it hangs."""
        now = self.count()
        if now != self.seen:
            self.seen, self.since = now, pace.Budget(idle)
        assert not self.since.over(), f"no frame for {idle} s after {now} frames"
        return now < frames

    def close(self):
        os.close(self.fd)
