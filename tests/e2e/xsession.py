"""A virtual X display and the real client running on it, for end-to-end tests."""
import os
import select
import shutil
import subprocess
import tempfile
import time

import pace


class XSession:
    """Starts Xvfb on a free display number; every wait is bounded, in the pace the machine's load leaves."""

    def __init__(self, fbdir=None):
        self.display = None
        self.xvfb = None
        self.fbdir = fbdir  # with a folder, Xvfb keeps its screen there as an XWD file (see screenshot.py)

    def __enter__(self):
        # Xvfb picks a free display number itself and reports it, so tests running side by side never
        # share a display. It keeps running between clients (-noreset): a reset after each xdotool call,
        # the last client leaving, refuses a connection that arrives meanwhile, and SDL then starts the
        # program on its offscreen driver, running with no window.
        extra = ["-fbdir", self.fbdir] if self.fbdir else []
        read_end, write_end = os.pipe()
        try:
            self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp", "-noreset", *extra], pass_fds=(write_end,),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            pace.watch(self.xvfb.pid)
            os.close(write_end)
            number = b""
            budget = pace.Budget(20)
            while not number.endswith(b"\n") and not budget.over():
                ready, _, _ = select.select([read_end], [], [], 0.2)
                if ready:
                    chunk = os.read(read_end, 16)
                    if not chunk:
                        break
                    number += chunk
        finally:
            os.close(read_end)
        if not number.strip().isdigit():
            self.xvfb.kill()
            self.xvfb.wait()
            raise RuntimeError("no virtual display could be started")
        self.display = f":{number.strip().decode()}"
        return self

    def __exit__(self, *exc):
        self.xvfb.terminate()
        self.xvfb.wait(timeout=10)

    def env(self):
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        # The X libraries SDL loads and unloads at run time leave allocations LeakSanitizer cannot name;
        # the unit tests check the program's own code for leaks.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        return env

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True)

    @staticmethod
    def _wait(predicate, seconds, step=0.1):
        budget = pace.Budget(seconds)
        while not budget.over():
            if predicate():
                return True
            time.sleep(step)
        return False

    def find_window(self, name, seconds=60):
        found = []

        def search():
            result = self.xdotool("search", "--onlyvisible", "--name", name)
            found[:] = result.stdout.split()
            return bool(found)

        return found[0] if self._wait(search, seconds) else None

    def press_until(self, window, key, done, seconds=30):
        """Presses the key in the window, a press a few frames long, until done() holds; each press has about half a
        second of the machine's pace to show before the next, so a slow answer is not pressed twice. Whether it came
        to hold in time."""
        budget = pace.Budget(seconds)
        while not budget.over():
            if done():
                return True
            self.xdotool("windowfocus", "--sync", window)
            self.xdotool("key", "--delay", "150", key)
            if self._wait(done, 0.4, step=0.05):
                return True
        return done()


def program_copy(binary):
    """A copy of the program's folder in a temporary place, so a test never touches the build's settings."""
    folder = tempfile.mkdtemp(prefix="glimmerkin-e2e-")
    source = os.path.dirname(binary)
    shutil.copy2(binary, folder)
    for sub in ("config", "base"):
        if os.path.isdir(os.path.join(source, sub)):
            shutil.copytree(os.path.join(source, sub), os.path.join(folder, sub))
    return folder, os.path.join(folder, os.path.basename(binary))
