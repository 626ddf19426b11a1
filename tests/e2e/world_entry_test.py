"""Under a virtual X display: a server that confirms the log-in, moves the player to a level once the title
screen's CONTINUE is chosen (X, X) and, two seconds later, sends the clock and the player's own entity. Only from then on does a frame follow the player with the camera and draw the world (trace
points 5.10 and 7.3 in the fault log, which every frame rewrites); SIGTERM still ends the program at once with 0."""
import re
import sys
import time

from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import PRESENTED, ends_cleanly

CAMERA = re.compile(r"\t00050a\n", re.IGNORECASE)
WORLD_DRAWN = re.compile(r"\t000703\n", re.IGNORECASE)


def world_frame(log):
    return bool(CAMERA.search(log)) or bool(WORLD_DRAWN.search(log))


def test_the_world_is_followed_and_drawn_once_the_players_entity_exists(binary):
    tcp, udp = free_ports()
    server = Server("world_entry", tcp, udp, seconds=60)
    with on_display(binary, server, settings={"generate_trace_file": 1}) as (x, client):
        assert wait_for(lambda: "logged in" in server.output(), 30), server.output() + client.output()[-2000:]
        # The title screen follows the log-in: X opens its menu and X on CONTINUE asks for the world.
        window = x.find_window("^Glimmerkin Ver. 2411$")
        assert window, client.output()[-2000:]
        assert x.press_until(window, "x", lambda: "continue asked" in server.output()), \
            server.output() + client.output()[-2000:]
        # Before the entity message: frames are drawn, none of them the world's. The server announces the
        # message before sending it, so a log read before the announcement shows a frame from before it.
        checked = 0
        while checked < 200:
            log = client.fault_log()
            if "entity sending" in server.output():
                break
            if PRESENTED in log:
                assert not world_frame(log), f"a world frame before the entity message:\n{log[-800:]}"
                checked += 1
            time.sleep(0.005)
        assert checked >= 10, f"only {checked} frames seen before the entity message"
        assert wait_for(lambda: "entity sending" in server.output(), 20), server.output()
        assert wait_for(lambda: CAMERA.search(client.fault_log()) and WORLD_DRAWN.search(client.fault_log()), 10), \
            client.fault_log()[-1500:]
        ends_cleanly(client, server)


if __name__ == "__main__":
    run_cases([test_the_world_is_followed_and_drawn_once_the_players_entity_exists], sys.argv[1])
