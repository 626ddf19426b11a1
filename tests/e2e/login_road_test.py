"""Under a virtual X display, with the built content at pixel size 3: the log-in screen typed on with the arrows and
X as a player would. The test server deciphers exactly the serial number and access code typed, in one (1,1); after
the acceptance, X opens the title menu and X on CONTINUE sends (1,5) with the byte 1. Refused with "Login not found."
(--refuse 103, a longer line than the "..." before it), the fields are emptied and typing them again logs in.
SIGTERM still ends the program at once with 0, with no sanitizer report."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from liveness import ends_at_once
from screenshot import lit, save_png, window
from xsession import XSession

PIXEL_SIZE = 3
SHOT = "login_screen.png"

SERIAL = "ABCDEFGHIJAB"
CODE = "1234"
NEXT, OK = "next", "ok"
# The keypad's four layouts, row by row; a new keypad shows layout 1 with the cursor on A.
LAYOUTS = [
    ["123", "456", "789", [NEXT, "0", OK]],
    ["ABC", "DEF", "GHI", [NEXT, "J", OK]],
    ["KLM", "NOP", "QRS", [NEXT, "T", OK]],
    ["UVW", "XYZ", "   ", [NEXT, " ", OK]],
]
LOGIN = bytes([3, 1, 1, 0])
CONTINUE = bytes([3, 1, 5, 0, 1, 1])


class Keypad:
    """Where the client's keypad cursor and layout are, and the keys that type on it."""

    def __init__(self):
        self.layout, self.col, self.row = 1, 0, 0

    def find(self, symbol):
        for row, keys in enumerate(LAYOUTS[self.layout]):
            for col, key in enumerate(keys):
                if key == symbol:
                    return col, row
        return None

    def move(self, col, row):
        keys = []
        keys += ["Right" if col > self.col else "Left"] * abs(col - self.col)
        keys += ["Down" if row > self.row else "Up"] * abs(row - self.row)
        self.col, self.row = col, row
        return keys

    def type(self, text):
        keys = []
        for c in text:
            while self.find(c) is None:
                keys += self.move(0, 3) + ["x"]
                self.layout = (self.layout + 1) % 4
            keys += self.move(*self.find(c)) + ["x"]
        return keys

    def ok(self):
        self.col, self.row = 2, 3
        return ["BackSpace", "x"]


def press(x, window, keys):
    x.xdotool("windowfocus", "--sync", window)
    for key in keys:
        x.xdotool("key", key)
        time.sleep(0.08)  # a few frames, so every key goes down in a frame of its own


def build_content(binary):
    """The content builder of the same build, writing the program's content into a prepared folder."""
    builder = os.path.join(os.path.dirname(binary), "tools", "content_builder", "content_builder")

    def prepare(folder):
        subprocess.run([builder, os.path.join(folder, "base")], check=True, stdout=subprocess.DEVNULL)
    return prepare


class Picture:
    """The window's picture on the virtual screen, read by picture pixel."""

    def __init__(self, x, fbdir, window):
        geometry = x.xdotool("getwindowgeometry", window).stdout
        position = re.search(r"Position: (\d+),(\d+)", geometry)
        assert position, geometry
        self.fbdir, self.x, self.y = fbdir, int(position[1]), int(position[2])
        self.rows = []

    def take(self):
        self.rows = window(self.fbdir, self.x, self.y, 160 * PIXEL_SIZE, 144 * PIXEL_SIZE)
        return self

    def lit_in(self, x0, y0, x1, y1):
        """How many picture pixels of the rectangle are lit."""
        return sum(lit(self.rows[py * PIXEL_SIZE + 1][px * PIXEL_SIZE + 1]) for py in range(y0, y1) for px in range(x0, x1))


def message_tail(picture):
    """The lit pixels of the box's first line past its first three letters ("..." ends there)."""
    return picture.take().lit_in(8 + 3 * 8, 120, 152, 128)


def logins(server):
    return [p for p in server.client_packets() if LOGIN in p]


def road(binary, extra, refused):
    tcp, udp = free_ports()
    server = Server("default", tcp, udp, seconds=90, extra=extra)
    try:
        fbdir = tempfile.mkdtemp(prefix="glimmerkin-fb-")
        with XSession(fbdir=fbdir) as x:
            client = Client(binary, tcp, udp, env=x.env(), prepare=build_content(binary),
                            settings={"pixel_size": PIXEL_SIZE})
            try:
                window = x.find_window("^Glimmerkin Ver. 2411$", seconds=40)
                assert window, "no window: " + client.output()[-2000:]
                picture = Picture(x, fbdir, window)
                assert wait_for(lambda: len(server.client_packets()) > 2, 20), server.output()
                # The keypad and the message box show.
                assert wait_for(lambda: picture.take().lit_in(56, 40, 104, 104) > 200, 10)
                assert picture.lit_in(0, 112, 160, 144) > 200
                pad = Keypad()
                press(x, window, pad.type(SERIAL[:6]))
                if not refused:
                    save_png(SHOT, picture.take().rows)
                press(x, window, pad.type(SERIAL[6:] + CODE) + pad.ok())
                line = f"log-in serial {SERIAL!r} code {CODE!r}"
                assert wait_for(lambda: line in server.output(), 20), server.output() + client.output()[-2000:]
                assert len(logins(server)) == 1, server.output()
                if refused:
                    # "Login not found." empties both fields; the keypad keeps its layout and its cursor on OK.
                    assert wait_for(lambda: message_tail(picture) > 20, 10), "no refusal shown"
                    press(x, window, pad.type(SERIAL + CODE) + pad.ok())
                    assert wait_for(lambda: server.output().count(line) == 2, 20), server.output()
                    assert len(logins(server)) == 2, server.output()

                def continue_sent():
                    if not any(CONTINUE in p for p in server.client_packets()):
                        press(x, window, ["x"])
                    return any(CONTINUE in p for p in server.client_packets())
                assert wait_for(continue_sent, 30, step=0.3), server.output() + client.output()[-2000:]
                assert client.process.poll() is None, client.output()[-2000:]
                ends_at_once(client, 2.0)
                assert not sanitizer_report(client.output()), client.output()[-3000:]
            finally:
                client.cleanup()
        shutil.rmtree(fbdir, ignore_errors=True)
    finally:
        server.stop()


def test_typed_log_in_then_continue(binary):
    road(binary, (), refused=False)


def test_refused_log_in_typed_again(binary):
    road(binary, ("--refuse", "103"), refused=True)


if __name__ == "__main__":
    run_cases([test_typed_log_in_then_continue, test_refused_log_in_typed_again], sys.argv[1])
