"""Under a virtual X display, against the test server's world scenario with the props placed (--props) and the player
started on the cell below the recycler, facing it: X opens the recycle screen, which asks for the inventory and the
coins and lists CAP, SCARF and CANCEL under the totals 005 and 120; Down, X, X recycles SCARF, whose place goes to the
server, and the answers show CAP and CANCEL, 007 and 121, and coins falling down the left edge; Z returns to the
world. X opens the screen again, and the server, cued once it is open, turns hostile (--hostile-on-cue), led by
the screens' messages: the program keeps answering to the end with its memory bounded, and SIGTERM then ends
it at once with 0, clean under the sanitizers.

The client starts with a remembered hash, as world_walk_test.py does, so it logs in with its first answer; X, X on the
title screen then asks for the world."""
import os
import sys

import pace
from client import LONG_RUN, Server, free_ports, on_display, run_cases, wait_for
from hostile_server_test import keeps_answering, memory_bounded
from liveness import ends_at_once
from remembered_login_test import HASH
from screenshot import lit, save_png
from shop_talk_test import sent, tap
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, picture, seen, showing, world_window

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)

SHOT = "recycle_screen.png"
HOSTILE_SECONDS = 12.0
SHOWN = 10.0  # a key's or an answer's effect on the picture
RECYCLER = 30


def ink(shown, box):
    """The pixels of a box that differ from its most common colour, as (x, y)."""
    x0, y0, w, h = box
    counts = {}
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            counts[shown[y][x]] = counts.get(shown[y][x], 0) + 1
    ground = max(counts, key=counts.get)
    return {(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w) if shown[y][x] != ground}


def letters(shown, r):
    """How many 8-pixel letter cells the name on row r reaches into; 0 for an empty row."""
    marks = ink(shown, (56, 16 + 16 * r, 80, 8))
    return (max(x for x, _ in marks) - 56) // 8 + 1 if marks else 0


def digit(shown, x):
    """The shape of a digit of the totals strip: which pixels of its 8 x 8 cell are lit, whatever their colour."""
    return tuple(tuple(lit(shown[y][x + i]) for i in range(8)) for y in range(8))


def totals(shown):
    """The gold and the blue totals as their three digit cells each."""
    return [digit(shown, 8 + 8 * i) for i in range(3)], [digit(shown, 48 + 8 * i) for i in range(3)]


def coins(shown):
    """The pixels of the left edge below the strip and above the message box that are not black."""
    return {(x, y) for y in range(8, 104) for x in range(0, 24) if max(shown[y][x]) > 40}


def arrow_rows(shown):
    """The list rows the cursor's arrow stands on."""
    return {(y - 16) // 16 for _, y in ink(shown, (48, 16, 8, 80))}


def asking(shown):
    """The yes-or-no box shows over the list's fourth and fifth rows (short of the list's right border)."""
    return bool(ink(shown, (112, 64, 40, 32)))


def reads_005_120(gold, blue):
    return gold[0] == gold[1] == blue[2] != gold[2] and len(set(blue)) == 3


def reads_007_121(before):
    """Whether totals read 007 and 121, told by the digits of 005 and 120 they had before."""
    gold, blue = before
    return lambda now_gold, now_blue: (now_gold[:2] == gold[:2] and now_gold[2] not in (gold[2], gold[0])
                                       and now_blue[:2] == blue[:2] and now_blue[2] == now_blue[0])


def listed(names, reads):
    """A check of a picture: the list's names reach so many letters each, and reads(gold, blue) holds."""
    return lambda shown: [letters(shown, r) for r in range(len(names))] == names and reads(*totals(shown))


def falls(fbdir, origin, seconds=6.0):
    """Pictures taken one after another show coins on the left edge, the lowest of them lower in a later one."""
    lowest = []
    budget = pace.Budget(seconds)
    while not budget.over():
        found = coins(seen(fbdir, origin))
        if found:
            lowest.append(max(y for _, y in found))
        if any(b > a for a, b in zip(lowest, lowest[1:])):
            return True
    return False


def test_recycling_an_item_under_a_hostile_end(binary):
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    recycler = next(p for p in levels[1].props if p.product == RECYCLER)
    below = (recycler.col, recycler.row + 1)
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=LONG_RUN,
                        extra=("--content", content, "--hash", HASH, "--props", "--start", f"1,{below[0]},{below[1]},1",
                               "--hostile-on-cue"))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    # The sanitizer's quarantine of freed blocks would otherwise count as growth.
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings,
                    asan_options="quarantine_size_mb=16") as (x, client):
        found, origin, log, walk = world_window(x, client, server_run)
        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
        assert x.press_until(found, "x", lambda: "continue asked" in server_run.output()), \
            server_run.output() + client.output()[-2000:]
        assert walk.settled_at(cell_xy(*below), 30), f"{walk.at()} {server_run.output()}"

        # X facing the recycler opens the screen (a press in the fade-in goes unseen, and another follows): it asks
        # for the inventory and the coins.
        assert x.press_until(found, "x", lambda: sent(log, 9, 15)), client.output()[-2000:]
        assert sent(log, 4, 2), "no inventory asked for"
        shown = showing(x.fbdir, origin, listed([3, 5, 6, 0], reads_005_120), SHOWN)
        assert [letters(shown, r) for r in range(4)] == [3, 5, 6, 0], \
            [letters(shown, r) for r in range(4)]  # CAP, SCARF, CANCEL
        gold, blue = totals(shown)
        assert gold[0] == gold[1] == blue[2] != gold[2], "the gold total does not read 005 beside a blue 120"
        assert len({blue[0], blue[1], blue[2]}) == 3, "the blue total does not read 120"
        assert not coins(shown), "coins before any reward"
        assert arrow_rows(shown) == {0} and not asking(shown), "the cursor is not on CAP alone"
        save_png(SHOT, picture(x.fbdir, origin)[1])

        # Down, X, X recycles SCARF at place 2 of the server's list, each key once its predecessor shows; the coins
        # of the reward fall at once.
        tap(x, found, "Down")
        assert arrow_rows(showing(x.fbdir, origin, lambda s: arrow_rows(s) == {1}, SHOWN)) == {1}, "Down moved nothing"
        tap(x, found, "x")
        assert asking(showing(x.fbdir, origin, asking, SHOWN)), "X on SCARF asked nothing"
        tap(x, found, "x")
        assert falls(x.fbdir, origin), f"no coin falls down the left edge: {server_run.output()}"
        assert sent(log, 9, 14) == [[b"\x02"]], sent(log, 9, 14)
        assert "recycle 2" in server_run.output(), server_run.output()
        shown = showing(x.fbdir, origin, listed([3, 6, 0], reads_007_121((gold, blue))), SHOWN)
        assert [letters(shown, r) for r in range(3)] == [3, 6, 0], [letters(shown, r) for r in range(3)]
        now_gold, now_blue = totals(shown)
        assert now_gold[:2] == gold[:2] and now_gold[2] not in (gold[2], gold[0]), "the gold total is not 007"
        assert now_blue[:2] == blue[:2] and now_blue[2] == now_blue[0], "the blue total is not 121"

        # Z returns to the world, whose map fills the list box's place again.
        tap(x, found, "z")
        shown = showing(x.fbdir, origin, lambda s: len(ink(s, (40, 8, 120, 96))) > 200, SHOWN)
        assert len(ink(shown, (40, 8, 120, 96))) > 200, "the world does not show"

        # Open again, and stay while the server turns hostile.
        assert x.press_until(found, "x", lambda: len(sent(log, 9, 15)) >= 3), client.output()[-2000:]
        server_run.turn_hostile()
        memory_bounded(client, HOSTILE_SECONDS)
        keeps_answering(server_run)
        assert "failed" not in server_run.output(), server_run.output()
        ends_at_once(client, 5.0)  # through a hostile stream under the sanitizers, slower than the quiet world's 2 s


if __name__ == "__main__":
    run_cases([test_recycling_an_item_under_a_hostile_end], sys.argv[1])
