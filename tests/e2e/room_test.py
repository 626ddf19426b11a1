"""Under a virtual X display, against the test server's world scenario with --elevator: an elevator stands where map 1
paints its doors, on the cell above the spawn, where the player starts. From the log-in and CONTINUE, a tap on Up
turns the player to it, X opens its question and X on GO UP sends the two room requests (03 0D 01 00 03 0D 02 00); the
server answers with a 12 x 16 room and its furniture, and the passage is reported at the room's corner (0, 0). With a
floor tileset written plain in one slot, floor tiles (1, 4), (2, 4) and (3, 4) show the three rows of the room's
palette, and the computer stands at its place (0, 16). In the room, a tap on Down turns the player to the computer; X
opens the housing menu, Down and X choose USE, and the room editor starts with its cursor at the floor's middle, on
the chair: X picks it up, Right twice moves it and X drops it at (64, 64), which the server hears once as 03 0D 04 00
06 03 40 40 10 10 00. The picture then shows the chair at screen (96, 80) and the editor's bars; Z stops the editor
and Z closes the menu. Walking right and then down onto the exit sends 03 0D 05 00; the server orders map 1 again, its
tiles return where the floor was, and the passage is reported at the spawn. SIGTERM then ends the program with 0,
clean under the sanitizers.

The plain tileset is in slot 1 (preset 2's ids 27, 31 and 35): in slot 2 rows 1 and 2 share one colour.

The pictures the README shows (docs/room.png, docs/room_editor.png) come from a second run over the content the build
makes, unchanged: the room, then the editor after the same chair move."""
import contextlib
import os
import re
import sys

import pace
from client import Server, free_ports, on_display, run_cases, wait_for
from content import write_image
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import save_png
from world_walk_test import REMEMBERED, cell_xy, entered_world, picture

PIXEL_SIZE = 3
SHOT = "room.png"
EDITOR_SHOT = "room_editor.png"
ITEMS_SHOT = "room_items.png"
DROPPED = "room 13,4 03 40 40 10 10 00\n"
REQUESTS = bytes([3, 13, 1, 0, 3, 13, 2, 0])
EXIT = bytes([3, 13, 5, 0])
VIEW_X, VIEW_Y = 32, 16  # the camera over a 12 x 16 room stands at (-32, -16)
FLOOR = (VIEW_X, VIEW_Y, 96, 128)
# Preset 2's colours of ids 27, 31 and 35: slot 1 of floor rows 0, 1 and 2.
ROW_COLOURS = ((0xF7, 0x52, 0x31), (0x4E, 0x6B, 0x00), (0x6B, 0x6B, 0x6B))


def write_plain_tileset(folder):
    write_image(folder, "meta/tileset/tileset_1.bmp", 16, 32, lambda x, y: 2)


def near(a, b):
    return all(abs(p - q) <= 8 for p, q in zip(a, b))


def tile_colour(rows, col, row):
    """The colour at the middle of floor tile (col, row)."""
    return rows[VIEW_Y + 8 * row + 4][VIEW_X + 8 * col + 4]


def sent(server_run, data):
    return any(data in p for p in server_run.client_packets())


def own_pixels(rows, box, floor_like):
    """The pixels of the box near none of the floor's colours."""
    x0, y0, w, h = box
    return sum(not any(near(rows[y][x], f) for f in floor_like) for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def uniform(rows, box):
    x0, y0, w, h = box
    return len({rows[y][x] for y in range(y0, y0 + h) for x in range(x0, x0 + w)}) == 1


def tap(x, window, *keys):
    for key in keys:
        x.xdotool("key", "--window", window, "--delay", "60", key)
        pace.pause(0.3)


def edit_the_room(x, found, server_run, rows_before, origin):
    """The menu on the computer, USE, the chair moved two steps right: the picture with the editor's bars on it, as
    (rows, shot), the editor still running."""
    x.xdotool("windowfocus", "--sync", found)
    tap(x, found, "Down", "x", "Down", "x", "x", "Right", "Right", "x")
    assert wait_for(lambda: DROPPED in server_run.output(), 10), server_run.output()
    pace.pause(0.5)
    rows, shot = picture(x.fbdir, origin)
    assert server_run.output().count("room 13,4 ") == 1, server_run.output()
    # The top bar beside the hot keys, in one colour over the room's right edge; the bottom bar beside its two
    # icons.
    assert uniform(rows, (136, 0, 24, 8)) and rows[4][140] != rows_before[4][140], "no top bar"
    assert uniform(rows, (0, 128, 48, 16)), "no bottom bar"
    assert not uniform(rows, (64, 128, 32, 16)), "no icons in the bar"
    return rows, shot


def same_share(a, b, box):
    x0, y0, w, h = box
    same = sum(a[y][x] == b[y][x] for y in range(y0, y0 + h) for x in range(x0, x0 + w))
    return same / (w * h)


@contextlib.contextmanager
def in_the_room(binary, **client_options):
    """The test server's world with the elevator and the program on a virtual display, the player taken up into the
    room: yields (x, client, server_run, found, origin, outdoors, spawn, walk), the player at the room's corner."""
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=110, extra=("--content", content, "--hash", HASH, "--elevator"))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings,
                    **client_options) as (x, client):
        found, origin, log, walk = entered_world(x, client, server_run)
        spawn = walk.at()
        outdoors, _ = picture(x.fbdir, origin)

        # Up turns the player to the elevator; X asks, X on GO UP goes.
        x.xdotool("windowfocus", "--sync", found)
        x.xdotool("key", "--delay", "60", "Up")
        assert x.press_until(found, "x", lambda: sent(server_run, REQUESTS), seconds=30), \
            server_run.output() + client.output()[-2000:]
        assert wait_for(lambda: "room entered" in server_run.output(), 10), server_run.output()
        assert wait_for(lambda: (0, 0) in log.passage_reports(), 20), f"{log.passage_reports()} {server_run.output()}"
        assert walk.settled_at((0, 0)), walk.at()
        pace.pause(1.0)  # the fade-in
        yield x, client, server_run, found, origin, outdoors, spawn, walk, log


def test_the_elevator_leads_into_the_room_and_the_exit_back(binary):
    with in_the_room(binary, prepare=write_plain_tileset) as (x, client, server_run, found, origin, outdoors, spawn,
                                                               walk, log):
        rows, _ = picture(x.fbdir, origin)
        shown = [tile_colour(rows, col, 4) for col in (1, 2, 3)]
        assert all(near(s, w) for s, w in zip(shown, ROW_COLOURS)), f"floor tiles (1..3, 4) show {shown}"
        # The computer's picture at (0, 16) is not the plain floor: its frames and marks are in other slots.
        floor_like = {ROW_COLOURS[(c + 2 * r) % 3] for c in (0, 1) for r in (2, 3)}
        other = sum(not any(near(rows[y][x], f) for f in floor_like)
                    for y in range(VIEW_Y + 16, VIEW_Y + 32) for x in range(VIEW_X, VIEW_X + 16))
        assert other > 64, f"the computer does not show: {other} pixels of its own"
        edited, _ = edit_the_room(x, found, server_run, rows, origin)
        # The chair's lower left quarter at screen (96, 88), clear of the cursor and the pointer.
        floor_like = {ROW_COLOURS[(c + 2 * r) % 3] for c in (8, 9) for r in (8, 9)}
        assert own_pixels(edited, (VIEW_X + 64, VIEW_Y + 72, 8, 8), floor_like) > 16, \
            "the chair does not show at (64, 64)"
        tap(x, found, "z", "z")

        # Right three cells, then down onto the exit.
        for k in range(1, 4):
            walk.hold("Right", cell_xy(k, 0))
        x.xdotool("keydown", "--window", found, "Down")
        try:
            left = wait_for(lambda: sent(server_run, EXIT), 20, step=0.01)
        finally:
            x.xdotool("keyup", "--window", found, "Down")
        assert left, f"{walk.at()} {server_run.output()}"
        assert wait_for(lambda: "room left" in server_run.output(), 10), server_run.output()
        assert wait_for(lambda: log.passage_reports().count(spawn) >= 2, 30), \
            f"{log.passage_reports()} {server_run.output()}"
        assert walk.settled_at(spawn), walk.at()
        pace.pause(1.0)  # the fade-in
        back, _ = picture(x.fbdir, origin)
        # Map 1's tiles where the floor was (the lane's walkers move, so nearly all).
        share = same_share(outdoors, back, FLOOR)
        assert share > 0.9, f"only {share:.2f} of the floor's place shows map 1 again"
        ends_cleanly(client, server_run)


def test_the_room_and_its_editor_as_the_built_content_draws_them(binary):
    """The pictures the docs show: the room, its ITEM list and the editor over the content the build makes, unchanged."""
    with in_the_room(binary) as (x, client, server_run, found, origin, outdoors, spawn, walk, log):
        rows, shot = picture(x.fbdir, origin)
        # The floor's tiles are not the map's any more, and not one flat colour.
        assert same_share(outdoors, rows, FLOOR) < 0.5, "the room does not show"
        assert not uniform(rows, FLOOR), "the floor is one colour"
        save_png(SHOT, shot)
        # The computer's ITEM list: every piece and BACK inside the box's frame.
        x.xdotool("windowfocus", "--sync", found)
        tap(x, found, "Down", "x", "x")
        pace.pause(0.5)
        _, shot = picture(x.fbdir, origin)
        save_png(ITEMS_SHOT, shot)
        tap(x, found, "z", "z")
        pace.pause(0.5)
        _, shot = edit_the_room(x, found, server_run, rows, origin)
        save_png(EDITOR_SHOT, shot)
        tap(x, found, "z", "z")
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_the_elevator_leads_into_the_room_and_the_exit_back,
               test_the_room_and_its_editor_as_the_built_content_draws_them], sys.argv[1])
