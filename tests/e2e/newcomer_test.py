"""What a newcomer meets, against the real program: in a program folder whose content folder was renamed away, one
"ERROR" line names the folder it looked in and how to make it, and the program exits with 2 within a second without
opening a window. Without config/config.ini an "ERROR" line names the file, written to the redirected output while the
program runs. Started with "developer-keys" on the log-in screen, each function key with a scene does nothing but say
what its scene needs (F1 no longer blackens the window): a character typed on the keypad still shows, the whole log-in
typed reaches the server, and the world entered after CONTINUE asks for no picture without a name."""
import os
import re
import sys
import time

import pace
from client import Client, Server, free_ports, on_display, run_cases, sanitizer_report, wait_for
from liveness import ends_at_once, ends_cleanly
from login_road_test import CODE, SERIAL, Keypad, Picture, press
from xsession import XSession

TITLE = "^Glimmerkin Ver. 2411$"
SCENE_KEYS = ["F1", "F2", "F3", "F4", "F5", "F7", "F8", "F10"]
# The serial number's first character on the log-in screen: font 1 from (24, 8).
FIRST_CHARACTER = (24, 8, 32, 17)
EMPTY_MINIATURE = re.compile(r"Failed loading image! \(miniature/[^)\n]*/\)")


def test_without_its_content_folder_the_program_names_it_and_exits_with_2(binary):
    def rename_content_away(folder):
        os.rename(os.path.join(folder, "base"), os.path.join(folder, "base.away"))

    with XSession() as x:
        client = Client(binary, env=x.env(), prepare=rename_content_away, launch=False)
        try:
            # A second of the pace the machine's load leaves, as the program's own wait is not counted.
            budget = pace.Budget(1.0)
            client.launch()
            while client.process.poll() is None and not budget.over():  # the budget reads the program's wait
                time.sleep(0.01)
            ended = client.process.poll() is not None
            code = client.process.wait(timeout=10)
            out = client.output()
            assert code == 2, f"exit code {code}: {out[-2000:]}"
            assert ended, f"it took {time.monotonic() - budget.started:.2f} s to end"
            content = os.path.join(client.folder, "base") + "/"
            lines = [line for line in out.splitlines() if line.startswith("ERROR\tNo content in ")]
            assert len(lines) == 1 and lines[0].startswith(f"ERROR\tNo content in {content} "), out
            assert "scripts/run" in lines[0], lines[0]
            assert x.find_window(TITLE, seconds=0.5) is None, "a window was left open"
            assert not sanitizer_report(out), out[-3000:]
        finally:
            client.cleanup()


def test_without_its_settings_file_the_line_names_it_while_the_program_runs(binary):
    def delete_settings(folder):
        os.remove(os.path.join(folder, "config", "config.ini"))

    tcp, udp = free_ports()
    server = Server("default", tcp, udp, seconds=60)
    client = Client(binary, tcp, udp, prepare=delete_settings)
    try:
        line = f"ERROR\t(load_config_file) {client.path('config/config.ini')} is missing"
        # The output goes to a file: the line is there while the program still runs.
        assert wait_for(lambda: line in client.output(), 10), client.output()[-2000:]
        assert client.process.poll() is None, client.output()[-2000:]
        # Then the frame loop runs with the fallback settings: it answers the server.
        assert wait_for(lambda: len(server.client_packets()) > 1, 20), server.output() + client.output()[-2000:]
        ends_at_once(client, 2.0)
    finally:
        client.cleanup()
        server.stop()


def test_developer_keys_on_the_log_in_screen_leave_it_usable(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server = Server("world", tcp, udp, seconds=90, extra=("--content", content))
    with on_display(binary, server, screens=True, settings={"pixel_size": 3}, args=("developer-keys",)) as (x, client):
        window = x.find_window(TITLE, seconds=40)
        assert window, "no window: " + client.output()[-2000:]
        picture = Picture(x, x.fbdir, window)
        assert wait_for(lambda: len(server.client_packets()) > 2, 20), server.output()
        assert wait_for(lambda: picture.take().lit_in(56, 40, 104, 104) > 200, 10), "no keypad"

        press(x, window, SCENE_KEYS)
        said = lambda: all(f"Developer key {key} " in client.output() for key in SCENE_KEYS)
        assert wait_for(said, 10), client.output()[-2000:]
        assert "Developer key F1 (the boot show) does nothing here: it needs an accepted log-in" \
            in client.output(), client.output()[-2000:]

        # The keypad still shows and a typed character takes the serial number's first place.
        pace.pause(0.3)
        before = picture.take().rows
        assert picture.lit_in(56, 40, 104, 104) > 200, "the keypad is gone"
        pad = Keypad()
        press(x, window, pad.type(SERIAL[:1]))
        x0, y0, x1, y1 = FIRST_CHARACTER
        cell = lambda rows: [rows[y][x0:x1] for y in range(y0, y1)]
        assert wait_for(lambda: cell(picture.take().rows) != cell(before), 5), "the typed character never showed"

        press(x, window, pad.type(SERIAL[1:] + CODE) + pad.ok())
        typed = f"log-in serial {SERIAL!r} code {CODE!r}"
        assert wait_for(lambda: typed in server.output(), 20), server.output() + client.output()[-2000:]

        # The title screen, CONTINUE, the world.
        assert x.press_until(window, "x", lambda: "continue asked" in server.output()), \
            server.output() + client.output()[-2000:]
        # The passage report: the level, its doors and the player's figure are in.
        assert wait_for(lambda: "world passage" in server.output(), 30), server.output()
        assert not EMPTY_MINIATURE.search(client.output()), EMPTY_MINIATURE.search(client.output())[0]
        ends_cleanly(client, server)


if __name__ == "__main__":
    run_cases([test_without_its_content_folder_the_program_names_it_and_exits_with_2,
               test_without_its_settings_file_the_line_names_it_while_the_program_runs,
               test_developer_keys_on_the_log_in_screen_leave_it_usable], sys.argv[1])
