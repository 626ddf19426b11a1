"""Under a virtual X display, against the test server's world scenario, whose first world entry carries the player's
inventory: Escape opens the game menu, Down and X on ITEM ask for the items (4,2) and open the item screen behind the
loading screen, where POTION and its "x3" show; X, X, X uses the potion (12,2) on index 0 and the row reads "x2"
before any answer; Left and Right show the other pockets' names; Z returns to the world under the game menu. SIGTERM
then ends the program at once with 0, clean under the sanitizers.

The client starts with a remembered hash, as world_walk_test.py does, so it logs in with its first answer; X, X on the
title screen then asks for the world."""
import os
import sys

import pace
from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import lit, save_png
from shop_talk_test import tap
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, entered_world, picture

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)

SHOT = "item_screen.png"
ACTIONS_SHOT = "item_actions.png"
LOADED = 1.5  # seconds: the loading screen and the reveal of 15 updates
GET_INVENTORY = bytes.fromhex("03 04 02 00")
USE_POTION = bytes.fromhex("03 0C 02 00 01 00")

# Probes of the 160 x 144 picture: row 0's name and count, the pocket name, the game menu's box.
NAME_ROW_0 = (56, 8, 48, 8)
COUNT_ROW_0 = (104, 16, 32, 8)
POCKET_NAME = (8, 42, 24, 8)
GAME_MENU = (80, 0, 80, 96)
ACTIONS = (96, 56, 64, 40)  # USE, TOSS, BACK


def cut(shown, box):
    x0, y0, w, h = box
    return tuple(tuple(shown[y][x] for x in range(x0, x0 + w)) for y in range(y0, y0 + h))


def lit_in(shown, box):
    return sum(lit(px) for row in cut(shown, box) for px in row)


def sent(log, data):
    return any(not udp and d == "C>S" and data in payload for udp, d, payload in log.read())


def test_the_item_screen_from_the_game_menu(binary):
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    spawn = cell_xy(*levels[1].spawn)
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=100, extra=("--content", content, "--hash", HASH))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, _ = entered_world(x, client, server_run, spawn)

        # 1. Escape opens the game menu; Down, X on ITEM asks for the items.
        tap(x, found, "Escape")
        assert wait_for(lambda: lit_in(picture(x.fbdir, origin)[0], GAME_MENU) > 400, 10), client.output()[-2000:]
        for key in ("Down", "x"):
            tap(x, found, key)
            pace.pause(0.4)
        assert wait_for(lambda: sent(log, GET_INVENTORY), 10), client.output()[-2000:]

        # 2. After the loading screen, POTION and "x3" on row 0.
        pace.pause(LOADED + 1.0)
        shown, shot = picture(x.fbdir, origin)
        assert lit_in(shown, NAME_ROW_0) > 40, "no POTION on row 0"
        assert lit_in(shown, COUNT_ROW_0) > 10, "no count on row 0"
        save_png(SHOT, shot)
        count_before, pocket_0 = cut(shown, COUNT_ROW_0), cut(shown, POCKET_NAME)

        # 3. X opens the USE/TOSS/BACK box; X, X uses the potion: index 0 goes out, and the count changes before any
        # answer.
        tap(x, found, "x")
        pace.pause(0.5)
        asked, shot = picture(x.fbdir, origin)
        assert cut(asked, ACTIONS) != cut(shown, ACTIONS), "no USE/TOSS/BACK box"
        save_png(ACTIONS_SHOT, shot)
        for key in ("x", "x"):
            tap(x, found, key)
            pace.pause(0.3)
        assert wait_for(lambda: sent(log, USE_POTION), 10), client.output()[-2000:]
        assert "item use 0" in server_run.output(), server_run.output()
        pace.pause(0.3)
        shown, _ = picture(x.fbdir, origin)
        assert lit_in(shown, COUNT_ROW_0) > 10 and cut(shown, COUNT_ROW_0) != count_before, "the count stayed x3"

        # 4. Left and Right show the other pockets' names; Right again comes back to pocket 0.
        names = []
        for key in ("Left", "Right", "Right"):
            tap(x, found, key)
            pace.pause(0.3)
            shown, _ = picture(x.fbdir, origin)
            names.append(cut(shown, POCKET_NAME))
        pocket_1, back_to_0, pocket_2 = names
        assert back_to_0 == pocket_0 and len({pocket_0, pocket_1, pocket_2}) == 3, "the pockets' names do not change"

        # 5. Z leaves: the world returns under the game menu.
        tap(x, found, "z")
        pace.pause(LOADED)
        shown, _ = picture(x.fbdir, origin)
        assert lit_in(shown, GAME_MENU) > 400, "no game menu over the world"
        assert lit_in(shown, (0, 0, 80, 144)) > 400, "no world beside it"
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_the_item_screen_from_the_game_menu], sys.argv[1])
