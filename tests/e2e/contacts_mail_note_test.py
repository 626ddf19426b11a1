"""Under a virtual X display, one start of the real program at pixel size 3 against the test server's world scenario
with the props of map 1 (--props), started on the cell below the radio facing it; X, X on the title screen asks for
the world, the remembered hash logging in at once.

- Mail and note: X on the radio, Down to MAIL, X shows "No mail."; Z returns to the radio's menu and Z closes it.
  One cell right, a tap of Up faces the message board; X, X on YES opens the note: "HI", END and SIGN send the note
  (3,5), and the banner shows at the top until Z closes it.
- Contacts: Escape opens the game menu, X on CONTACT asks for the contacts (4,3); the rows show the server's seven.
  MUTE on the named contact sends its code (6,4); BACKSPACE, "100000000001" typed with the arrows and X, then END
  sends (6,1), and the new contact NEWPAL shows in the top row.
- Hostile: --hostile-on-cue turns the server to hostile packets while the contact screen stands open; the program
  keeps answering to the end, its resident memory bounded. SIGTERM then ends it with 0, clean under the sanitizers."""
import os
import sys

import pace
from client import LONG_RUN, Server, free_ports, on_display, run_cases, wait_for
from hostile_server_test import keeps_answering, memory_bounded
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import lit, save_png
from shop_talk_test import received, sent, tap
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, picture, world_window

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

SHOT = "contacts.png"
MAIL_SHOT = "mail_screen.png"
RADIO, BOARD = 19, 29
UP = 1
HOSTILE_SECONDS = 10
# Boxes as the picture shows them: the radio's RADIO/MAIL/BACK, the dialogue box, the board's YES/NO, the note's
# keys, its SIGN/BACK, the banner at the top, the game menu and a named contact's menu.
RADIO_MENU, SPEECH, BOARD_QUESTION = (96, 56, 64, 40), (0, 104, 160, 40), (112, 64, 48, 32)
KEYS, SIGN_BOX, BANNER = (8, 64, 144, 64), (104, 24, 56, 32), (0, 0, 160, 32)
GAME_MENU, CONTACT_MENU = (80, 0, 80, 96), (88, 8, 72, 88)
# The server's contacts as their rows read: a code alone, a muted code of 13 digits, then named ones.
ROWS = ("000000000042", "1234567890123", "BOB", "DEE", "EVE")
BOB_CODE, NEW_CODE = 123456789012, 100000000001


def marked(shown, x, y, w, h, ground):
    """How many pixels of the rectangle differ from the ground colour."""
    return sum(shown[py][px] != ground for py in range(y, y + h) for px in range(x, x + w))


def row_length(shown, row, ground):
    """The number of 8-pixel glyph cells a contact row shows, from x 16 up to the speaker at x 144."""
    y = 16 * (row + 1)
    cells = [marked(shown, 16 + 8 * k, y, 8, 8, ground) > 0 for k in range(16)]
    return max((k + 1 for k, on in enumerate(cells) if on), default=0)


def keys(x, window_id, names, pause=0.2):
    for name in names:
        tap(x, window_id, name)
        pace.pause(pause)


def held_keys(x, window_id, names):
    """Each key held down for a few frames, so that no frame sees it go down and up at once."""
    for name in names:
        x.xdotool("keydown", "--window", window_id, name)
        pace.pause(0.1)
        x.xdotool("keyup", "--window", window_id, name)
        pace.pause(0.2)


def shows(x, origin, check, seconds=8.0):
    """Takes pictures until one passes the check: that picture, or None when none did in time."""
    budget = pace.Budget(seconds)
    while True:
        shown = picture(x.fbdir, origin)[0]
        if check(shown):
            return shown
        if budget.over():
            return None
        pace.pause(0.1)


def ink(shown, box):
    """The pixels of a box that differ from its most common colour."""
    x0, y0, w, h = box
    counts = {}
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            counts[shown[y][x]] = counts.get(shown[y][x], 0) + 1
    return w * h - max(counts.values())


def boxed(shown, box):
    """Whether a box stands there: most of it black, as a box's ground is, with its words or frame lit."""
    x0, y0, w, h = box
    lit_count = sum(lit(shown[y][x]) for y in range(y0, y0 + h) for x in range(x0, x0 + w))
    return 40 < lit_count < w * h // 2


def mail_page(shown):
    """ "No mail." on its line, over the page rather than in the dialogue box's black."""
    return ink(shown, (8, 112, 64, 8)) > 40 and not boxed(shown, SPEECH)


def mail_and_note(x, found, origin, log, walk, below_board):
    # The menu takes keys once its words have typed out, when its list shows.
    tap(x, found, "x")
    assert shows(x, origin, lambda s: boxed(s, RADIO_MENU)), "no radio menu"
    keys(x, found, ("Down", "x"))
    assert shows(x, origin, mail_page), "no \"No mail.\""
    pace.pause(0.5)  # the line typed out
    save_png(MAIL_SHOT, picture(x.fbdir, origin)[1])
    tap(x, found, "z")
    assert shows(x, origin, lambda s: boxed(s, RADIO_MENU) and not mail_page(s)), "Z did not return to the menu"
    pace.pause(0.5)
    tap(x, found, "z")
    assert shows(x, origin, lambda s: not boxed(s, RADIO_MENU) and not boxed(s, SPEECH)), "the radio's menu stayed"

    walk.hold("Right", cell_xy(*below_board))
    tap(x, found, "Up")
    tap(x, found, "x")
    assert shows(x, origin, lambda s: boxed(s, BOARD_QUESTION)), "no YES/NO under \"Leave a message?\""
    tap(x, found, "x")
    assert shows(x, origin, lambda s: boxed(s, KEYS)), "no note keyboard"
    pace.pause(0.5)
    # The keys' first row reads A to I: H is seven keys right of A, I the next; BACKSPACE goes to END.
    keys(x, found, ["Right"] * 7 + ["x", "Right", "x", "BackSpace", "x"])
    assert shows(x, origin, lambda s: boxed(s, SIGN_BOX)), "no SIGN/BACK"
    tap(x, found, "x")  # SIGN
    note = wire.keyword(3, 5) + wire.text("HI")
    assert wait_for(lambda: any(not udp and d == "C>S" and note in data for udp, d, data in log.read()), 5), \
        "no note (3,5) sent"
    assert shows(x, origin, lambda s: boxed(s, BANNER) and not boxed(s, KEYS)), "no banner over the world"
    # The banner takes its key once its words have typed out.
    assert x.press_until(found, "z", lambda: not boxed(picture(x.fbdir, origin)[0], BANNER), 10), "the banner stayed"


def rows_shown(shown, lengths):
    ground = shown[88][130]
    return [row_length(shown, r, ground) for r in range(len(lengths))] == list(lengths)


def contacts(x, found, origin, log):
    tap(x, found, "Escape")
    assert shows(x, origin, lambda s: boxed(s, GAME_MENU)), "no game menu"
    pace.pause(1.0)  # the menu takes keys once it stands
    tap(x, found, "x")
    assert wait_for(lambda: sent(log, 4, 3), 5), "CONTACT asked for no contacts"
    assert wait_for(lambda: received(log, wire.keyword(4, 10)), 5)

    def speakers(s):
        return all(marked(s, 144, 16 * (r + 1), 8, 8, s[88][130]) for r in range(5))

    # The rows and their symbols may show a frame apart: the picture with both, or the last one taken.
    shown = shows(x, origin, lambda s: rows_shown(s, [len(t) for t in ROWS]) and speakers(s)) \
        or picture(x.fbdir, origin)[0]
    assert rows_shown(shown, [len(t) for t in ROWS]), "the rows are not the server's contacts"
    assert speakers(shown), "a speaker symbol is missing"
    save_png(SHOT, picture(x.fbdir, origin)[1])

    # BOB is the third: Down, Down, X opens his menu (CHAT, GROUP, MUTE, ERASE); Down passes over GROUP to MUTE.
    keys(x, found, ("Down", "Down", "x", "Down", "x"))
    assert wait_for(lambda: sent(log, 6, 4), 5), "no MUTE"
    assert sent(log, 6, 4)[0] == [wire.i64(BOB_CODE)[1:]], sent(log, 6, 4)

    # The keyboard's grid: 1 is the first key of row 3, 0 the last of row 2.
    tap(x, found, "BackSpace")
    pace.pause(0.5)
    held_keys(x, found, ["Down"] * 3 + ["x", "Up"] + ["Right"] * 8 + ["x"] * 10 + ["Down"] + ["Left"] * 8 + ["x", "x"])
    assert wait_for(lambda: sent(log, 6, 1), 5), "no friend code sent"
    assert sent(log, 6, 1)[0] == [wire.i64(NEW_CODE)[1:]], sent(log, 6, 1)
    assert wait_for(lambda: received(log, wire.text("NEWPAL")), 5), "no list with the new contact"
    assert shows(x, origin, lambda s: rows_shown(s, [len("NEWPAL")])), "NEWPAL is not in the top row"


def test_contacts_mail_and_note(binary):
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    radio, board = (next(p for p in levels[1].props if p.product == product) for product in (RADIO, BOARD))
    start = (radio.col, radio.row + 1)
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=LONG_RUN,
                        extra=("--content", content, "--hash", HASH, "--props", "--start",
                               f"1,{start[0]},{start[1]},{UP}", "--hostile-on-cue"))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    # The sanitizer's quarantine of freed blocks would otherwise count as growth.
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings,
                    asan_options="quarantine_size_mb=16") as (x, client):
        found, origin, log, walk = world_window(x, client, server_run)
        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
        assert x.press_until(found, "x", lambda: "continue asked" in server_run.output()), \
            server_run.output() + client.output()[-2000:]
        assert walk.settled_at(cell_xy(*start), 30), f"{walk.at()} {server_run.output()}"
        pace.pause(1.0)  # the fade-in

        mail_and_note(x, found, origin, log, walk, (board.col, board.row + 1))
        contacts(x, found, origin, log)
        # The hostile packets begin; the program keeps answering while the contact screen stands open.
        server_run.turn_hostile()
        memory_bounded(client, HOSTILE_SECONDS)
        keeps_answering(server_run)
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_contacts_mail_and_note], sys.argv[1])
