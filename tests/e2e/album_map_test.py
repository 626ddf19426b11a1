"""Under a virtual X display, against the test server's world scenario with its props and the trivia album (--props
--album), one start through the album and the world map. Escape opens the game menu, 112 pixels high with TRIVIA on
its first row; X on TRIVIA asks for the trivia twice (the menu and the album) and opens the album behind the loading
screen, whose rows 0 and 3 show the collected titles where row 1 shows the placeholder. Backspace opens entry 1's
card over it, X closes the card, Z leaves to the game menu and Z closes that. The player then walks below the map
object "3", turns up to it and X opens the world map at Broomlog City: the bar names it and the player's figure and
the cursor stand on its point. Up moves the cursor to Potholme City and leaves the figure; Z leaves, and once the
fade-in ends the world's tiles are as they were before the map opened. X opens the map again, and the server, cued
once it is open, turns hostile (--hostile-on-cue): the program keeps answering with its memory bounded, and SIGTERM
then ends it at once with 0, clean under the sanitizers.

The client starts with a remembered hash, as world_walk_test.py does, so it logs in with its first answer; X, X on the
title screen then asks for the world."""
import os
import sys

import pace
from client import LONG_RUN, Server, free_ports, on_display, run_cases, wait_for
from hostile_server_test import keeps_answering, memory_bounded
from item_screen_test import cut, lit_in
from liveness import ends_at_once
from remembered_login_test import HASH
from screenshot import sampled, save_png, white
from shop_talk_test import sent, tap
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, entered_world, picture

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)

SHOT = "world_map.png"
HOSTILE_SECONDS = 12.0
LOADED = 2.0  # seconds: the fade-out, the loading screen and a screen's reveal of 15 updates
MAP_PRODUCT = 27

# Probes of the 160 x 144 picture: the album's rows (the titles from x 72 to the knob's column, 16 pixels apart);
# the map's bar with the location's name; a 16 x 16 square round a location's point, and the figure standing up to
# half a cell above it.
ROW_0, ROW_1, ROW_3 = (72, 16, 72, 8), (72, 32, 72, 8), (72, 64, 72, 8)
PLACEHOLDER_ROWS = [(72, 16 * (i + 1), 72, 8) for i in (1, 2, 4, 5, 6)]
BAR_NAME = (8, 0, 120, 8)
BROOMLOG, POTHOLME = (32, 64), (56, 64)
# World tiles clear of the player, the props and the chat notifier: the corners below the bar's height.
TILES = ((0, 16, 32, 32), (128, 16, 32, 32), (0, 104, 32, 32), (128, 104, 32, 32))


def now(x, origin):
    """The picture as the probes read it: sampled straight from the display, quick enough to poll."""
    return sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE)


def menu_height(shown):
    """How far down the game menu's box reaches: below its last row of white border across the right half."""
    rows = [y for y in range(144) if all(white(shown[y][x]) for x in range(84, 156))]
    return rows[-1] + 1 if rows else 0


def collected_rows(shown):
    """The album shows the placeholder on rows 1, 2, 4, 5 and 6 and other titles on rows 0 and 3."""
    placeholder = {cut(shown, box) for box in PLACEHOLDER_ROWS}
    return len(placeholder) == 1 and lit_in(shown, ROW_1) > 10 and \
        cut(shown, ROW_0) not in placeholder and cut(shown, ROW_3) not in placeholder


def square(point):
    return point[0] - 4, point[1] - 4, 16, 16


def figure_box(point):
    return point[0] - 4, point[1] - 12, 16, 24


def foreign(shown, box):
    """The pixels of a box in none of the map's four colours (the most common ones below the bar): the figure's."""
    counts = {}
    for row in shown[8:]:
        for px in row:
            counts[px] = counts.get(px, 0) + 1
    map_colours = sorted(counts, key=counts.get)[-4:]
    return sum(px not in map_colours for row in cut(shown, box) for px in row)


def album(x, found, origin, log, client):
    """Escape, X on TRIVIA, the card opened and closed, Z back to the game menu and Z closing it."""
    tap(x, found, "Escape")
    assert wait_for(lambda: menu_height(now(x, origin)) == 112, 10), \
        f"no 112-pixel game menu: {menu_height(now(x, origin))}"
    tap(x, found, "x")
    assert wait_for(lambda: len(sent(log, 4, 7)) >= 2, 10), client.output()[-2000:]
    pace.pause(LOADED)
    assert len(sent(log, 4, 7)) == 2, sent(log, 4, 7)
    shown = now(x, origin)
    assert collected_rows(shown), "rows 0 and 3 do not stand out from the placeholder rows"
    row_0 = cut(shown, ROW_0)

    tap(x, found, "BackSpace")
    assert wait_for(lambda: cut(now(x, origin), ROW_0) != row_0, 3), "no card over the album"
    pace.pause(0.8)  # the card's opening of 15 frames
    tap(x, found, "x")
    assert wait_for(lambda: cut(now(x, origin), ROW_0) == row_0, 3), "the card stayed open"
    tap(x, found, "z")
    assert wait_for(lambda: menu_height(now(x, origin)) == 112, LOADED + 3), "no game menu after the album"
    # The album leaves through a loading screen, which fades the menu in and takes no key meanwhile: Z goes until
    # the menu closes.
    assert x.press_until(found, "z", lambda: menu_height(now(x, origin)) == 0, 10), "the game menu stayed open"


def world_map(x, found, origin, walk, below):
    """The walk below the map object, X on it, Up, and Z back to the same world."""
    corner = (walk.rested_cell()[0], below[1])
    walk.onto("Up", corner)
    walk.back_onto(corner)
    walk.onto("Left", below)
    walk.back_onto(below)
    tap(x, found, "Up")
    pace.pause(0.5)
    world = now(x, origin)
    tiles = [cut(world, box) for box in TILES]

    tap(x, found, "x")
    assert wait_for(lambda: foreign(now(x, origin), figure_box(BROOMLOG)) > 10, LOADED + 5), \
        "no figure on Broomlog City's point"
    pace.pause(0.5)
    shown, shot = picture(x.fbdir, origin)
    save_png(SHOT, shot)
    assert lit_in(shown, BAR_NAME) > 40, "no name in the bar"
    name = cut(shown, BAR_NAME)

    before = cut(shown, square(POTHOLME))
    tap(x, found, "Up")
    pace.pause(0.5)
    shown = now(x, origin)
    assert cut(shown, BAR_NAME) != name, "the bar still names Broomlog City"
    assert cut(shown, square(POTHOLME)) != before, "no cursor on Potholme City's point"
    assert foreign(shown, figure_box(BROOMLOG)) > 10, "the figure left Broomlog City"
    assert foreign(shown, figure_box(POTHOLME)) == 0, "the figure followed the cursor"

    tap(x, found, "z")
    assert wait_for(lambda: [cut(now(x, origin), box) for box in TILES] == tiles, LOADED + 3), \
        "the world's tiles differ after the map"


def through_a_hostile_end(client, server_run):
    """The server, cued once the screen is open, turns hostile; the program keeps answering through it with its
    memory bounded, and SIGTERM then ends it at once and clean."""
    server_run.turn_hostile()
    memory_bounded(client, HOSTILE_SECONDS)
    keeps_answering(server_run)
    assert "failed" not in server_run.output(), server_run.output()
    ends_at_once(client, 5.0)  # through a hostile stream under the sanitizers, slower than the quiet world's 2 s


def test_the_album_and_the_world_map_under_a_hostile_end(binary):
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    spawn = cell_xy(*levels[1].spawn)
    sign = next(p for p in levels[1].props if p.product == MAP_PRODUCT)
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=LONG_RUN,
                        extra=("--content", content, "--hash", HASH, "--props", "--album", "--hostile-on-cue"))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    # The sanitizer's quarantine of freed blocks would otherwise count as growth.
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings,
                    asan_options="quarantine_size_mb=16") as (x, client):
        found, origin, log, walk = entered_world(x, client, server_run, spawn)
        album(x, found, origin, log, client)
        world_map(x, found, origin, walk, (sign.col, sign.row + 1))

        # Open again, and stay while the server turns hostile.
        tap(x, found, "x")
        assert wait_for(lambda: foreign(now(x, origin), figure_box(BROOMLOG)) > 10, LOADED + 5), \
            "the map did not open again"
        through_a_hostile_end(client, server_run)


if __name__ == "__main__":
    run_cases([test_the_album_and_the_world_map_under_a_hostile_end], sys.argv[1])
