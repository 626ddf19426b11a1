"""Under a virtual X display, against the test server's world scenario with the trivia album (--album): Escape and X
on TRIVIA open the album, and the server, cued once it is open, turns hostile (--hostile-on-cue), led by the
screens' messages, the album's world tokens among them: the program keeps answering to the end with its memory
bounded, and SIGTERM then ends it at once with 0, clean under the sanitizers.

The client starts with a remembered hash, as world_walk_test.py does, so it logs in with its first answer; X, X on the
title screen then asks for the world."""
import os
import sys

from album_map_test import LOADED, collected_rows, menu_height, now, through_a_hostile_end
from client import LONG_RUN, Server, free_ports, on_display, run_cases, wait_for
from remembered_login_test import HASH
from shop_talk_test import sent, tap
from world_walk_test import PIXEL_SIZE, REMEMBERED, cell_xy, entered_world

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)



def test_the_album_open_under_a_hostile_end(binary):
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=LONG_RUN,
                        extra=("--content", content, "--hash", HASH, "--album", "--hostile-on-cue"))
    settings = {"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1}
    # The sanitizer's quarantine of freed blocks would otherwise count as growth.
    with on_display(binary, server_run, screens=True, credentials=REMEMBERED, settings=settings,
                    asan_options="quarantine_size_mb=16") as (x, client):
        found, origin, log, _ = entered_world(x, client, server_run, cell_xy(*levels[1].spawn))
        tap(x, found, "Escape")
        assert wait_for(lambda: menu_height(now(x, origin)) == 112, 10), "no game menu with TRIVIA"
        tap(x, found, "x")
        assert wait_for(lambda: len(sent(log, 4, 7)) >= 2, 10), client.output()[-2000:]
        assert wait_for(lambda: collected_rows(now(x, origin)), LOADED + 3), "the album did not open"
        through_a_hostile_end(client, server_run)


if __name__ == "__main__":
    run_cases([test_the_album_open_under_a_hostile_end], sys.argv[1])
