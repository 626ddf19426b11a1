"""Under a virtual X display, against the test server's world scenario with --match 2 and --match-moves: after "A WILD
ONE!" the match plays the listed move animations one after another, then its two rounds up to "YOU WON!".

Moisture, heat and sonic (--match-moves 88,87,113,94,81:1:0): while submerge plays, its waterline stands across the
picture's width: a band of eight rows in which every 8-pixel column repeats the column two to its left, lit, over the
whole width of 160 pixels; the screenshot goes to docs/. The rain, the heat surge, the looping ripple of muddy water
and the dive on the player's own side (the doll) play through, and the rounds follow up to "YOU WON!". A key then
ends the match, which tells the server twice (03 0A 02 00); the world shows again, an arrow key moves the player, and
SIGTERM ends the program with 0, clean under the sanitizers.

The program is reached as the walking test reaches the world: a remembered hash, then X, X on the title screen."""

import os
import sys
import time

from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_cleanly
from match_test import PIXEL_SIZE, SPEECHES, Speeches, choose, concluded, match_scene, typed
from remembered_login_test import HASH
from screenshot import lit, sampled, save_png
from world_walk_test import REMEMBERED, entered_world

ARROWS = ("Down", "Up", "Left", "Right")
WATER_MOVES = "88,87,113,94,81:1:0"
WATERLINE_SHOT = "match_moves_waterline.png"


def waterline_band(rows):
    """The top row of a band of eight rows, within the battle scene, in which the picture repeats every 16 pixels
    across its whole width and is lit in every column: the twenty waterline tiles side by side. None without one."""
    for y in range(0, 96 - 8):
        band = rows[y:y + 8]
        if all(band[r][x] == band[r][x - 16] for r in range(8) for x in range(16, 160)) and \
                all(any(lit(band[r][x]) for r in range(8)) for x in range(160)):
            return y
    return None


def play_moves(binary, moves, shot, check_during):
    """The match with the listed moves after "A WILD ONE!", read up to "YOU WON!" and ended; check_during is asked
    about every picture while the moves play, and must be satisfied once."""
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=150,
                        extra=("--content", content, "--hash", HASH, "--match", "2", "--match-moves", moves))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, walk = entered_world(x, client, server_run)
        assert wait_for(lambda: "match sending" in server_run.output(), 20), server_run.output()
        speeches = Speeches(client.folder)

        def first_speech():
            rows = sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE)
            return match_scene(rows) and typed(rows) > 0 and speeches.follow(rows)

        assert wait_for(first_speech, 30, step=0.02), "A WILD ONE! not typed"
        seen = {}

        def during():
            rows = sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE)
            if check_during(rows):
                seen["rows"] = rows
                if shot:
                    save_png(shot, sampled(x.fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE, 1))
            return bool(seen)

        assert wait_for(during, 30, step=0.02), "the move was not seen"
        # The moves play through, then the rounds ask for the player's choices.
        choose(x, found, server_run, client, origin, False)
        x.xdotool("windowfocus", "--sync", found)
        x.xdotool("keydown", "--window", found, "x")

        def last_speech():
            return speeches.follow(sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE))

        assert wait_for(last_speech, 60, step=0.02), f"{SPEECHES[-1]!r} not typed"
        x.xdotool("keyup", "--window", found, "x")

        assert x.press_until(found, "x", lambda: concluded(server_run) >= 1, seconds=60), \
            server_run.output() + client.output()[-2000:]
        assert wait_for(lambda: "match concluded 2" in server_run.output(), 10), server_run.output()
        assert concluded(server_run) == 2, server_run.output()

        assert wait_for(lambda: len(log.passage_reports()) >= 2, 20), f"{log.passage_reports()} {server_run.output()}"
        assert walk.settled_at(walk.at(), 10)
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


def test_moisture_heat_and_sonic_moves_play_through(binary):
    play_moves(binary, WATER_MOVES, WATERLINE_SHOT, lambda rows: waterline_band(rows) is not None)


if __name__ == "__main__":
    run_cases([test_moisture_heat_and_sonic_moves_play_through], sys.argv[1])
