"""Under a virtual X display, against the test server's world scenario with its neighbours (--neighbours): a tap of
Left turns the player to the bag and X asks whether to pick it up; X once the question shows sends (2,19) with the
bag's id, and the server takes the bag away. A tap of Down turns him to BERTHOLD1 and X asks for the contacts (4,3)
and opens the player menu in the top right; X on the name asks for his wallet (4,8); once Z has closed the card and Z
the menu, his trade invitation shows, and X on YES sends (7,1) with the player's own id and gives the arrows back. Against the world
started beside the trap yard's rock, facing it: X asks "Break rock?" and shows its YES/NO list; X on YES breaks the
rock, whose cell then shows something else, and the arrows walk the player again. SIGTERM then ends the program at
once with 0, clean under the sanitizers, after each run.

The client starts with a remembered hash, as world_walk_test.py does, so it logs in with its first answer; X, X on the
title screen then asks for the world."""
import os
import re
import sys

import pace
from client import run_cases, wait_for
from screenshot import lit, save_png
from shop_talk_test import TYPED, client_messages, in_the_world, received, sent, tap, walks_again
from world_walk_test import changed, picture

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

SHOT = "player_menu.png"
WORLD_SHOT = "world.png"
PLAYER_MENU = (80, 0, 80, 80)
ROCK = 60
# Where the camera shows the cell right of the player on the trap yard's row, between the walkers of its lane.
FACED_CELL = (98, 76, 16, 16)


def lit_in(shown, box):
    x0, y0, w, h = box
    return sum(lit(shown[y][x]) for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def bag_and_berthold(x, found, origin, log, walk, server_run, client):
    col, row = re.search(r"world level \d+ at (\d+),(\d+)", server_run.output()).groups()
    assert f"bag at {int(col) - 1},{row}" in server_run.output(), server_run.output()

    # The player among his neighbours, once the bag and BERTHOLD1 have arrived: the shopkeeper right, the bag left,
    # BERTHOLD1 below, the cat above.
    assert wait_for(lambda: received(log, wire.text(test_server.BERTHOLD_NAME)), 10), server_run.output()
    pace.pause(0.5)
    save_png(WORLD_SHOT, picture(x.fbdir, origin)[1])

    # Left turns the player to the bag; X asks, and X once the question shows picks it up.
    tap(x, found, "Left")
    tap(x, found, "x")
    pace.pause(TYPED)
    assert not sent(log, 2, 19), "picked up before the question showed"
    assert x.press_until(found, "x", lambda: sent(log, 2, 19)), \
        f"no pick-up at {walk.at()}: {server_run.output()} {client.output()[-2000:]}"
    assert sent(log, 2, 19)[0] == [wire.i32(test_server.BAG_ID)[1:]], sent(log, 2, 19)
    assert wait_for(lambda: received(log, wire.entity_record(test_server.BAG_ID, remove=True)), 10), \
        server_run.output()

    # Down turns him to BERTHOLD1: X asks for the contacts and opens the player menu.
    pace.pause(0.5)
    tap(x, found, "Down")
    assert x.press_until(found, "x", lambda: sent(log, 4, 3)), server_run.output()
    pace.pause(0.5)
    shown, shot = picture(x.fbdir, origin)
    assert lit_in(shown, PLAYER_MENU) > 200, "no player menu"
    save_png(SHOT, shot)

    # X on the name asks for his wallet; Z closes the wallet card where one opens, else the menu. The menu's
    # list holds the keys as any menu's does, so a second Z closes it for his invitation to show.
    tap(x, found, "x")
    assert wait_for(lambda: sent(log, 4, 8), 5), server_run.output()
    assert sent(log, 4, 8)[0] == [wire.i32(test_server.BERTHOLD_ID)[1:]], sent(log, 4, 8)
    pace.pause(0.3)
    tap(x, found, "z")
    pace.pause(0.5)
    tap(x, found, "z")

    # His invitation shows; X on YES invites him back to trade with the player's own id and opens the trade
    # screen, which asks for the inventory; Z cancels the trade.
    assert wait_for(lambda: "invitation from BERTHOLD1" in server_run.output(), 10), server_run.output()
    pace.pause(TYPED)
    assert x.press_until(found, "x", lambda: sent(log, 7, 1)), server_run.output()
    assert sent(log, 7, 1)[0] == [wire.i32(test_server.OWN_ID)[1:]], sent(log, 7, 1)

    def asked_after_yes():
        order = [(g, n) for g, n, _ in client_messages(log)]
        return (4, 2) in order[order.index((7, 1)):]
    assert wait_for(asked_after_yes, 5), "the trade screen did not ask for the inventory"
    pace.pause(0.5)
    tap(x, found, "z")
    assert wait_for(lambda: [] in sent(log, 7, 3), 5), "Z did not cancel the trade"
    pace.pause(1.0)  # the fade-in
    assert walks_again(walk, x, found), f"the player stays at {walk.at()}"


def test_the_bag_and_another_player(binary):
    in_the_world(binary, ("--neighbours",), bag_and_berthold)


def rock_start(binary):
    """The free cell left of map 1's first rock, facing it, as --start takes it."""
    level = test_server.read_manifest(test_server.manifest_path(os.path.dirname(os.path.abspath(binary))))[1]
    rock = next(t for t in level.traps if t.product == ROCK)
    taken = {(d.col, d.row) for d in level.doors} | {(t.col, t.row) for t in level.traps}
    assert (rock.col - 1, rock.row) not in taken, f"the cell left of the rock at {rock.col},{rock.row} is taken"
    return f"1,{rock.col - 1},{rock.row},4"


def break_the_rock(x, found, origin, log, walk, server_run, client):
    before, _ = picture(x.fbdir, origin)
    tap(x, found, "x")
    pace.pause(TYPED)
    asked, _ = picture(x.fbdir, origin)
    assert lit_in(asked, (112, 64, 48, 32)) > 50, "no YES/NO list"
    tap(x, found, "x")
    pace.pause(1.5)
    after, _ = picture(x.fbdir, origin)
    x0, y0, w, h = FACED_CELL
    cell = {(px, py) for px, py in changed(before, after) if x0 <= px < x0 + w and y0 <= py < y0 + h}
    assert len(cell) > 20, f"the rock's cell shows the same {len(cell)}"
    assert walks_again(walk, x, found), f"the player stays at {walk.at()}"


def test_breaking_the_rock(binary):
    in_the_world(binary, ("--start", rock_start(binary)), break_the_rock)


if __name__ == "__main__":
    run_cases([test_the_bag_and_another_player, test_breaking_the_rock], sys.argv[1])
