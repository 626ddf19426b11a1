"""Under a virtual X display, against the test server's world scenario with a shopkeeper right of the start
(--neighbours): a tap of Right turns the player to him and X starts the talk, which the server answers with the shop;
X on BUY asks for the money and the goods, and once they show, Down, X, X buys the second; Z, Z ends the talk, and an
arrow key walks the player again. SIGTERM then ends the program at once with 0, clean under the sanitizers.

The client starts with a remembered hash, as world_walk_test.py does, so it logs in with its first answer; X, X on the
title screen then asks for the world."""
import os
import re
import sys

import pace
from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import lit, save_png
from world_walk_test import PIXEL_SIZE, REMEMBERED, entered_world, picture

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

SHOT = "shop_talk.png"
GOODS_SHOT = "shop_goods.png"
TYPED = 2.0  # seconds for a line of the dialogue box to type out


def client_messages(log):
    """Every TCP message the client sent, oldest first, as (group, number, values)."""
    return [m for udp, d, data in log.read() if not udp and d == "C>S"
            for m in wire.client_messages(wire.split(data)[1:]) if m[0] is not None]


def sent(log, group, number):
    return [values for g, n, values in client_messages(log) if (g, n) == (group, number)]


def received(log, keyword):
    return any(not udp and d == "S>C" and keyword in data for udp, d, data in log.read())


def tap(x, window_id, key):
    x.xdotool("windowfocus", "--sync", window_id)
    x.xdotool("key", "--delay", "150", key)


def walks_again(walk, x, window_id):
    """Some arrow moves the player off his cell: the talk no longer holds him."""
    start = walk.at()
    for key in ("Left", "Down", "Up"):
        x.xdotool("keydown", "--window", window_id, key)
        try:
            if wait_for(lambda: walk.at() != start, 2.0, step=0.01):
                return True
        finally:
            x.xdotool("keyup", "--window", window_id, key)
    return False


def in_the_world(binary, extra, check):
    """The client in the world scenario with these options, logged in, at its start; then check(x, found, origin,
    log, walk, server_run, client) and a clean SIGTERM."""
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=100, extra=("--content", content, "--hash", HASH) + extra)
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, walk = entered_world(x, client, server_run)
        check(x, found, origin, log, walk, server_run, client)
        ends_cleanly(client, server_run)


def buy_and_walk_on(x, found, origin, log, walk, server_run, client):
    # Right turns the player to the shopkeeper; X starts the talk and the server opens the shop.
    tap(x, found, "Right")
    assert x.press_until(found, "x", lambda: sent(log, 2, 14)), \
        f"no talk at {walk.at()}: {server_run.output()} {client.output()[-2000:]}"
    assert sent(log, 2, 14)[0] == [wire.i32(test_server.SHOPKEEPER_ID)[1:]], sent(log, 2, 14)
    assert wait_for(lambda: received(log, wire.keyword(8, 3)), 10), server_run.output()
    pace.pause(TYPED)
    shown, shot = picture(x.fbdir, origin)
    # The list BUY/SELL/BACK stands in (104, 56, 56, 40).
    assert sum(lit(shown[y][px]) for y in range(56, 96) for px in range(104, 160)) > 200, "no shop list"
    save_png(SHOT, shot)

    # X on BUY asks for the money, then the goods; Down, X, X buys the second.
    assert x.press_until(found, "x", lambda: sent(log, 9, 15)), \
        f"{client_messages(log)[-3:]} {client.output()[-2000:]}"
    assert wait_for(lambda: sent(log, 4, 11) and received(log, wire.keyword(4, 2)), 10), server_run.output()
    pace.pause(TYPED)
    save_png(GOODS_SHOT, picture(x.fbdir, origin)[1])  # the goods list and the amounts box
    for key in ("Down", "x", "x"):
        tap(x, found, key)
        pace.pause(0.3)
    assert wait_for(lambda: sent(log, 9, 17), 10), client_messages(log)
    assert sent(log, 9, 17)[0][1] == b"\x01", sent(log, 9, 17)
    assert "shop bought 1" in server_run.output(), server_run.output()

    # Z back to the shop list, Z ends the talk: the player walks again.
    tap(x, found, "z")
    pace.pause(TYPED)
    tap(x, found, "z")
    pace.pause(0.5)
    assert walks_again(walk, x, found), f"the player stays at {walk.at()}"


def test_buying_from_the_shopkeeper_and_walking_on(binary):
    in_the_world(binary, ("--neighbours",), buy_and_walk_on)


if __name__ == "__main__":
    run_cases([test_buying_from_the_shopkeeper_and_walking_on], sys.argv[1])
