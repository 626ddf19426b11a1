"""Under a virtual X display, against the test server's world scenario with --album, whose first world entry carries
the trivia album among the player's items and world tokens 4 and 9: Escape opens the game menu, Down and X on ITEM
open the item screen, Down four times reaches the album on pocket 0's fifth row, and X, X, X uses it, which opens the
album behind the loading screen; it asks for the trivia (4,7), and its rows 0 and 3 show the two collected titles
where row 1 shows the placeholder. Backspace opens entry 1's card over it, X closes the card, and Z leaves to the
world. SIGTERM then ends the program at once with 0, clean under the sanitizers.

The client starts with a remembered hash, as world_walk_test.py does, so it logs in with its first answer; X, X on the
title screen then asks for the world."""
import os
import sys
import time

from client import Server, free_ports, on_display, run_cases, wait_for
from item_screen_test import GAME_MENU, cut, lit_in, sent
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import save_png
from shop_talk_test import tap
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, entered_world, picture

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)

SHOT = "trivia_album.png"
LOADED = 2.0  # seconds: the loading screen and the album's reveal of 15 updates
GET_TRIVIA = bytes.fromhex("03 04 07 00")

# Probes of the 160 x 144 picture: the album's rows 0, 1 and 3 (the titles from x 72, 16 pixels apart).
ROW_0, ROW_1, ROW_3 = (72, 16, 80, 8), (72, 32, 80, 8), (72, 64, 80, 8)


def test_the_trivia_album_from_the_album_item(binary):
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    spawn = cell_xy(*levels[1].spawn)
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=100, extra=("--content", content, "--hash", HASH, "--album"))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, _ = entered_world(x, client, server_run, spawn)

        # 1. The game menu, ITEM, the album on pocket 0's fifth row, and its use.
        tap(x, found, "Escape")
        assert wait_for(lambda: lit_in(picture(x.fbdir, origin)[0], GAME_MENU) > 400, 10), client.output()[-2000:]
        for key in ("Down", "x"):
            tap(x, found, key)
            time.sleep(0.4)
        time.sleep(LOADED)
        for key in ("Down", "Down", "Down", "Down", "x", "x", "x"):
            tap(x, found, key)
            time.sleep(0.3)

        # 2. The album asks for the trivia; rows 0 and 3 differ from the placeholder row 1.
        assert wait_for(lambda: sent(log, GET_TRIVIA), 10), client.output()[-2000:]
        time.sleep(LOADED)
        shown, shot = picture(x.fbdir, origin)
        rows = [cut(shown, box) for box in (ROW_0, ROW_1, ROW_3)]
        assert lit_in(shown, ROW_1) > 10, "no placeholder on row 1"
        assert rows[0] != rows[1] and rows[2] != rows[1], "rows 0 and 3 show the placeholder"
        save_png(SHOT, shot)

        # 3. Backspace opens the card over the album, X closes it, Z leaves to the world.
        tap(x, found, "BackSpace")
        time.sleep(0.8)
        assert cut(picture(x.fbdir, origin)[0], ROW_0) != rows[0], "no card over the album"
        tap(x, found, "x")
        time.sleep(0.5)
        assert cut(picture(x.fbdir, origin)[0], ROW_0) == rows[0], "the card stayed open"
        tap(x, found, "z")
        time.sleep(LOADED)
        shown, _ = picture(x.fbdir, origin)
        assert cut(shown, ROW_0) != rows[0], "the album stayed open"
        assert lit_in(shown, (0, 0, 160, 144)) > 400, "no world after the album"
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_the_trivia_album_from_the_album_item], sys.argv[1])
