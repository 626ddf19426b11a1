"""Under a virtual X display, against the test server's world scenario with its neighbours and props (--neighbours
--props), one start for three screens:

- the sheet: Escape, Down, Down and X on the player's name ask for the profile (4,6) with the player's id and open the
  sheet, which shows the server's KIM; Left turns to the moves page, its tab in the page's colour, and Left again to
  the stats page; Z returns to the game menu and Z closes it;
- the radio: by the village road to the cell below the radio, Up and X open its menu, X on RADIO asks for the
  stations (03 04 11 00); the display reads 88.0 and station 01, Up sweeps it to 89.0 and 02, and Z sends the
  station (03 03 08 00 01 01) and gives the menu back, which Z closes;
- the wallet card, last, since the scenario follows the card with an invitation: back at the start, Down turns the
  player to BERTHOLD1 without a step, X opens his menu and X on his name asks for his card (03 04 08 00 04 and his
  id); the card shows his friend code's stripe and texts, and Left the ticket frames.

SIGTERM then ends the program at once with 0, clean under the sanitizers. Pictures of the sheet's pages and the card
are kept for docs/. The client starts with a remembered hash, as world_walk_test.py does; X, X on the title screen
asks for the world."""
import os
import sys

from client import Server, free_ports, on_display, run_cases, wait_for
from content import read_image
from frames import FrameCount
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import lit, save_png
from shop_talk_test import TYPED, received, sent, tap, walks_again
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, picture, world_window

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

SHOT = "player_sheet.png"
STATS_SHOT, MOVES_SHOT, WALLET_SHOT = "player_sheet_2.png", "player_sheet_3.png", "wallet_card.png"
RADIO = 19  # the radio set's product among the props
ROAD_BELOW_START = 2  # rows from the start down to the village road
UP = 1  # the start's facing: anything but down, so a tap of Down at the start turns the player to BERTHOLD1
OPENED = 60  # frames of a screen's loading screen and opening countdown
TYPED_FRAMES = 120  # frames for a line of the dialogue box to type out
KEY_FRAMES = 18  # frames for a key's effect to show


def lit_count(shown, box):
    x0, y0, w, h = box
    return sum(lit(shown[y][x]) for y in range(y0, y0 + h) for x in range(x0, x0 + w))


def cell_pixels(shown, box):
    x0, y0, w, h = box
    return [shown[y][x] for y in range(y0, y0 + h) for x in range(x0, x0 + w)]


def glyph_shape(digits, x, y, w, h):
    """Where a glyph of the radio's digit sheet lies in its fourth colour slot, relative to its cell."""
    width, _, pixels = digits
    return {(i, j) for j in range(h) for i in range(w) if pixels[(y + j) * width + x + i] == 4}


def shows_glyph(shown, ink, at, shape, size):
    """Whether the cell at `at` shows the glyph: its pixels in the ink colour are exactly the glyph's."""
    drawn = {(i, j) for j in range(size[1]) for i in range(size[0]) if shown[at[1] + j][at[0] + i] == ink}
    return drawn == shape


def radio_reads(digits, shown, frequency, station):
    """Whether the display shows the frequency (three digits, the dot before the last) and the station number."""
    ink = shown[43][115]  # the dot
    glyphs = []
    for d, x in zip(frequency, (97, 105, 121)):
        cell = 9 if d == 0 else d - 1
        glyphs.append(shows_glyph(shown, ink, (x, 33), glyph_shape(digits, cell % 5 * 16, cell // 5 * 16, 8, 15),
                                  (8, 15)))
    for d, x in zip(station, (90, 98)):
        glyphs.append(shows_glyph(shown, ink, (x, 17), glyph_shape(digits, 8 * d, 32, 8, 8), (8, 8)))
    return all(glyphs)


def walk_to(walk, start, target):
    """Walks from start to target (columns and rows), across then down or up, each leg one hold of its arrow released
    as the player enters the leg's last cell. A release the machine's load delivered late walks him a cell on, so
    he comes back a cell at a time."""
    legs = ((("Right" if target[0] > start[0] else "Left"), (target[0], start[1])),
            (("Down" if target[1] > start[1] else "Up"), target))
    at = start
    for key, end in legs:
        if end != at:
            walk.onto(key, end)
            walk.back_onto(end)
            at = end


def walk_by_road(walk, start, target, level):
    """Walks from start down to the village road, along it, and up to target. The houses, the shopkeeper and the cat
    close the start in but for the cell below, BERTHOLD1's, whom the player walks through; the road runs below the
    houses' doors, so no step lands on one."""
    road = level.spawn[1] + ROAD_BELOW_START
    walk_to(walk, start, (start[0], road))
    walk_to(walk, (start[0], road), (target[0], road))
    walk_to(walk, (target[0], road), target)


def open_sheet(x, found, frames, log, walk, server_run, level):
    """Escape, Down, Down and X on the player's name: the profile is asked for and the sheet opens."""
    tap(x, found, "Escape")
    frames.wait(TYPED_FRAMES)
    for key in ("Down", "Down"):
        tap(x, found, key)
        frames.wait(KEY_FRAMES)
    assert x.press_until(found, "x", lambda: sent(log, 4, 6), seconds=10), f"no profile asked: {server_run.output()}"


def open_radio(x, found, frames, log, walk, server_run, level):
    """Walks below the level's radio, faces it and chooses RADIO: the stations are asked for and the radio opens.
    Returns the cell below the radio."""
    radio_set = next(p for p in level.props if p.product == RADIO)
    below = (radio_set.col, radio_set.row + 1)
    walk_by_road(walk, walk.rested_cell(), below, level)
    tap(x, found, "Up")
    assert x.press_until(found, "x", lambda: sent(log, 4, 17), seconds=15), walk.at()
    return below


def open_wallet(x, found, frames, log, walk, server_run, level):
    """At the start, facing away from BERTHOLD1 below, Down turns the player to him without a step (facing him, it
    would take the player onto his cell); X opens his menu and X on his name asks for his card."""
    tap(x, found, "Down")
    assert x.press_until(found, "x", lambda: any(bytes.fromhex("03 04 08 00 04") in p
                                                 for p in server_run.client_packets()), seconds=15), walk.at()


def sheet(x, found, frames, origin, log, walk, server_run, level):
    open_sheet(x, found, frames, log, walk, server_run, level)
    assert sent(log, 4, 6)[0] == [wire.i64(test_server.OWN_ID)[1:]], sent(log, 4, 6)
    assert wait_for(lambda: received(log, wire.keyword(4, 1)), 5), server_run.output()
    frames.wait(OPENED)
    shown, shot = picture(x.fbdir, origin)
    assert lit_count(shown, (8, 8, 56, 56)) > 200, "no portrait"
    assert lit_count(shown, (64, 16, 40, 16)) > 20, "no name"
    assert lit_count(shown, (16, 72, 24, 8)) > 5, "no SP line"
    save_png(SHOT, shot)
    frame_colour = shown[72][2]  # the background's frame, in its third colour: the page's
    tap(x, found, "Left")
    frames.wait(KEY_FRAMES)
    turned, shot = picture(x.fbdir, origin)
    assert turned[72][2] != frame_colour, "the page's colour did not change"
    assert turned[131][147] == turned[72][2], "the moves page's tab is not in the page's colour"
    assert lit_count(turned, (104, 72, 16, 8)) > 5, "no MP caption on the moves page"
    save_png(MOVES_SHOT, shot)
    # Left again turns to the second page, the stats.
    tap(x, found, "Left")
    frames.wait(KEY_FRAMES)
    stats, shot = picture(x.fbdir, origin)
    assert stats[72][2] not in (frame_colour, turned[72][2]), "the page's colour did not change"
    assert lit_count(stats, (16, 72, 48, 8)) > 5, "no first caption on the stats page"
    save_png(STATS_SHOT, shot)
    tap(x, found, "z")
    frames.wait(OPENED)
    tap(x, found, "z")
    frames.wait(30)
    assert walks_again(walk, x, found), f"the player stays at {walk.at()}"


def radio(x, found, frames, origin, log, walk, server_run, content, level):
    below = open_radio(x, found, frames, log, walk, server_run, level)
    packets = server_run.client_packets()
    assert any(bytes.fromhex("03 04 11 00") in p for p in packets), packets[-3:]
    assert wait_for(lambda: received(log, wire.keyword(4, 16)), 5), server_run.output()
    frames.wait(OPENED)
    digits = read_image(content, "dialog/radio/digits.bmp")
    shown, _ = picture(x.fbdir, origin)
    assert radio_reads(digits, shown, (8, 8, 0), (0, 1)), "the display does not read 88.0 and 01"
    tap(x, found, "Up")
    frames.wait(30)
    shown, _ = picture(x.fbdir, origin)
    assert radio_reads(digits, shown, (8, 9, 0), (0, 2)), "the display does not read 89.0 and 02"
    tap(x, found, "z")
    assert wait_for(lambda: any(bytes.fromhex("03 03 08 00 01 01") in p for p in server_run.client_packets()), 5)
    frames.wait(OPENED)
    tap(x, found, "z")  # the radio's menu, back once the radio closes, closes too
    frames.wait(30)
    walk_by_road(walk, below, level.spawn, level)  # the last step up: he faces away from BERTHOLD1


def wallet(x, found, frames, origin, log, walk, server_run, level):
    open_wallet(x, found, frames, log, walk, server_run, level)
    assert wait_for(lambda: received(log, wire.keyword(4, 15)), 5), server_run.output()
    asked = [values for values in sent(log, 4, 8) if values]
    assert asked and wire.field_int(asked[0][0]) > 0, asked
    frames.wait(OPENED)
    shown, shot = picture(x.fbdir, origin)
    stripe = cell_pixels(shown, (24, 48, 84, 8))
    assert lit_count(shown, (24, 48, 84, 8)) > 30, "no friend code on its stripe"
    assert len(set(stripe)) >= 2, "the stripe shows no code"
    assert lit_count(shown, (16, 16, 88, 24)) > 40, "no name or money line"
    save_png(WALLET_SHOT, shot)
    before = lit_count(shown, (16, 88, 128, 40))
    tap(x, found, "Left")
    frames.wait(30)
    turned, _ = picture(x.fbdir, origin)
    tickets = [lit_count(turned, (16 + 32 * c, 88 + 24 * r, 16, 16)) for r in range(2) for c in range(4)]
    assert all(f > 10 for f in tickets), f"ticket frames {tickets}"
    assert lit_count(turned, (16, 88, 128, 40)) != before


def world_server(binary, seconds, *extra):
    """The world scenario with the neighbours and props, the player at map 1's spawn facing up; the content folder and
    map 1's level."""
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    spawn = levels[1].spawn
    tcp, udp = free_ports()
    return Server("world", tcp, udp, seconds=seconds, extra=("--content", content, "--hash", HASH, "--neighbours",
                                                              "--props", "--start", f"1,{spawn[0]},{spawn[1]},{UP}", *extra)), content, levels[1]


def enter_world(x, client, frames, server_run, spawn):
    """The window and the world: the remembered log-in, X on the title screen, the player at the start."""
    found, origin, log, walk = world_window(x, client, server_run)
    assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
    assert x.press_until(found, "x", lambda: "continue asked" in server_run.output()), \
        server_run.output() + client.output()[-2000:]
    assert walk.settled_at(cell_xy(*spawn), 30), f"{walk.at()} {server_run.output()}"
    frames.wait(60)  # the fade-in
    return found, origin, log, walk


SETTINGS = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1, "generate_trace_file": 1}


def test_sheet_radio_and_wallet_card(binary):
    server_run, content, level = world_server(binary, 110)
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=SETTINGS) as (x, client):
        frames = FrameCount(client.folder)
        found, origin, log, walk = enter_world(x, client, frames, server_run, level.spawn)
        sheet(x, found, frames, origin, log, walk, server_run, level)
        walk_to(walk, walk.rested_cell(), level.spawn)
        radio(x, found, frames, origin, log, walk, server_run, content, level)
        wallet(x, found, frames, origin, log, walk, server_run, level)
        ends_cleanly(client, server_run)
        frames.close()


if __name__ == "__main__":
    run_cases([test_sheet_radio_and_wallet_card], sys.argv[1])
