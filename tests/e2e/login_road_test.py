"""Under a virtual X display: the log-in screen typed on with the arrows and X as a player would. The test server
deciphers exactly the serial number and access code typed, in one (1,1); after the acceptance, X opens the title
menu and X on CONTINUE sends (1,5) with the byte 1. Refused with "Login not found." (--refuse 103), the fields are
emptied and typing them again logs in. SIGTERM still ends the program at once with 0, with no sanitizer report."""
import sys
import time

from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from liveness import ends_at_once
from xsession import XSession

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
    for key in keys:
        x.xdotool("windowfocus", "--sync", window)
        x.xdotool("key", key)
        time.sleep(0.12)  # a few frames, so every key goes down in a frame of its own


def logins(server):
    return [p for p in server.client_packets() if LOGIN in p]


def road(binary, extra, refused):
    tcp, udp = free_ports()
    server = Server("default", tcp, udp, seconds=90, extra=extra)
    try:
        with XSession() as x:
            client = Client(binary, tcp, udp, env=x.env())
            try:
                window = x.find_window("^Glimmerkin Ver. 2411$")
                assert window, client.output()[-2000:]
                assert wait_for(lambda: len(server.client_packets()) > 2, 20), server.output()
                pad = Keypad()
                press(x, window, pad.type(SERIAL + CODE) + pad.ok())
                line = f"log-in serial {SERIAL!r} code {CODE!r}"
                assert wait_for(lambda: line in server.output(), 20), server.output() + client.output()[-2000:]
                assert len(logins(server)) == 1, server.output()
                if refused:
                    # "Login not found." empties both fields; the keypad keeps its layout and its cursor on OK.
                    time.sleep(0.5)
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
    finally:
        server.stop()


def test_typed_log_in_then_continue(binary):
    road(binary, (), refused=False)


def test_refused_log_in_typed_again(binary):
    road(binary, ("--refuse", "103"), refused=True)


if __name__ == "__main__":
    run_cases([test_typed_log_in_then_continue, test_refused_log_in_typed_again], sys.argv[1])
