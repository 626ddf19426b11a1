"""Under a virtual X display, against the test server's world scenario with --match 2 and a list of move animations
that open the match (--match-moves), the real program plays each listed move after "A WILD ONE!" and then the match
as tests/e2e/match_test.py plays it. One start plays three families' lists, in turn:

- the physical, brain, foul and animal moves, 18,29,30,31,209,205:1:0. While the protective pose (18) plays, the
  buckler shows in its fist colours (chart 0's 27815 and 57189) inside (72, 40, 24, 24), over the hedgehog's portrait
  at (56, 24), where before the moves the hedgehog's own colours stood. The moves that read the empty slots 1 and 2
  (29, 30, 31, 209) and the bite on the player's own side (205:1:0, the doll) play through;
- the nice moves, 41,32,45,47,59,54:1:0. The laser pillar (41) shows its own colours (the effect palette's two
  blues) in the columns x 68 to 99 above the doll's row 44, where the picture before the moves showed none; the moves
  that read the empty slots (32, 45, 47, 59) and the one on the doll (54) play through;
- the moisture, heat and sonic moves, 88,87,113,94,81:1:0. While submerge (88) plays, its waterline stands across
  the picture's width: a row of 8 x 8 tiles in the effect palette's blues and black, the waterline's two cells taking
  turns, so the band repeats every 16 pixels from x 0 to 159, over the background and the portraits alike. The
  tiles' corner pixels are clear and show what lies behind, the only pixels of the band left free. The rain, the
  heat surge, the looping ripple and the dive on the doll play through.

A screenshot of the buckler, the pillar and the waterline goes to docs/. Once every move has played, the speech box
shows its indicator and waits for a key (the events still waiting behind a speech lock keys out until then). The
rounds' choices follow, with the match's own blow on the doll, up to "YOU WON!". A key then ends the match, which
tells the server twice (03 0A 02 00); the world shows again and an arrow key moves the player. SIGTERM ends the program
with 0, clean under the sanitizers.

The program is reached as the walking test reaches the world: a remembered hash, then X, X on the title screen."""
import os
import sys

from client import Server, free_ports, on_display, run_cases, wait_for
from match_test import PIXEL_SIZE, SPEECHES, Speeches, after_the_match, choose, match_scene, menu_shown, typed
from remembered_login_test import HASH
from screenshot import sampled, save_png, white
from world_walk_test import REMEMBERED, entered_world

BUCKLER = (72, 40, 24, 24)
# The pillar's columns over the hedgehog's portrait, above the doll at (52, 44), which the bite on the player's side
# brought in and which is drawn in the first of the effect palette's blues too.
PILLAR = (68, 0, 32, 44)
SCENE_ROWS = 96  # the battle scene above the speech box
TILE, PERIOD = 8, 16  # the waterline's tiles, and its two cells side by side
INDICATOR = (144, 136, 8, 5)  # the speech box's sign that it waits for a key, above the box's lower frame


def chart_0(colour_id):
    """The RGB of a colour id in chart 0, whose ramps hold red 6i in group i and green and blue on a 40 x 40 grid."""
    group, cell = divmod(colour_id, 1600)
    row, column = divmod(cell, 40)
    return (6 * group, int(row * (1.0 / 39) * 255), int(column * (1.0 / 39) * 255))


FIST = {chart_0(27815), chart_0(57189)}
EFFECT_BLUES = {chart_0(8038), chart_0(8638)}  # the pillar's own colours (its grey is the buckler's too)
WATERLINE = EFFECT_BLUES | {chart_0(0)}


def fist_pixels(rows):
    x0, y0, w, h = BUCKLER
    return sum(rows[y][x] in FIST for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def pillar_pixels(rows):
    x0, y0, w, h = PILLAR
    return sum(rows[y][x] in EFFECT_BLUES for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def band_at(rows, top):
    """Whether the waterline's tiles stand in rows top to top + 7 across the whole width: every pixel in the
    waterline's colours and repeating every 16 pixels, strictly in the tiles' inner rows, and in their first and last
    rows but for each tile's clear corner columns; each tile shows a blue, and the two cells differ."""
    inner = range(top + 1, top + TILE - 1)
    opaque = [(y, x) for y in inner for x in range(160)]
    opaque += [(y, x) for y in (top, top + TILE - 1) for x in range(160) if 0 < x % TILE < TILE - 1]
    if any(rows[y][x] not in WATERLINE or rows[y][x] != rows[y][x % PERIOD] for y, x in opaque):
        return False
    cells = [[rows[y][x] for y in inner for x in range(c, c + TILE)] for c in (0, TILE)]
    return cells[0] != cells[1] and all(EFFECT_BLUES & set(cell) for cell in cells)


def waterline_rows(rows):
    """The first row of the band of the waterline across the scene, or None."""
    return next((top for top in range(SCENE_ROWS - TILE + 1) if band_at(rows, top)), None)


# Each family's list, a measure of the picture, whether it shows the family's first move given the measure before the
# moves and now, and the screenshot's name.
FAMILIES = (
    ("18,29,30,31,209,205:1:0", fist_pixels, lambda before, now: before == 0 and now > 24 * 24 // 8,
     "match_moves_protective_pose.png"),
    ("41,32,45,47,59,54:1:0", pillar_pixels, lambda before, now: before == 0 and now > 32 * 44 // 20,
     "match_laser_pillar.png"),
    ("88,87,113,94,81:1:0", waterline_rows, lambda before, now: before is None and now is not None,
     "match_submerge_waterline.png"),
)


def waits_for_a_key(rows):
    x0, y0, w, h = INDICATOR
    return any(white(rows[y][x]) for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def test_every_move_family_plays_through_the_match(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    moves = ",".join(family[0] for family in FAMILIES)
    server_run = Server("world", tcp, udp, seconds=270,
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
        # Each family's first move shows in turn, as the list plays in order: the moves before it take up to about
        # half a minute of frames.
        for moves, measure, shows, shot in FAMILIES:
            before = measure(speeches.rows)

            def shown():
                if not shows(before, measure(picture())):
                    return False
                save_png(shot, sampled(x.fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE, 1))
                return True

            assert wait_for(shown, 90, step=0.02), f"{moves}: the first move did not show"

        # The rest of the list plays through, and the box waits for a key; then the rounds' choices, with X held up
        # to "YOU WON!".
        assert wait_for(lambda: waits_for_a_key(picture()), 90, step=0.1), "the moves did not play through"
        assert not menu_shown(picture()), "the menu came before the speech was closed"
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
