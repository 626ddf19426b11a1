"""Under a virtual X display, against the test server's world scenario with --match 2 and a list of move animations
that open the match (--match-moves), the real program plays each listed move after "A WILD ONE!" and then the match
as tests/e2e/match_test.py plays it. One start plays a list from each family, in turn:

- the physical, brain, foul and animal moves, 18,29,30,31,209,205:1:0. While the protective pose (18) plays, the
  buckler shows in its fist colours (chart 0's 27815 and 57189) inside (72, 40, 24, 24), over the hedgehog's portrait
  at (56, 24), where before the moves the hedgehog's own colours stood. The moves that read the empty slots 1 and 2
  (29, 30, 31, 209) and the bite on the player's own side (205:1:0, the doll) play through;
- the nice moves, 41,32,45,47,59,54:1:0. The laser pillar (41) shows its blues in the columns x 68 to 99 above row
  72, where the picture before the moves showed them nowhere; the moves that read the empty slots (32, 45, 47, 59) and
  the one on the doll (54) play through;
- the moisture, heat and sonic moves, 88,87,113,94,81:1:0. While submerge (88) plays, its waterline stands across the
  picture: a band of eight rows in which every column repeats the column 16 to its left, lit over the whole width.
  The rain, the heat surge, the looping ripple of muddy water and the dive on the doll play through.

A screenshot of each goes to docs/. The rounds' choices follow, with the match's own blow on the doll, up to "YOU
WON!". A key then ends the match, which tells the server twice (03 0A 02 00); the world shows again and an arrow key
moves the player. SIGTERM ends the program with 0, clean under the sanitizers.

The program is reached as the walking test reaches the world: a remembered hash, then X, X on the title screen."""
import os
import sys

from client import Server, free_ports, on_display, run_cases, wait_for
from match_test import PIXEL_SIZE, SPEECHES, Speeches, after_the_match, choose, match_scene, typed
from remembered_login_test import HASH
from screenshot import lit, sampled, save_png
from world_walk_test import REMEMBERED, entered_world

BUCKLER = (72, 40, 24, 24)
PILLAR = (68, 0, 32, 72)  # the pillar's columns over the front portrait, above the tip's row
PILLAR_SHARE = 0.4  # the least share of those pixels in its blues


def chart_0(colour_id):
    """The RGB of a colour id in chart 0, whose ramps hold red 6i in group i and green and blue on a 40 x 40 grid."""
    group, cell = divmod(colour_id, 1600)
    row, column = divmod(cell, 40)
    return (6 * group, int(row * (1.0 / 39) * 255), int(column * (1.0 / 39) * 255))


FIST = {chart_0(27815), chart_0(57189)}


def fist_pixels(rows):
    x0, y0, w, h = BUCKLER
    return sum(rows[y][x] in FIST for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def pillar_share(rows):
    x0, y0, w, h = PILLAR
    bluish = sum(rows[y][x][2] >= rows[y][x][0] + 48 and rows[y][x][2] >= rows[y][x][1]
                 for y in range(y0, y0 + h) for x in range(x0, x0 + w))
    return bluish / (w * h)


def waterline_band(rows):
    """The top row of a band of eight rows, within the battle scene, in which the picture repeats every 16 pixels
    across its whole width and is lit in every column: the twenty waterline tiles side by side. None without one."""
    for y in range(0, 96 - 8):
        band = rows[y:y + 8]
        if all(band[r][x] == band[r][x - 16] for r in range(8) for x in range(16, 160)) and \
                all(any(lit(band[r][x]) for r in range(8)) for x in range(160)):
            return y
    return None


# Each family's list, what the picture shows while its first move plays, what it must not show before the moves, and
# the screenshot's name.
FAMILIES = (
    ("18,29,30,31,209,205:1:0", lambda rows: fist_pixels(rows) > 24 * 24 // 8, lambda rows: fist_pixels(rows) == 0,
     "match_moves_protective_pose.png"),
    ("41,32,45,47,59,54:1:0", lambda rows: pillar_share(rows) >= PILLAR_SHARE,
     lambda rows: pillar_share(rows) < PILLAR_SHARE / 4, "match_laser_pillar.png"),
    ("88,87,113,94,81:1:0", lambda rows: waterline_band(rows) is not None,
     lambda rows: waterline_band(rows) is None, "match_moves_waterline.png"),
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
        for moves, shows, absent, shot in FAMILIES:
            assert absent(speeches.rows), f"{moves}: shown before the moves"

        # Each family's first move shows in turn, as the list plays in order.
        for moves, shows, absent, shot in FAMILIES:
            def shown():
                if not shows(picture()):
                    return False
                save_png(shot, sampled(x.fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE, 1))
                return True

            assert wait_for(shown, 60, step=0.02), f"{moves}: the first move did not show"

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
    run_cases([test_every_move_family_plays_through_the_match], sys.argv[1])
