"""Under a virtual X display, against the test server's world scenario with --match 2 and a list of move animations
that open the match (--match-moves), the real program plays each listed move after "A WILD ONE!" and then the match
as tests/e2e/match_test.py plays it.

The physical, brain, foul and animal moves: --match-moves 18,29,30,31,209,205:1:0 against the one hedgehog. While the
protective pose (18) plays, a screenshot shows the buckler in its fist colours (chart 0's 27815 and 57189) inside
(72, 40, 24, 24), over the portrait at (56, 24), where before the move the hedgehog's own colours stood. The moves that
read the empty slots 1 and 2 (29, 30, 31, 209) and the bite on the player's own side (205:1:0, the doll) play
through, then the rounds' choices and the match's own blow on the doll, up to "YOU WON!". A key then ends the match,
which tells the server twice (03 0A 02 00); the world shows again and an arrow key moves the player. SIGTERM ends the
program with 0, clean under the sanitizers.

The program is reached as the walking test reaches the world: a remembered hash, then X, X on the title screen."""
import os
import sys

from client import Server, free_ports, on_display, run_cases, wait_for
from match_test import PIXEL_SIZE, SPEECHES, Speeches, after_the_match, choose, match_scene, typed
from remembered_login_test import HASH
from screenshot import lit, sampled, save_png
from world_walk_test import REMEMBERED, entered_world

PHYSICAL_SHOT = "match_moves_protective_pose.png"
PHYSICAL_MOVES = "18,29,30,31,209,205:1:0"
BUCKLER = (72, 40, 24, 24)


def chart_0(colour_id):
    """The RGB of a colour id in chart 0, whose ramps hold red 6i in group i and green and blue on a 40 x 40 grid."""
    group, cell = divmod(colour_id, 1600)
    row, column = divmod(cell, 40)
    return (6 * group, int(row * (1.0 / 39) * 255), int(column * (1.0 / 39) * 255))


FIST = {chart_0(27815), chart_0(57189)}


def fist_pixels(rows, box):
    x0, y0, w, h = box
    return sum(rows[y][x] in FIST for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def test_physical_brain_foul_and_animal_moves_play_through_the_match(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=120,
                        extra=("--content", content, "--hash", HASH, "--match", "2", "--match-moves", PHYSICAL_MOVES))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found, origin, log, walk = entered_world(x, client, server_run)
        assert wait_for(lambda: "match sending" in server_run.output(), 20), server_run.output()
        speeches = Speeches(client.folder)

        def picture():
            return sampled(x.fbdir, origin[0], origin[1], 160, 144, PIXEL_SIZE)

        def first_speech():
            rows = picture()
            return match_scene(rows) and typed(rows) > 0 and speeches.follow(rows)

        assert wait_for(first_speech, 30, step=0.02), f"{SPEECHES[0]!r} not typed"
        assert fist_pixels(speeches.rows, BUCKLER) == 0, "fist colours on the portrait before the move"
        # The protective pose: the buckler stands 120 frames after the move's 60-frame opening wait.
        shown = {}

        def buckler():
            rows = picture()
            if fist_pixels(rows, BUCKLER) > 24 * 24 // 8:
                shown["rows"] = rows
                save_png(PHYSICAL_SHOT, sampled(x.fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE, 1))
                return True
            return False

        assert wait_for(buckler, 20, step=0.02), "the buckler did not show"
        assert sum(lit(shown["rows"][y][x]) for y in range(24, 80) for x in range(56, 112)) > 56 * 56 // 2

        # The rest of the list plays through; then the rounds' choices, with X held up to "YOU WON!".
        choose(x, found, server_run, client, origin, shot=False)
        x.xdotool("windowfocus", "--sync", found)
        x.xdotool("keydown", "--window", found, "x")
        try:
            assert wait_for(lambda: speeches.follow(picture()), 60, step=0.02), f"{SPEECHES[1]!r} not typed"
        finally:
            x.xdotool("keyup", "--window", found, "x")
        after_the_match(x, client, server_run, found, origin, log, walk)


if __name__ == "__main__":
    run_cases([test_physical_brain_foul_and_animal_moves_play_through_the_match], sys.argv[1])
