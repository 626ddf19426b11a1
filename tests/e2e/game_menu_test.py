"""Under a virtual X display, against the test server's world scenario with its neighbours (a cat above the start)
and a move offered three seconds after the world entry (--offer-move SLAM): the learn-move menu asks for the known
moves and types its three pages; X through them, X on YES lists the four moves, Down and X ask to delete GROWL, and X
on YES sends the answer, after which the player walks again. Escape then opens the game menu (its picture goes in
docs/); Down three times and X on OPTION open the options screen, and Z brings the game menu back with its arrow on
OPTION; Z closes it. Up and X facing the cat show its pet box, which Z closes. SIGTERM then ends the program at once
with 0, clean under the sanitizers.

The client starts with a remembered hash, as world_walk_test.py does, so it logs in with its first answer; X, X on the
title screen then asks for the world."""
import os
import sys

import pace
from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import sampled, save_png, white
from shop_talk_test import sent, tap
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, picture, world_window

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

SHOT = "game_menu.png"
OFFER, DELETE_SECOND = bytes.fromhex("03 04 04 00"), bytes.fromhex("03 03 04 00 03 02 02 00 04 00 00 00 00")
# Regions of the 160 x 144 picture, as (x, y, w, h).
YES_NO = (112, 64, 48, 32)
MOVE_LIST = (96, 32, 16, 32)  # the first letters of the list's names, clear of the yes/no box
SPEECH = (0, 96, 160, 48)
GAME_MENU = (80, 0, 80, 96)  # the world alone shows about 100 white pixels there, the menu over 600
OPTIONS_TITLE = (0, 8, 72, 24)  # "TEXT SPEED" on the options screen
OPTION_ARROW, FIRST_ARROW = (88, 56, 8, 8), (88, 8, 8, 8)
PET_BOX = (52, 52, 52, 52)


def whites(shown, box):
    x0, y0, w, h = box
    return sum(white(shown[y][x]) for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def sent_bytes(log):
    """Every byte the client sent by TCP, in order."""
    return b"".join(data for udp, d, data in log.read() if not udp and d == "C>S")


def test_learning_a_move_the_game_menu_and_the_pet_box(binary):
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    col, row = levels[1].spawn
    spawn, below = cell_xy(col, row), cell_xy(col, row + 1)
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=110,
                        extra=("--content", content, "--hash", HASH, "--neighbours", "--offer-move", "SLAM"))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, walk = world_window(x, client, server_run)

        def now():
            return sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE)

        def shows(box, least):
            return whites(now(), box) >= least

        def key(name, settle=0.3):
            tap(x, found, name)
            pace.pause(settle)

        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
        assert x.press_until(found, "x", lambda: "continue asked" in server_run.output()), \
            server_run.output() + client.output()[-2000:]
        assert walk.settled_at(spawn, 30), f"{walk.at()} {server_run.output()}"

        # The offer: the menu asks for the moves and types its pages, X through them; X on YES lists the moves.
        assert wait_for(lambda: sent(log, 4, 4), 15), server_run.output()
        assert wait_for(lambda: shows(SPEECH, 100), 5), "no page typed"
        for _ in range(40):
            shown = now()
            if whites(shown, YES_NO) >= 20 or whites(shown, MOVE_LIST) >= 40:
                break
            key("x", 1.0)
        if whites(shown, MOVE_LIST) < 40:
            key("x")
        assert wait_for(lambda: shows(MOVE_LIST, 40), 5), "no list of moves"
        # Down, X: the delete question types, then its box shows; X on YES sends the answer.
        key("Down")
        key("x")
        assert wait_for(lambda: shows(YES_NO, 20), 10), "no delete question"
        key("x")
        assert wait_for(lambda: DELETE_SECOND in sent_bytes(log), 5), sent_bytes(log).hex(" ")
        out = sent_bytes(log)
        assert out.index(OFFER) < out.index(DELETE_SECOND), out.hex(" ")
        assert not shows(MOVE_LIST, 40), "the list stays"
        walk.hold("Down", below)
        walk.hold("Up", spawn)

        # Escape: the game menu; OPTION opens the options screen, and Z brings the menu back on OPTION.
        key("Escape", 1.0)
        shown, shot = picture(x.fbdir, origin)
        assert whites(shown, GAME_MENU) >= 400, "no game menu"
        save_png(SHOT, shot)
        for _ in range(3):
            key("Down")
        key("x")
        assert wait_for(lambda: shows(OPTIONS_TITLE, 60), 10), "no options screen"
        key("z")
        assert wait_for(lambda: shows(GAME_MENU, 400) and not shows(OPTIONS_TITLE, 60), 10), "no game menu again"
        pace.pause(1.0)  # the fade-in
        shown = now()
        assert whites(shown, OPTION_ARROW) >= 4 and whites(shown, FIRST_ARROW) < 4, "the arrow is not on OPTION"
        key("z", 1.0)
        assert not shows(GAME_MENU, 400), "the game menu stays"

        # Up faces the cat; X shows its box and Z closes it.
        key("Up")
        world_alone = whites(now(), PET_BOX)
        key("x", 1.0)
        with_box = whites(now(), PET_BOX)
        assert with_box >= world_alone + 60, f"no pet box: {world_alone} then {with_box} white pixels"
        key("z", 1.0)
        assert whites(now(), PET_BOX) < world_alone + 30, "the pet box stays"
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_learning_a_move_the_game_menu_and_the_pet_box], sys.argv[1])
