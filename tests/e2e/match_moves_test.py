"""Move animations on the match the test server's world scenario opens, under a virtual X display, the real binary at
pixel size 3, reached as the walking test reaches the world (a remembered hash, then X, X on the title screen); each
move family starts the match once with --match 2 and --match-moves, and plays it on as the match test does.

The nice moves: 41,32,45,47,59,54:1:0. The laser pillar (41) on the hedgehog's portrait at (56, 24) shows its colours
in the columns x 68 to 99 above row 72: over the portrait's rows they light in colours the picture before had not; a screenshot of it goes to
docs/. The moves that read the empty slots 1 and 2 (32, 45, 47, 59) and the one aimed at the player's own side (54,
on the doll) play through, and the match goes on to "YOU WON!". A key then ends the match, which tells the server
twice (03 0A 02 00); the world shows again, an arrow key changes the position sent over UDP, and SIGTERM ends the
program with 0, clean under the sanitizers."""
import os
import sys

from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_cleanly
from match_test import PIXEL_SIZE, SPEECHES, ARROWS, Speeches, choose, concluded, upper_line
from remembered_login_test import HASH
from screenshot import lit, sampled, save_png
from world_walk_test import REMEMBERED, entered_world

NICE_MOVES = "41,32,45,47,59,54:1:0"
PILLAR_SHOT = "match_laser_pillar.png"
# The pillar's columns over the front portrait, above the tip's row, and the least share of them in its blues.
PILLAR = (68, 0, 32, 72)
PILLAR_SHARE = 0.3


def pillar_share(rows, before):
    """The share of the pillar's columns over the portrait (rows 24 to 71) lit in a colour other than before: the
    pillar's light blue, or its flash."""
    x0, _, w, h = PILLAR
    box = [(x, y) for y in range(24, h) for x in range(x0, x0 + w)]
    return sum(lit(rows[y][x]) and rows[y][x] != before[y][x] for x, y in box) / len(box)


def test_the_nice_moves_play_on_the_match(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=150,
                        extra=("--content", content, "--hash", HASH, "--match", "2", "--match-moves", NICE_MOVES))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, walk = entered_world(x, client, server_run)
        assert wait_for(lambda: "match sending" in server_run.output(), 20), server_run.output()

        def picture():
            return sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE)

        speeches = Speeches(client.folder)
        assert wait_for(lambda: speeches.follow(picture()), 30, step=0.02), "A WILD ONE! not typed"
        before = speeches.rows
        assert wait_for(lambda: pillar_share(picture(), before) >= PILLAR_SHARE, 20, step=0.02), "no pillar"
        save_png(PILLAR_SHOT, sampled(x.fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE, 1))

        # The other moves play through to the rounds' choices, and X held from the last one reads up to "YOU WON!".
        choose(x, found, server_run, client, origin, False)
        x.xdotool("windowfocus", "--sync", found)
        x.xdotool("keydown", "--window", found, "x")
        won = {p for p in speeches.inks[SPEECHES.index("YOU WON!")]}
        assert wait_for(lambda: upper_line(picture()) == won, 60, step=0.02), client.output()[-2000:]
        x.xdotool("keyup", "--window", found, "x")

        assert x.press_until(found, "x", lambda: concluded(server_run) >= 1, seconds=60), \
            server_run.output() + client.output()[-2000:]
        assert wait_for(lambda: "match concluded 2" in server_run.output(), 10), server_run.output()
        assert concluded(server_run) == 2, server_run.output()

        assert wait_for(lambda: len(log.passage_reports()) >= 2, 20), f"{log.passage_reports()} {server_run.output()}"
        assert walk.settled_at(walk.at(), 10)
        rows = picture()
        assert sum(lit(p) for row in rows for p in row) > 160 * 144 // 2, "the world is not drawn"
        start = walk.at()
        moved = False
        for key in ARROWS:
            x.xdotool("keydown", "--window", found, key)
            moved = wait_for(lambda: walk.at() != start, 1.5, step=0.01)
            x.xdotool("keyup", "--window", found, key)
            if moved:
                break
        assert moved, f"no arrow moved the player from {start}"
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_the_nice_moves_play_on_the_match], sys.argv[1])
