"""Under a virtual X display, against the test server's world scenario started on map 1 one cell below the door to
map 3, facing down: arrow keys held through xdotool walk the player down one cell and up two onto the door; the
server orders map 3 with the player on its exit, where he steps off and reports the passage; on map 3 a step up
changes only the player's cells and the lane the server's walkers pace; down onto the exit brings map 1 back, the
passage reported below its door. SIGTERM then ends the program at once with 0, clean under the sanitizers.

The client starts with remembering on and a remembered hash, so it logs in with its first answer and no keypad
typing, and keeps the new hash the server's acceptance brings (--hash); X, X on the title screen then asks for the
world."""
import os
import re
import sys
import time

import pace
from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_cleanly
from login_road_test import LOGIN
from remembered_login_test import HASH, HASH_LOGIN
from screenshot import lit, sampled, save_png, window

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

PIXEL_SIZE = 3
SHOT = "world_map3.png"
CELL = 16
STEP = {1: (0, -1), 2: (0, 1), 3: (-1, 0), 4: (1, 0)}
# A direction held 40 frames starts the walk; its first step then takes about 0.4 s, so a hold ended in between walks
# one cell whatever the polling missed.
WALK_HOLD = 0.85
LINE = re.compile(r"^\S+ (UDP )?(S>C|C>S) +\d+ ?([0-9a-f ]*)$")
REMEMBERED = "0ld"


class Transcript:
    """The server's transcript as (udp, direction, bytes) records, read on from where the last look stopped, so a
    test polling it every few milliseconds stays quick however long it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.records = []

    def read(self):
        if os.path.exists(self.path):
            with open(self.path) as f:
                f.seek(self.offset)
                while True:
                    line = f.readline()
                    if not line.endswith("\n"):
                        break  # a line still being written
                    self.offset = f.tell()
                    m = LINE.match(line.rstrip("\n"))
                    if m:
                        self.records.append((bool(m[1]), m[2], bytes.fromhex(m[3])))
        return self.records

    def positions(self):
        """The client's UDP positions, oldest first, as (x, y)."""
        return [wire.position_datagram(data)[3:5] for udp, d, data in self.read()
                if udp and d == "C>S" and len(data) == 10]

    def passage_reports(self):
        """The (x, y) of every passage report the client sent over TCP."""
        out = []
        for udp, d, data in self.read():
            if udp or d != "C>S":
                continue
            for group, number, values in wire.client_messages(wire.split(data)[1:]):
                if (group, number) == wire.ACTION_TOKEN and len(values) == 3 and \
                        wire.action_token(values[0]) == wire.PASSAGE_TOKEN:
                    out.append((wire.field_int(values[1]), wire.field_int(values[2])))
        return out

    def orders(self, map_id):
        """How many packets ordered the map."""
        return sum(not udp and d == "S>C" and wire.new_map(map_id) in data for udp, d, data in self.read())


def cell_xy(col, row):
    return col * CELL, row * CELL


class Walk:
    def __init__(self, x, log, window_id):
        self.x = x
        self.log = log
        self.window = window_id

    def at(self):
        found = self.log.positions()
        return found[-1] if found else None

    def settled_at(self, xy, seconds=10):
        """The last positions all show xy for half a second."""
        def settled():
            found = self.log.positions()
            return len(found) >= 5 and all(p == xy for p in found[-5:])
        return wait_for(settled, seconds)

    def hold(self, key, to):
        """Holds the arrow until the UDP positions show the player entering the next cell, or for as long as the
        walk takes to start, and checks that he then stops on that cell: held on through the step, he would walk on.
        A hold the program saw as too short to walk is tried again."""
        start = self.at()
        for _ in range(3):
            self.x.xdotool("keydown", "--window", self.window, key)
            held = pace.Budget(WALK_HOLD)  # the walk starts after frames, which a loaded machine draws slower
            try:
                wait_for(lambda: self.at() != start or held.over(), 10, step=0.005)
            finally:
                self.x.xdotool("keyup", "--window", self.window, key)
            if wait_for(lambda: self.at() != start, 1.0):
                break
        assert self.settled_at(to), f"{key} from {start} did not end on {to}: {self.at()}"

    def onto(self, key, cell, still=10):
        """Holds the arrow until the UDP positions show the player on the cell, however long a loaded machine takes
        to walk him there; a player that stands still for the seconds of the machine's pace ends the hold."""
        def reached():
            return self.at() and test_server.overlaps_cell(*self.at(), *cell)
        self.x.xdotool("keydown", "--window", self.window, key)
        try:
            last, moving = self.at(), pace.Budget(still)
            while not (on := reached()) and not moving.over():
                if self.at() != last:
                    last, moving = self.at(), pace.Budget(still)
                time.sleep(0.005)
        finally:
            self.x.xdotool("keyup", "--window", self.window, key)
        assert on, f"{key} did not bring the player onto {cell}: {self.at()}"

    def rested_cell(self, seconds=20):
        """The cell the player comes to rest on: his last positions agree, on a cell's corner."""
        def resting():
            found = self.log.positions()[-5:]
            return len(found) == 5 and len(set(found)) == 1 and found[0][0] % CELL == found[0][1] % CELL == 0
        assert wait_for(resting, seconds), f"the player does not come to rest: {self.at()}"
        return self.at()[0] // CELL, self.at()[1] // CELL

    def back_onto(self, cell, steps=6):
        """Once the player rests, steps him a cell at a time back onto the cell that onto() brought him to and a
        release the machine's load delivered late walked him past; a step the load stretched past its cell is walked
        back in turn."""
        for _ in range(steps):
            rest = self.rested_cell()
            if rest == cell:
                return
            dx, dy = cell[0] - rest[0], cell[1] - rest[1]
            key = ("Right" if dx > 0 else "Left") if dx else ("Down" if dy > 0 else "Up")
            try:
                self.hold(key, cell_xy(rest[0] + (dx > 0) - (dx < 0), rest[1] + (dy > 0) - (dy < 0)))
            except AssertionError:
                pass
        assert self.rested_cell() == cell, f"the player did not end on {cell}: {self.at()}"


def world_window(x, client, server_run):
    """The program's window, its top-left corner on the screen, the server's transcript and a walker over them."""
    found = x.find_window("^Glimmerkin Ver. 2411$")
    code = client.process.poll()
    assert found, (f"the window never appeared (the program {'still runs' if code is None else f'ended with {code}'}): "
                   f"{client.output()[-2000:]} {client.fault_log()[-1000:]}")
    geometry = x.xdotool("getwindowgeometry", found).stdout
    origin = tuple(int(v) for v in re.search(r"Position: (\d+),(\d+)", geometry).groups())
    log = Transcript(server_run.transcript_path)
    return found, origin, log, Walk(x, log, found)


def entered_world(x, client, server_run, spawn=None):
    """world_window once the remembered log-in is accepted, X, X on the title screen has asked for the world, the
    player stands at the spawn (by default the start the server reports) and the fade-in is over."""
    found, origin, log, walk = world_window(x, client, server_run)
    assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
    assert x.press_until(found, "x", lambda: "continue asked" in server_run.output()), \
        server_run.output() + client.output()[-2000:]
    if spawn is None:
        assert wait_for(lambda: "world level" in server_run.output(), 30), server_run.output()
        start = re.search(r"world level \d+ at (\d+),(\d+)", server_run.output()).groups()
        spawn = cell_xy(*(int(v) for v in start))
    assert walk.settled_at(spawn, 30), f"{walk.at()} {server_run.output()}"
    pace.pause(1.0)  # the fade-in
    return found, origin, log, walk


def door_to(level, target):
    return next(d for d in level.doors if d.target == target)


def step_off(door):
    dx, dy = STEP[door.step_off]
    return cell_xy(door.col + dx, door.row + dy)


def picture(fbdir, origin):
    """The window's picture as rows of 160 pixels, each the middle of its square."""
    shot = window(fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE)
    return [[shot[y * PIXEL_SIZE + 1][x * PIXEL_SIZE + 1] for x in range(160)] for y in range(144)], shot


def seen(fbdir, origin):
    """The window's picture as picture() reads it, but read quickly enough to follow it frame by frame."""
    return sampled(fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE)


def showing(fbdir, origin, check, seconds):
    """The picture once check(picture) holds, or the last one seen if it did not come to hold within the seconds."""
    last = []

    def look():
        last[:] = [seen(fbdir, origin)]
        return check(last[0])

    wait_for(look, seconds)
    return last[0]


def changed(a, b):
    return {(x, y) for y in range(144) for x in range(160) if a[y][x] != b[y][x]}


def inside(point, box):
    x, y = point
    return box[0] <= x < box[0] + box[2] and box[1] <= y < box[1] + box[3]


def test_walking_through_the_door_to_map_3_and_back(binary):
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    door_1 = door_to(levels[1], 3)
    door_3 = door_to(levels[3], 1)
    below_1 = step_off(door_1)
    start = (1, door_1.col + STEP[door_1.step_off][0], door_1.row + STEP[door_1.step_off][1], 2)
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=100,
                        extra=("--content", content, "--start", ",".join(str(v) for v in start), "--hash", HASH))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, walk = world_window(x, client, server_run)

        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
        first = server_run.client_packets()[0]
        assert len(first) == 54 and HASH_LOGIN in first, first.hex(" ")

        def remembered():
            with open(client.path("hashed_credentials")) as f:
                return HASH in f.read()
        assert wait_for(remembered, 10), client.output()[-2000:]
        # X opens the title screen's menu and X on CONTINUE asks for the world.
        assert x.press_until(found, "x", lambda: "continue asked" in server_run.output()), \
            server_run.output() + client.output()[-2000:]
        assert wait_for(lambda: below_1 in log.passage_reports(), 30), server_run.output()
        assert walk.settled_at(below_1), walk.at()
        walk.hold("Down", (below_1[0], below_1[1] + CELL))
        walk.hold("Up", below_1)
        walk.onto("Up", (door_1.col, door_1.row))

        # Map 3: ordered by the server, the player steps off its exit and reports the passage there.
        below_3 = step_off(door_3)
        assert wait_for(lambda: log.orders(3), 10), server_run.output()
        assert wait_for(lambda: below_3 in log.passage_reports(), 20), \
            f"{log.passage_reports()} {server_run.output()}"
        assert walk.settled_at(below_3), walk.at()
        pace.pause(1.0)  # the fade-in
        before, shot = picture(x.fbdir, origin)
        assert sum(lit(p) for row in before for p in row) > 160 * 144 // 2, "map 3 is not drawn"
        walk.hold("Up", (below_3[0], below_3[1] - CELL))
        after, _ = picture(x.fbdir, origin)
        lane_col, lane_row, lane_length = levels[3].lane
        # A figure stands up to half a cell above its cell.
        player_cells = (below_3[0], below_3[1] - CELL - CELL // 2, CELL, 2 * CELL + CELL // 2)
        lane = (lane_col * CELL, lane_row * CELL - CELL // 2, lane_length * CELL, CELL + CELL // 2)
        diff = changed(before, after)
        assert any(inside(p, player_cells) for p in diff), "the player's step does not show"
        stray = sorted(p for p in diff if not inside(p, player_cells) and not inside(p, lane))
        assert not stray, f"{len(stray)} pixels changed outside the player's cells and the lane: {stray[:20]}"
        save_png(SHOT, shot)

        # Down onto the exit: map 1 again, the passage reported below its door.
        walk.onto("Down", (door_3.col, door_3.row))
        assert wait_for(lambda: log.passage_reports().count(below_1) >= 2, 20), \
            f"{log.passage_reports()} {server_run.output()}"
        assert log.orders(1) == 2 and log.orders(3) == 1, server_run.output()
        assert walk.settled_at(below_1), walk.at()
        assert not any(LOGIN in p for p in server_run.client_packets()), "a typed log-in was sent"
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_walking_through_the_door_to_map_3_and_back], sys.argv[1])
