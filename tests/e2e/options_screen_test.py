"""Under a virtual X display, against the test server's world scenario, started at pixel size 3 with a remembered
hash: X, Down, X on the title screen's OPTION opens the options screen; Down, Down, Right makes the pixel size 4 and
the window 640 x 576 at once; Down three times and Left takes the border round to PURPLE, whose colours the box takes
at once; Z goes back to the title screen, its menu open on OPTION, and the settings file then holds pixel size 4 and
border colour 6 with every other line as it was, and nothing else beside it. Up, X on CONTINUE asks for the world,
which comes. BACKSPACE there opens the chat entry behind the fade and the loading screen; "Hi" typed with the arrows
and X, then BACKSPACE and X on END, sends the chat message, whose echo from KIM (the player's own name) shows among
the chat log's rows; Escape brings the world back. SIGTERM then ends the program at once with 0, clean under the
sanitizers."""
import os
import re
import sys

import pace
from client import Server, free_ports, on_display, run_cases, wait_for
from content import chat_line, read_image, standard_line
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import lit, save_png, white, window

START_SIZE, NEW_SIZE = 3, 4
SHOT = "options_screen.png"
REMEMBERED = "0ld"
LINE = re.compile(r'^(\S+) "(.*)"$')
# The purple border's two colour ids (40476, 57038) as the full-range chart shows them.
PURPLE = [(150, 71, 235), (210, 163, 248)]
ARROW = "dialog/arrow_right_i.bmp"
FRAME = "dialog/dialog_base.bmp"
SETTLE = 0.3  # seconds between key presses: many frames, so each press is seen on its own
KEYS = "ABCDEFGHI"  # the keyboard's top row in upper case, 16 pixels apart from (16, 64)
CHAT_HI = bytes([3, 14, 4, 0, 2, 21, 0, 3, ord("H"), ord("i"), 0])
ECHO = "KIM: Hi"
SENDER = len("KIM:")  # the letters of the sender's part, drawn in his colour


def settings(path):
    with open(path) as f:
        return dict(LINE.match(line).groups() for line in f.read().splitlines())


class Picture:
    """The window's picture at the current pixel size, read from the virtual display, one pixel from the middle of
    each square."""

    def __init__(self, x, window_id, scale):
        self.x = x
        self.window = window_id
        self.scale = scale
        self.rows = []
        self.shot = []

    def take(self):
        geometry = self.x.xdotool("getwindowgeometry", self.window).stdout
        left, top = (int(v) for v in re.search(r"Position: (\d+),(\d+)", geometry).groups())
        s = self.scale
        self.shot = window(self.x.fbdir, left, top, 160 * s, 144 * s)
        self.rows = [[self.shot[y * s + s // 2][x * s + s // 2] for x in range(160)] for y in range(144)]
        return self

    def shows(self, pixels, left, top):
        """Every (x, y) of the set, moved by (left, top), is white."""
        return all(white(self.rows[top + y][left + x]) for x, y in pixels)


def image_slot(folder, logical, slot):
    """The (x, y) of an image of the built content that hold colour slot `slot`."""
    width, height, pixels = read_image(folder, logical)
    return {(x, y) for y in range(height) for x in range(width) if pixels[y * width + x] == slot + 1}


def press(x, window_id, key):
    x.xdotool("windowfocus", "--sync", window_id)
    x.xdotool("key", "--delay", "150", key)
    pace.pause(SETTLE)


def test_options_from_the_title_screen_and_back(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=100, extra=("--content", content, "--hash", HASH))
    start = {"pixel_size": START_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=start) as (x, client):
        config = client.path(os.path.join("config", "config.ini"))
        before = settings(config)
        found = x.find_window("^Glimmerkin Ver. 2411$")
        assert found, f"the window never appeared: {client.output()[-2000:]}"
        picture = Picture(x, found, START_SIZE)
        arrow = image_slot(client.folder, ARROW, 3)
        assert arrow, "the arrow image holds no white"
        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()

        def title_arrow_on(row):
            return picture.take().shows(arrow, 8, 8 + 8 * row)

        # X opens the title screen's menu once the screen is there; a second X would choose CONTINUE.
        for _ in range(10):
            press(x, found, "x")
            if wait_for(lambda: title_arrow_on(0), 2):
                break
        assert title_arrow_on(0), "the title menu never opened"
        press(x, found, "Down")
        assert wait_for(lambda: title_arrow_on(1), 5), "the title menu's arrow did not reach OPTION"
        press(x, found, "x")

        # The options screen, revealed: its first label and value and its arrow on the first row.
        label = standard_line(client.folder, "TEXT SPEED", 3)
        value = standard_line(client.folder, ":MID", 3)
        def revealed():
            picture.take()
            return picture.shows(label, 16, 16) and picture.shows(value, 80, 24) and picture.shows(arrow, 8, 16)
        assert wait_for(revealed, 10), client.output()[-2000:]
        save_png(SHOT, picture.shot)

        press(x, found, "Down")
        press(x, found, "Down")
        press(x, found, "Right")

        def window_size():
            geometry = x.xdotool("getwindowgeometry", found).stdout
            return tuple(int(v) for v in re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
        assert wait_for(lambda: window_size() == (160 * NEW_SIZE, 144 * NEW_SIZE), 5), window_size()
        picture.scale = NEW_SIZE
        four = standard_line(client.folder, ":4", 3)
        assert wait_for(lambda: picture.take().shows(four, 80, 24 + 16 * 3), 5), "no :4 shown"

        for key in ("Down", "Down", "Down", "Left"):
            press(x, found, key)
        # The style's top left square, which the box's top left tile shows, as (x, y, colour) of its border slots.
        corner = [(x, y, PURPLE[i]) for i, slot in enumerate((1, 2)) for x, y in image_slot(client.folder, FRAME, slot)
                  if x < 8 and y < 8]
        assert corner, "the frame style shows neither of the border's colours"

        def purple():
            rows = picture.take().rows
            return all(rows[y][x] == colour for x, y, colour in corner)
        assert wait_for(purple, 5), f"the box is not purple: {picture.rows[0][:8]}"
        assert picture.shows(standard_line(client.folder, ":PURPLE", 3), 80, 24 + 16 * 6), "no :PURPLE shown"
        assert settings(config) == before, "the settings file was written before the screen was left"

        press(x, found, "z")
        assert wait_for(lambda: title_arrow_on(1), 10), "the title screen did not come back on OPTION"
        after = settings(config)
        expected = dict(before, pixel_size=str(NEW_SIZE), border_color="6")
        assert after == expected, f"{after} != {expected}"
        assert len(after) == 11, after
        assert sorted(os.listdir(os.path.dirname(config))) == ["config.ini", "server.ini"], \
            os.listdir(os.path.dirname(config))

        # The title screen takes no key while it still fades in, though its arrow already shows: Up until it moves.
        assert x.press_until(found, "Up", lambda: title_arrow_on(0), 10), \
            "the title menu's arrow did not reach CONTINUE"
        press(x, found, "x")
        assert wait_for(lambda: "continue asked" in server_run.output(), 10), server_run.output()
        assert wait_for(lambda: "world level" in server_run.output(), 20), server_run.output()
        chat_entry(x, found, picture, client, server_run)
        ends_cleanly(client, server_run)


def chat_entry(x, found, picture, client, server_run):
    """In the world: BACKSPACE opens the chat entry, "Hi" is typed and sent, its echo shows, Escape leaves."""
    keys = [(standard_line(client.folder, key, 3), 16 + 16 * i) for i, key in enumerate(KEYS)]

    def keyboard():
        picture.take()
        return all(picture.shows(glyph, left, 64) for glyph, left in keys)
    # The world takes keys once its fade-in is over; a second BACKSPACE on the open keyboard would only select END.
    for _ in range(5):
        press(x, found, "BackSpace")
        if wait_for(keyboard, 4):
            break
    assert keyboard(), f"the keyboard never showed: {client.output()[-2000:]}"

    # H is the eighth key; the first letter turns the keys to lower case, where i is the ninth.
    for key in ["Right"] * 7 + ["x", "Right", "x", "BackSpace", "x"]:
        press(x, found, key)
    assert wait_for(lambda: any(CHAT_HI in p for p in server_run.client_packets()), 10), \
        [p.hex(" ") for p in server_run.client_packets()[-5:]]

    name = chat_line(client.folder, ECHO[:SENDER], 3)
    words = {(px + 6 * SENDER, py) for px, py in chat_line(client.folder, ECHO[SENDER:], 3)}

    def echo_row():
        rows = picture.take().rows
        return any(all(lit(rows[top + py][2 + px]) for px, py in name) and
                   all(white(rows[top + py][2 + px]) for px, py in words) for top in range(1, 40, 8))
    assert wait_for(echo_row, 10), f"the echo {ECHO} is not among the chat log's rows"
    assert keyboard(), "the keyboard left after the message was sent"

    press(x, found, "Escape")

    def world():
        picture.take()
        colours = {tuple(c) for row in picture.rows for c in row}
        return not any(picture.shows(glyph, left, 64) for glyph, left in keys) and len(colours) >= 6
    assert wait_for(world, 10), "the world did not come back"


if __name__ == "__main__":
    run_cases([test_options_from_the_title_screen_and_back], sys.argv[1])
