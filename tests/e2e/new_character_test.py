"""Under a virtual X display, against the test server's world scenario for a player without a character
(--new-player): the title screen offers NEW PLAYER; on the new character screen Right, Down and Backspace choose
persona 5 with skin 2 and X, X accept it; the professor's introduction plays, each page closed with X once the box's
blinking indicator shows it waits for a key, until the name screen's keyboard pane shows at (0, 57); seven Z empty
whatever the last X typed; "ANNA" is typed with the arrows and X, and Backspace, X, X take END and YES. The client then sends one action token 1 with
the look and the name and, after the farewell, token 4; the server's world entry shows the player's figure in skin
colour 2. SIGTERM then ends the program at once with 0, clean under the sanitizers.

The client starts with remembering on and a remembered hash, as in world_walk_test.py, and the trace file on, whose
rewrites count the program's frames (frames.py): each key waits the frames that take it."""
import os
import sys

import pace
from frames import FrameCount
from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_cleanly
from login_road_test import INK, PIXEL_SIZE, Picture, press
from remembered_login_test import HASH
from options_screen_test import ARROW, image_slot
from screenshot import sampled, save_png, white

import wire  # noqa: E402  (the test server's module, on the path client.py sets)

SHOT = "keyboard_name.png"
NEW_CHARACTER_SHOT = "new_character.png"
REMEMBERED = "0ld"
# The new character's message: the token as an int, then persona 5, skin 2, the name's length and the name.
CHARACTER = bytes.fromhex("03 0e 03 00 04 01 00 00 00 08 05 02 04 41 4e 4e 41 00")
FAREWELL_TOKEN = 4
# The central square of the new character screen and the keyboard pane's top edge, in picture pixels.
SQUARE_AT, PANE_TOP = (50, 90), 57
SKIN = {1: 63306, 2: 63292, 3: 47000}
# The figure on the new character screen, drawn once the screen's reveal is over, in the first skin.
FIGURE = (84, 64, 16, 16)
# The box's indicator, an 8 by 8 cell in the ink of its text, blinks at its place while the box waits for X.
INDICATOR, INDICATOR_AT = "dialog/dialog_indicator.bmp", (144, 136)
BLINK_LOOK = 4  # frames between looks at it: it shows for 10 frames of every 21
# Upper-case keys, nine to a row from (16, 64), 16 pixels apart.
KEYS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def full_range(colour_id):
    """A colour id as the full-range chart shows it: 40 levels each of red (6 a step), green and blue."""
    red, rest = divmod(colour_id, 1600)
    green, blue = divmod(rest, 40)
    return 6 * red, int(green * 255 / 39), int(blue * 255 / 39)


def new_character_screen(picture):
    return picture.take().rows[SQUARE_AT[1]][SQUARE_AT[0]] == full_range(34638)


def area(picture, x, y, width, height):
    """Only the picture pixels a look needs, for looks every few frames."""
    return sampled(picture.fbdir, picture.x + x * PIXEL_SIZE, picture.y + y * PIXEL_SIZE, width, height, PIXEL_SIZE)


def figure_shows(picture):
    skin = full_range(SKIN[1])
    return any(skin in row for row in area(picture, *FIGURE))


def waits_for_a_key(picture, indicator):
    """The indicator's ink, and the box's dark ground around it, above the frame's line across the cell's last row
    (without the box, the introduction's backdrop is the ink's white)."""
    rows = area(picture, *INDICATOR_AT, 8, 7)
    return all((rows[y][x] == INK) == ((x, y) in indicator) for y in range(7) for x in range(8))


def keyboard_pane(picture):
    """The pane's frame across the picture at y 57: one light colour all along, unlike the row above it."""
    above, rows = area(picture, 0, PANE_TOP - 1, 160, 2)
    edge = set(rows[8:152])
    return len(edge) == 1 and max(next(iter(edge))) > 200 and above[80] not in edge


def moves(src, dst):
    """Arrow keys from one key of the grid to another, rows first."""
    (sc, sr), (dc, dr) = divmod(src, 9)[::-1], divmod(dst, 9)[::-1]
    return ["Down" if dr > sr else "Up"] * abs(dr - sr) + ["Right" if dc > sc else "Left"] * abs(dc - sc)


def type_name(x, window, name, frames):
    """From END, where Backspace has put the selector: up onto key 35, then to each letter and X; then END, and X on
    the YES its X opened."""
    press(x, window, ["Up"], frames)
    at = len(KEYS) - 1
    for letter in name:
        key = KEYS.index(letter)
        press(x, window, moves(at, key) + ["x"], frames)
        at = key
    press(x, window, ["BackSpace", "x", "x"], frames)


def action_tokens(server_run):
    """The client's action tokens over TCP in order, as (token, [value fields])."""
    out = []
    for packet in server_run.client_packets():
        for group, number, values in wire.client_messages(wire.split(packet)[1:]):
            if (group, number) == wire.ACTION_TOKEN and values:
                out.append((wire.action_token(values[0]), values))
    return out


def skin_pixels(picture):
    """How many picture pixels show each skin colour."""
    rows = picture.take().rows
    return {skin: sum(p == full_range(c) for row in rows for p in row) for skin, c in SKIN.items()}


def test_a_new_character_is_chosen_named_and_enters_the_world(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=115,
                        extra=("--content", content, "--new-player", "--hash", HASH))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1, "generate_trace_file": 1}
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings) as (x, client):
        found = x.find_window("^Glimmerkin Ver. 2411$")
        assert found, f"the window never appeared: {client.output()[-2000:]}"
        picture = Picture(x, x.fbdir, found)
        frames = FrameCount(client.folder)
        indicator = image_slot(client.folder, INDICATOR, 3)
        assert indicator, "the indicator image holds no ink"
        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()

        # X skips the show and opens the title menu, whose first entry is NEW PLAYER, its arrow on the first row; X
        # on it opens the new character screen.
        arrow = image_slot(client.folder, ARROW, 3)
        assert x.press_until(found, "x", lambda: all(white(picture.take().rows[8 + y][8 + x]) for x, y in arrow)), \
            client.output()[-2000:]
        press(x, found, ["x"], frames)
        assert wait_for(lambda: new_character_screen(picture), 10), client.output()[-2000:]
        assert wait_for(lambda: figure_shows(picture), 10), client.output()[-2000:]  # the reveal is over
        save_png(NEW_CHARACTER_SHOT, picture.shot())
        # The last X answers the YES that the one before opened.
        press(x, found, ["Right", "Down", "BackSpace", "x", "x"], frames)

        # The introduction, each page closed once the box waits for a key, up to the name screen's keyboard. A press
        # that came as a page closed finds the next page typing, which takes no key.
        budget = pace.Budget(60)
        while not keyboard_pane(picture):
            assert not budget.over(), f"no keyboard: {client.output()[-2000:]}"
            if waits_for_a_key(picture, indicator):
                press(x, found, ["x"], frames)
            else:
                frames.wait(BLINK_LOOK)
        save_png(SHOT, picture.shot())
        press(x, found, ["z"] * 7 + ["BackSpace"], frames)
        type_name(x, found, "ANNA", frames)

        # The look and the name go out once; the farewell's token 4 brings the world entry.
        assert wait_for(lambda: "world level" in server_run.output(), 40), \
            f"{action_tokens(server_run)} {server_run.output()} {client.output()[-2000:]}"
        packets = server_run.client_packets()
        assert sum(p.count(CHARACTER) for p in packets) == 1, action_tokens(server_run)
        tokens = [t for t, _ in action_tokens(server_run)]
        assert tokens.count(1) == 1 and FAREWELL_TOKEN in tokens[tokens.index(1):], tokens
        assert "new player persona 5 skin 2 name 'ANNA'" in server_run.output(), server_run.output()

        def skin_2_shows():
            shown = skin_pixels(picture)
            return shown[2] > 8 and shown[1] == 0 and shown[3] == 0
        assert wait_for(skin_2_shows, 15), skin_pixels(picture)
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_a_new_character_is_chosen_named_and_enters_the_world], sys.argv[1])
