"""Under a virtual X display, against the test server's world scenario with a trade invitation (--invite trade): two
seconds after the world entry the lane's first walker invites the player, the invitation naming him shows in the
dialogue box, and X on YES sends (7,1) with the player's own usci, then asks for the inventory as the trade screen
opens. Its rows show the server's inventory, five at a time, ending in ACCEPTED; X on the second row (CAP) and X on
ACCEPTED make both states OK, and the rows then show YOYO and no CAP. Z cancels and the player walks again; SIGTERM
ends the program with 0, clean under the sanitizers. A second run cues the server to turn hostile once the trade
screen is open (--hostile-on-cue): the client keeps answering to the end with its memory bounded.

The client starts with a remembered hash, as world_walk_test.py does, so it logs in with its first answer; X, X on the
title screen then asks for the world."""
import os
import sys

import pace
from client import LONG_RUN, Server, free_ports, on_display, run_cases, wait_for
from content import standard_line
from hostile_server_test import keeps_answering, memory_bounded
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import save_png, white
from shop_talk_test import client_messages, received, sent, tap, walks_again
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, entered_world, picture

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

SHOT = "trade_screen.png"
HOSTILE_SECONDS = 15.0
BLACK = (0, 0, 0)


def shown_at(rows, pixels, left, top, test):
    return all(0 <= top + y < 144 and 0 <= left + x < 160 and test(rows[top + y][left + x]) for x, y in pixels)


def text_in(rows, pixels, lefts, tops, test):
    """Whether the line shows with its top left corner anywhere in the ranges."""
    return any(shown_at(rows, pixels, left, top, test) for top in tops for left in lefts)


def row_text(folder, text):
    """The pixels of a line of the screen's letters: light in the boxes, dark on the backdrop."""
    return standard_line(folder, text, 3)


def start_run(binary, extra):
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=LONG_RUN,
                        extra=("--content", content, "--hash", HASH, "--invite", "trade", *extra))
    return cell_xy(*levels[1].spawn), server_run


def accept_invitation(x, client, server_run, found, origin, log):
    """Waits for the invitation's text, then X until the client sends (7,1)."""
    assert wait_for(lambda: "trade inviting" in server_run.output(), 20), server_run.output()
    invited = standard_line(client.folder, test_server.WALKERS[0][2] + " invited", 3)  # the inviter named
    assert wait_for(lambda: text_in(picture(x.fbdir, origin)[0], invited, range(0, 24), range(96, 136), white), 10), \
        f"no invitation shown: {client.output()[-2000:]}"
    # The confirm box takes X at once; a second X only if the text still types.
    assert x.press_until(found, "x", lambda: sent(log, 7, 1)), f"{client_messages(log)[-3:]} {client.output()[-2000:]}"


def test_trading_an_item_for_the_yoyo(binary):
    spawn, server_run = start_run(binary, ())
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, walk = entered_world(x, client, server_run, spawn)
        accept_invitation(x, client, server_run, found, origin, log)
        own = wire.i32(test_server.OWN_ID)[1:]
        assert sent(log, 7, 1)[0] == [own], sent(log, 7, 1)
        order = [(g, n) for g, n, _ in client_messages(log)]
        assert wait_for(lambda: (4, 2) in [(g, n) for g, n, _ in client_messages(log)][order.index((7, 1)):], 10), \
            client_messages(log)[-4:]

        def rows_show(names):
            rows = picture(x.fbdir, origin)[0]
            return all(shown_at(rows, row_text(client.folder, name), 88, 8 + 16 * i, white)
                       for i, name in enumerate(names))
        names = [entry[0] for entry in test_server.INVENTORY]
        assert wait_for(lambda: rows_show(names[:5]), 10), f"the rows do not show the inventory: {client.output()[-2000:]}"
        save_png(SHOT, picture(x.fbdir, origin)[1])

        # X on the second row offers CAP: the player ready, the walker waiting.
        tap(x, found, "Down")
        tap(x, found, "x")
        assert wait_for(lambda: sent(log, 7, 4), 10), client_messages(log)[-3:]
        assert sent(log, 7, 4)[0] == [wire.i32(1)[1:]], sent(log, 7, 4)
        assert wait_for(lambda: received(log, wire.quick(12, wire.field([1, 0]))), 10), server_run.output()
        ok, wait = row_text(client.folder, "OK"), row_text(client.folder, "WAIT")

        def states(first, second):
            rows = picture(x.fbdir, origin)[0]
            return all(shown_at(rows, state, 8, top, lambda c: c == BLACK) for state, top in ((first, 72), (second, 88)))
        assert wait_for(lambda: states(ok, wait), 10), "the states do not read OK and WAIT"

        # Down to the last entry, ACCEPTED under the inventory's last four; X accepts: both ready, and the rows
        # follow the trade with the cursor kept.
        for _ in range(len(names) - 1):
            tap(x, found, "Down")
        assert wait_for(lambda: rows_show(names[3:] + ["ACCEPTED"]), 10), "the rows do not end in ACCEPTED"
        tap(x, found, "x")
        assert wait_for(lambda: [] in sent(log, 7, 2), 10), client_messages(log)[-3:]
        assert wait_for(lambda: states(ok, ok), 10), f"the states do not read OK: {server_run.output()}"
        traded = [name for name in names if name != "CAP"] + [test_server.TRADE_GAIN[0]]
        assert wait_for(lambda: rows_show(traded[3:] + ["ACCEPTED"]), 10), "the rows did not follow the trade"
        for _ in range(len(traded)):
            tap(x, found, "Up")
        assert wait_for(lambda: rows_show(traded[:5]), 10), "CAP is still listed"

        # Z cancels: the world returns and the player walks again.
        tap(x, found, "z")
        assert wait_for(lambda: [] in sent(log, 7, 3), 10), client_messages(log)[-3:]
        pace.pause(1.0)  # the fade-in
        assert walks_again(walk, x, found), f"the player stays at {walk.at()}"
        ends_cleanly(client, server_run)


def test_a_hostile_server_under_the_open_trade_screen(binary):
    spawn, server_run = start_run(binary, ("--hostile-on-cue",))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings,
                    asan_options="quarantine_size_mb=16") as (x, client):
        found, origin, log, walk = entered_world(x, client, server_run, spawn)
        accept_invitation(x, client, server_run, found, origin, log)
        server_run.turn_hostile()
        pace.pause(2.0)
        memory_bounded(client, HOSTILE_SECONDS)
        keeps_answering(server_run)
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_trading_an_item_for_the_yoyo, test_a_hostile_server_under_the_open_trade_screen], sys.argv[1])
