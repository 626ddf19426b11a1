"""Under a virtual X display, against the test server's world scenario with --match 2 and a list of move animations
that open the match (--match-moves), the real program plays each listed move after "A WILD ONE!" and then the match
as tests/e2e/match_test.py plays it. One start plays two lists, in turn:

- the physical, brain, foul and animal moves, 18,29,30,31,209,205:1:0. While the protective pose (18) plays, the
  buckler shows in its fist colours (chart 0's 27815 and 57189) inside (72, 40, 24, 24), over the hedgehog's portrait
  at (56, 24), where before the moves the hedgehog's own colours stood. The moves that read the empty slots 1 and 2
  (29, 30, 31, 209) and the bite on the player's own side (205:1:0, the doll) play through;
- the nice moves, 41,32,45,47,59,54:1:0. The laser pillar (41) shows its own colours (the effect palette's two
  blues) in the columns x 68 to 99 above row 72, where the picture before the moves showed none; the moves
  that read the empty slots (32, 45, 47, 59) and the one on the doll (54) play through.

A screenshot of the buckler and of the pillar goes to docs/. The rounds' choices follow, with the match's own blow on
the doll, up to "YOU WON!". A key then ends the match, which tells the server twice (03 0A 02 00); the world shows again and an arrow key
moves the player. SIGTERM ends the program with 0, clean under the sanitizers.

The program is reached as the walking test reaches the world: a remembered hash, then X, X on the title screen."""
import os
import sys

from client import Server, free_ports, on_display, run_cases, wait_for
from match_test import PIXEL_SIZE, SPEECHES, Speeches, after_the_match, choose, match_scene, menu_shown, typed
from remembered_login_test import HASH
from screenshot import sampled, save_png
from world_walk_test import REMEMBERED, entered_world

BUCKLER = (72, 40, 24, 24)
PILLAR = (68, 0, 32, 72)  # the pillar's columns over the front portrait, above the tip's row


def chart_0(colour_id):
    """The RGB of a colour id in chart 0, whose ramps hold red 6i in group i and green and blue on a 40 x 40 grid."""
    group, cell = divmod(colour_id, 1600)
    row, column = divmod(cell, 40)
    return (6 * group, int(row * (1.0 / 39) * 255), int(column * (1.0 / 39) * 255))


FIST = {chart_0(27815), chart_0(57189)}


def fist_pixels(rows):
    x0, y0, w, h = BUCKLER
    return sum(rows[y][x] in FIST for y in range(y0, y0 + h) for x in range(x0, x0 + w))


# The pillar's own colours: the effect palette's two blues (its grey is the buckler's too).
PILLAR_COLOURS = {chart_0(8038), chart_0(8638)}


def pillar_pixels(rows):
    x0, y0, w, h = PILLAR
    return sum(rows[y][x] in PILLAR_COLOURS for y in range(y0, y0 + h) for x in range(x0, x0 + w))


# Each family's list, a measure of the picture, whether it shows the family's first move given the measure before the
# moves and now, and the screenshot's name.
FAMILIES = (
    ("18,29,30,31,209,205:1:0", fist_pixels, lambda before, now: before == 0 and now > 24 * 24 // 8,
     "match_moves_protective_pose.png"),
    ("41,32,45,47,59,54:1:0", pillar_pixels, lambda before, now: before == 0 and now > 32 * 72 // 20,
     "match_laser_pillar.png"),
)


def test_every_move_family_plays_through_the_match(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    moves = ",".join(family[0] for family in FAMILIES)
    server_run = Server("world", tcp, udp, seconds=230,
                        extra=("--content", content, "--hash", HASH, "--match", "2", "--match-moves", moves))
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
        # Each family's first move shows in turn, as the list plays in order.
        for moves, measure, shows, shot in FAMILIES:
            before = measure(speeches.rows)

            def shown():
                if not shows(before, measure(picture())):
                    return False
                save_png(shot, sampled(x.fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE, 1))
                return True

            assert wait_for(shown, 60, step=0.02), f"{moves}: the first move did not show"

        # The rest of the list plays through, up to the menu of the first round; then the rounds' choices, with X held
        # up to "YOU WON!".
        assert wait_for(lambda: menu_shown(picture()), 180, step=0.2), "the moves did not play through"
        choose(x, found, server_run, client, origin, shot=False)
        x.xdotool("windowfocus", "--sync", found)
        x.xdotool("keydown", "--window", found, "x")
        try:
            assert wait_for(lambda: speeches.follow(picture()), 60, step=0.02), f"{SPEECHES[1]!r} not typed"
        finally:
            x.xdotool("keyup", "--window", found, "x")
        after_the_match(x, client, server_run, found, origin, log, walk)


if __name__ == "__main__":
    run_cases([test_every_move_family_plays_through_the_match], sys.argv[1])
