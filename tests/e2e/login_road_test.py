"""Under a virtual X display, with the built content at pixel size 3: the log-in screen typed on with the arrows and
X as a player would. The test server deciphers exactly the serial number and access code typed, in one (1,1); after
the acceptance the start-up show plays into its outer-space movie, where one X brings the title scene at once; X
opens the title menu and X on CONTINUE sends (1,5) with the byte 1. The server holds the level back
for longer than the title's loading screen lasts: the picture stays that screen's one colour until the level is
ordered, then the world fades in, with the level's doors and the player's figure where the level and the camera put
them; the chat line the server sends afterwards raises the notifier at (152, 0). Refused with "Login not found."
(--refuse 103, read letter for letter against the content's own font), the fields are emptied and typing them again
logs in.
SIGTERM still ends the program at once with 0, with no sanitizer report."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pace
from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from content import read_image, standard_line
from liveness import ends_at_once
from screenshot import colours, flat, lit, sampled, save_png, window
from show_scenes import scene_of
from xsession import XSession

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)

PIXEL_SIZE = 3
SHOT = "login_screen.png"
WORLD_SHOT = "world_after_login.png"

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


KEY_FRAMES = 3  # the frame that may have begun before the key came, the one that takes it, and one to show it


def press(x, window, keys, frames=None):
    """Each key in a frame of its own: with the program's frame count (frames.py), a key waits the frames that take
    it and show what it did; without, a few frames' time."""
    x.xdotool("windowfocus", "--sync", window)
    for key in keys:
        x.xdotool("key", key)
        if frames:
            frames.wait(KEY_FRAMES)
        else:
            pace.pause(0.08)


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
        self.rows = sampled(self.fbdir, self.x, self.y, 160, 144, PIXEL_SIZE)
        return self

    def shot(self):
        """The window as it shows, every screen pixel."""
        return window(self.fbdir, self.x, self.y, 160 * PIXEL_SIZE, 144 * PIXEL_SIZE)

    def lit_in(self, x0, y0, x1, y1):
        """How many picture pixels of the rectangle are lit."""
        return sum(lit(self.rows[py][px]) for py in range(y0, y1) for px in range(x0, x1))


# The box's first line: the standard font at (8, 120) in colour id 63999 (red 6 * 39, green and blue at the top of
# their 40 levels on the full-range chart), ink being the font's colour slot 3.
LINE_AT, LINE_END, LINE_HEIGHT = (8, 120), 152, 9
INK_SLOT, INK = 3, (234, 255, 255)


def first_line(picture):
    """The pixels of the box's first line in the ink colour, as (x, y) from the line's top left."""
    rows = picture.take().rows
    x0, y0 = LINE_AT
    return {(x - x0, y - y0) for y in range(y0, y0 + LINE_HEIGHT) for x in range(x0, LINE_END) if rows[y][x] == INK}


def logins(server):
    return [p for p in server.client_packets() if LOGIN in p]


# The world half: the server holds the level back for longer than the title's loading screen lasts by itself.
HELD = 3.0
TITLE_LOADING = 100 / 60  # seconds
CELL = 16
VIEW_LEAD = 80  # entering from afar, the camera trails the player to this far from the view's left and top edges
NOTIFIER, NOTIFIER_AT = "dialog/symbols/chat_notification.bmp", (152, 0)
# Two of the player's colour ids from the test server as the full-range chart shows them: 1560 green, 62400 red.
PLAYER_COLOURS = [(0, 255, 0), (234, 0, 0)]


def brightness(rows):
    return sum(sum(p) for p in colours(rows))


def loading_screen_holds(picture, server, asked):
    """From CONTINUE until the server orders the level, once the loading screen shows, every picture is its one
    colour, also after the loading screen's own frames are spent. A picture counts only when the server had not yet
    said it orders the level after the picture was taken."""
    colour, last, shown_by = None, None, pace.Budget(2)
    while True:
        rows = picture.take().rows
        if "world level" in server.output():
            break
        since = time.monotonic() - asked
        assert since < 30, "the level was never ordered"
        if colour is None:
            assert not shown_by.over() or flat(rows), "no loading screen after CONTINUE"
            colour = rows[0][0] if flat(rows) else None
            continue
        assert flat(rows) and rows[0][0] == colour, f"not the loading screen {since:.2f} s after CONTINUE"
        last = since
    assert last is not None and last > TITLE_LOADING + 0.3, f"the last picture held back was at {last} s"


def fades_in(picture, server, notifier):
    """From the level's order until the server says the chat line comes: the pictures go from the loading screen
    through darker pictures of the world to the world, brighter and brighter (the world's flowers and figures stir
    meanwhile, so a picture may be a little darker than the one before), and none shows the chat notifier."""
    steps = []
    budget = pace.Budget(30)
    while True:
        rows = picture.take().rows
        if "chat sending" in server.output():
            break
        assert not budget.over(), "no chat line"
        assert not shows(rows, NOTIFIER_AT, notifier), "the chat notifier before the chat line"
        if not flat(rows):
            steps.append(brightness(rows))
    assert steps, "the world never showed"
    peak = max(steps)
    assert steps[0] < 0.8 * peak, f"no fade-in: brightness {steps}"
    assert all(later > earlier - 0.05 * peak for k, earlier in enumerate(steps) for later in steps[k + 1:]), \
        f"the picture darkened during the fade-in: brightness {steps}"


def shows(rows, at, image):
    """Whether the picture shows the image at the place, in colours of its own: the pixels of one colour slot share a
    colour, each slot's its own."""
    width, height, pixels = image
    by_slot = {}
    for y in range(height):
        for x in range(width):
            if 1 <= pixels[y * width + x] <= 4:
                by_slot.setdefault(pixels[y * width + x], set()).add(rows[at[1] + y][at[0] + x])
    colours = [found.pop() for found in by_slot.values() if len(found) == 1]
    return len(colours) == len(by_slot) and len(set(colours)) == len(colours)


def check_world(rows, level):
    """The level's doors in view show one door picture at their screen places and nowhere else on the tile grid, and
    the player's colours show only on his figure."""
    view = (level.spawn[0] * CELL - VIEW_LEAD, level.spawn[1] * CELL - VIEW_LEAD)
    cells = [(d.col * CELL - view[0], d.row * CELL - view[1]) for d in level.doors]
    cells = [(x, y) for x, y in cells if 0 <= x <= 160 - CELL and 0 <= y <= 144 - CELL]
    assert len(cells) >= 2, f"no two doors in view {view}"
    door = colours(rows, (*cells[0], CELL, CELL))
    assert len(set(door)) >= 2, "a door cell of one colour"
    tile = CELL // 2
    found = [(x, y) for y in range(0, 144 - CELL + 1, tile) for x in range(0, 160 - CELL + 1, tile)
             if colours(rows, (x, y, CELL, CELL)) == door]
    assert sorted(found) == sorted(cells), f"the door picture shows at {found}, the doors are at {cells}"
    # A figure stands up to half a cell above its cell.
    x0, y0 = VIEW_LEAD, VIEW_LEAD - CELL // 2
    for colour in PLAYER_COLOURS:
        where = [(x, y) for y in range(144) for x in range(160) if rows[y][x] == colour]
        assert len(where) >= 8, f"the player's colour {colour} shows on {len(where)} pixels"
        assert all(x0 <= x < x0 + CELL and y0 <= y < y0 + CELL + CELL // 2 for x, y in where), \
            f"the player's colour {colour} outside his figure: {where}"


def enters_the_world(picture, server, content, level):
    """After CONTINUE: the held loading screen, the fade-in, the world, the chat line's notifier."""
    notifier = read_image(content, NOTIFIER)
    loading_screen_holds(picture, server, time.monotonic())
    fades_in(picture, server, notifier)
    assert wait_for(lambda: shows(picture.take().rows, NOTIFIER_AT, notifier), 10), "no chat notifier"
    save_png(WORLD_SHOT, picture.shot())
    check_world(picture.rows, level)


def road(binary, extra, refused, content=None):
    tcp, udp = free_ports()
    if content:
        extra += ("--content", content, "--world-delay", str(HELD))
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
                    save_png(SHOT, picture.shot())
                press(x, window, pad.type(SERIAL[6:] + CODE) + pad.ok())
                line = f"log-in serial {SERIAL!r} code {CODE!r}"
                assert wait_for(lambda: line in server.output(), 20), server.output() + client.output()[-2000:]
                assert len(logins(server)) == 1, server.output()
                if refused:
                    # "Login not found." letter for letter, as the content's standard font draws it; it empties both
                    # fields, and the keypad keeps its layout and its cursor on OK.
                    refusal = standard_line(client.folder, "Login not found.", INK_SLOT)
                    assert wait_for(lambda: first_line(picture) == refusal, 10), \
                        f"the first line's ink differs from the refusal at {sorted(first_line(picture) ^ refusal)}"
                    press(x, window, pad.type(SERIAL + CODE) + pad.ok())
                    assert wait_for(lambda: server.output().count(line) == 2, 20), server.output()
                    assert len(logins(server)) == 2, server.output()

                if content:
                    # Into the outer-space movie; one X there skips the rest of the show to the title scene.
                    assert wait_for(lambda: scene_of(picture.take().rows) == "outer space", 40), client.output()[-2000:]
                    press(x, window, ["x"])
                    assert wait_for(lambda: scene_of(picture.take().rows) != "outer space", 5), "X did not skip"
                    assert scene_of(picture.rows) == "title scene", scene_of(picture.rows)

                def continue_sent():
                    if not any(CONTINUE in p for p in server.client_packets()):
                        press(x, window, ["x"])
                    return any(CONTINUE in p for p in server.client_packets())
                assert wait_for(continue_sent, 30, step=0.3), server.output() + client.output()[-2000:]
                if content:
                    levels = test_server.read_manifest(test_server.manifest_path(content))
                    enters_the_world(picture, server, client.folder, levels[1])
                    assert "failed" not in server.output(), server.output()
                assert client.process.poll() is None, client.output()[-2000:]
                ends_at_once(client, 2.0)
                assert not sanitizer_report(client.output()), client.output()[-3000:]
            finally:
                client.cleanup()
        shutil.rmtree(fbdir, ignore_errors=True)
    finally:
        server.stop()


def test_typed_log_in_then_continue_into_the_world(binary):
    road(binary, (), refused=False, content=os.path.dirname(os.path.abspath(binary)))


def test_refused_log_in_typed_again(binary):
    road(binary, ("--refuse", "103"), refused=True)


if __name__ == "__main__":
    run_cases([test_typed_log_in_then_continue_into_the_world, test_refused_log_in_typed_again], sys.argv[1])
