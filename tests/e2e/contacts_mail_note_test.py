"""Under a virtual X display, one start of the real program at pixel size 3 against the test server's world scenario
with the props of map 1 (--props), started on the cell below the radio facing it; X, X on the title screen asks for
the world, the remembered hash logging in at once.

- Mail and note: X on the radio, Down to MAIL, X shows "No mail."; Z returns to the radio's menu and Z closes it.
  One cell right, a tap of Up faces the message board; X, X on YES opens the note: "HI", END and SIGN send the note
  (3,5), and the banner shows at the top.
- Contacts: Escape opens the game menu, X on CONTACT asks for the contacts (4,3); the rows show the server's seven.
  MUTE on the named contact sends its code (6,4); BACKSPACE, "100000000001" typed with the arrows and X, then END
  sends (6,1), and the new contact NEWPAL shows in the top row.
- Hostile: --hostile-after turns the server to hostile packets while the contact screen stands open; the program
  keeps answering to the end, its resident memory bounded. SIGTERM then ends it with 0, clean under the sanitizers."""
import os
import sys
import time

from client import Server, free_ports, on_display, run_cases, wait_for
from hostile_server_test import keeps_answering
from liveness import ends_cleanly
from remembered_login_test import HASH
from screenshot import save_png
from shop_talk_test import received, sent, tap
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, picture, world_window

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

SHOT = "contacts.png"
RADIO, BOARD = 19, 29
UP = 1
HOSTILE_AFTER = 50  # seconds from the first world entry: the steps before take about 30
HOSTILE_SECONDS = 10
SHOWN = 2.0  # seconds for a deferred screen to open: the fade-out, the loading screen and its own build-up
# The server's contacts as their rows read: a code alone, a muted code of 13 digits, then named ones.
ROWS = ("000000000042", "1234567890123", "BOB", "DEE", "EVE")
BOB_CODE, NEW_CODE = 123456789012, 100000000001


def props(content):
    """The manifest's prop lines of map 1 by product: (column, row)."""
    found = {}
    with open(test_server.manifest_path(content), encoding="latin-1") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if cols[0] == "prop" and len(cols) >= 6 and cols[1] == "1":
                found[int(cols[4])] = (int(cols[2]), int(cols[3]))
    return found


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
        time.sleep(pause)


def mail_and_note(x, found, origin, log, walk, start):
    tap(x, found, "x")
    time.sleep(1.0)
    keys(x, found, ("Down", "x"))
    time.sleep(SHOWN)
    shown, _ = picture(x.fbdir, origin)
    ground = shown[100][100]
    assert marked(shown, 8, 112, 64, 8, ground) > 40, "no \"No mail.\""
    tap(x, found, "z")
    time.sleep(SHOWN)
    shown, _ = picture(x.fbdir, origin)
    assert marked(shown, 8, 112, 64, 8, shown[100][100]) < 40, "the mail page stayed"
    tap(x, found, "z")
    time.sleep(1.0)

    col, row = start
    walk.hold("Right", cell_xy(col + 1, row))
    tap(x, found, "Up")
    before, _ = picture(x.fbdir, origin)
    keys(x, found, ("x", "x"), pause=1.0)
    time.sleep(SHOWN)
    # The keys' first row reads A to I: H is seven keys right of A, I the next.
    keys(x, found, ["Right"] * 7 + ["x", "Right", "x", "BackSpace", "x"])
    time.sleep(0.5)
    tap(x, found, "x")  # SIGN
    note = wire.keyword(3, 5) + wire.text("HI")
    assert wait_for(lambda: any(not udp and d == "C>S" and note in data for udp, d, data in log.read()), 5), \
        "no note (3,5) sent"
    time.sleep(SHOWN)
    after, _ = picture(x.fbdir, origin)
    assert sum(after[py][px] != before[py][px] for py in range(0, 24) for px in range(160)) > 100, "no banner"


def contacts(x, found, origin, log):
    tap(x, found, "Escape")
    time.sleep(1.0)
    tap(x, found, "x")
    assert wait_for(lambda: sent(log, 4, 3), 5), "CONTACT asked for no contacts"
    assert wait_for(lambda: received(log, wire.keyword(4, 10)), 5)
    time.sleep(SHOWN)
    shown, shot = picture(x.fbdir, origin)
    ground = shown[88][130]
    assert [row_length(shown, r, ground) for r in range(5)] == [len(t) for t in ROWS], \
        [row_length(shown, r, ground) for r in range(5)]
    assert all(marked(shown, 144, 16 * (r + 1), 8, 8, ground) for r in range(5)), "a speaker symbol is missing"
    save_png(SHOT, shot)

    # BOB is the third: Down, Down, X opens his menu (CHAT, GROUP, MUTE, ERASE); Down passes over GROUP to MUTE.
    keys(x, found, ("Down", "Down", "x", "Down", "x"))
    assert wait_for(lambda: sent(log, 6, 4), 5), "no MUTE"
    assert sent(log, 6, 4)[0] == [wire.i64(BOB_CODE)[1:]], sent(log, 6, 4)

    # The keyboard's grid: 1 is the first key of row 3, 0 the last of row 2.
    tap(x, found, "BackSpace")
    time.sleep(0.5)
    keys(x, found, ["Down"] * 3 + ["x", "Up"] + ["Right"] * 8 + ["x"] * 10 + ["Down"] + ["Left"] * 8 + ["x", "x"])
    assert wait_for(lambda: sent(log, 6, 1), 5), "no friend code sent"
    assert sent(log, 6, 1)[0] == [wire.i64(NEW_CODE)[1:]], sent(log, 6, 1)
    assert wait_for(lambda: received(log, wire.text("NEWPAL")), 5), "no list with the new contact"
    time.sleep(0.5)
    shown, _ = picture(x.fbdir, origin)
    assert row_length(shown, 0, shown[88][130]) == len("NEWPAL"), row_length(shown, 0, shown[88][130])


def test_contacts_mail_and_note(binary):
    content = os.path.dirname(os.path.abspath(binary))
    radio = props(content)[RADIO]
    start = (radio[0], radio[1] + 1)
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=HOSTILE_AFTER + HOSTILE_SECONDS + 30,
                        extra=("--content", content, "--hash", HASH, "--props", "--start",
                               f"1,{start[0]},{start[1]},{UP}", "--hostile-after", str(HOSTILE_AFTER)))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    # The sanitizer's quarantine of freed blocks would otherwise count as growth.
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings,
                    asan_options="quarantine_size_mb=16") as (x, client):
        found, origin, log, walk = world_window(x, client, server_run)
        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
        assert x.press_until(found, "x", lambda: "continue asked" in server_run.output()), \
            server_run.output() + client.output()[-2000:]
        entered = time.monotonic()
        assert walk.settled_at(cell_xy(*start), 30), f"{walk.at()} {server_run.output()}"
        time.sleep(1.0)  # the fade-in

        mail_and_note(x, found, origin, log, walk, start)
        contacts(x, found, origin, log)
        assert time.monotonic() < entered + HOSTILE_AFTER, "the steps ran into the hostile packets"
        # The hostile packets begin; the program keeps answering while the contact screen stands open.
        time.sleep(entered + HOSTILE_AFTER + 2 - time.monotonic())
        keeps_answering(client, server_run, entered + HOSTILE_AFTER + HOSTILE_SECONDS)
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_contacts_mail_and_note], sys.argv[1])
