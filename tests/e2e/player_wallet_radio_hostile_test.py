"""The player sheet, the radio and the wallet card each open, and the test server, cued, then turns hostile
(--hostile-on-cue): profiles, moves, cards, station lists and selected stations of any bytes arrive while the screen
shows, and the client keeps answering to the end of the run, clean under the sanitizers."""
import sys
import time

from client import LONG_RUN, on_display, run_cases, sanitizer_report
from frames import FrameCount
from hostile_server_test import keeps_answering
from player_wallet_radio_test import REMEMBERED, SETTINGS, enter_world, open_radio, open_sheet, open_wallet, \
    world_server

HOSTILE = 8  # seconds of hostile packets watched


def hostile_while_open(binary, opener):
    server_run, _, level = world_server(binary, LONG_RUN, "--hostile-on-cue")
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=SETTINGS) as (x, client):
        frames = FrameCount(client.folder)
        found, _, log, walk = enter_world(x, client, frames, server_run, level.spawn)
        opener(x, found, frames, log, walk, server_run, level)
        server_run.turn_hostile()
        time.sleep(HOSTILE)
        assert client.process.poll() is None, client.output()[-4000:]
        keeps_answering(server_run)
        assert not sanitizer_report(client.output()), client.output()[-4000:]
        code = client.terminate()
        frames.close()
        assert code == 0, f"exit code {code}: {client.output()[-2000:]}"


def test_sheet_under_a_hostile_server(binary):
    hostile_while_open(binary, open_sheet)


def test_wallet_card_under_a_hostile_server(binary):
    hostile_while_open(binary, open_wallet)


def test_radio_under_a_hostile_server(binary):
    hostile_while_open(binary, open_radio)


if __name__ == "__main__":
    run_cases([test_sheet_under_a_hostile_server, test_wallet_card_under_a_hostile_server,
               test_radio_under_a_hostile_server], sys.argv[1])
