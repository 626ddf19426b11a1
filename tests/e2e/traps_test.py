"""Under a virtual X display, against the test server's traps scenario on map 1's trap yard: started beside the ice
patch, the right arrow held through xdotool until the player sets foot on the ice and then released, the UDP
positions slide on to the last cell before the wall and rest there on the 16-pixel grid. Started beside the secret
door, one step onto it: the door holds the player where he stepped on, so the positions stop changing; the server
then orders map 3 and the client reports the passage there. SIGTERM then ends the program at once with 0, clean
under the sanitizers. The yard as the ice's start shows it is kept as a picture for docs/.

The client starts without a remembered hash and the server logs it in unasked; X, X on the title screen then asks
for the world."""
import os
import sys
import time

import pace
from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_cleanly
from screenshot import flat, save_png, window
from world_walk_test import CELL, cell_xy, door_to, step_off, world_window

import server as test_server  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

PIXEL_SIZE = 2
RESTING = 10  # positions sent at rest before the server's order, two thirds of a second at 60 frames
SHOT = "trap_yard.png"


def in_the_yard(binary, start, check, shot=None):
    """The client in the world of the traps scenario with --start, logged in and standing at its start cell, its
    picture saved as the shot if one is named; then check(walk, log, levels, server_run) and a clean SIGTERM."""
    content = os.path.dirname(os.path.abspath(binary))
    levels = test_server.read_manifest(test_server.manifest_path(content))
    tcp, udp = free_ports()
    server_run = Server("traps", tcp, udp, seconds=100,
                        extra=("--content", content, "--start", start, "--unasked-login"))
    with on_display(binary, server_run, screens=True, settings={"pixel_size": PIXEL_SIZE}) as (x, client):
        found, origin, log, walk = world_window(x, client, server_run)
        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
        assert x.press_until(found, "x", lambda: "continue asked" in server_run.output()), \
            server_run.output() + client.output()[-2000:]
        col, row, _ = test_server.start_beside(levels, start)[1:]
        assert wait_for(lambda: cell_xy(col, row) in log.passage_reports(), 30), server_run.output()
        assert walk.settled_at(cell_xy(col, row)), walk.at()
        if shot:
            pace.pause(1.0)  # the fade-in
            shown = window(x.fbdir, origin[0], origin[1], 160 * PIXEL_SIZE, 144 * PIXEL_SIZE)
            assert not flat(shown), "the yard does not show"
            save_png(shot, shown)
        check(walk, log, levels, server_run)
        ends_cleanly(client, server_run)


def step_right(walk):
    """Holds the right arrow until the positions leave the start, then lets go; the positions seen by then."""
    start = walk.at()
    walk.x.xdotool("keydown", "--window", walk.window, "Right")
    try:
        moved = wait_for(lambda: walk.at() != start, 10, step=0.005)
    finally:
        walk.x.xdotool("keyup", "--window", walk.window, "Right")
    assert moved, f"the right arrow did not move the player from {start}"
    return len(walk.log.positions())


def slide_over_the_ice(walk, log, levels, server_run):
    col, row, length = levels[1].ice
    end = cell_xy(col + length - 1, row)
    released = step_right(walk)
    assert walk.settled_at(end), f"the slide did not end before the wall at {end}: {walk.at()}"
    after = log.positions()[released - 1:]
    assert after[0][0] < end[0] - CELL, f"the arrow was held until {after[0]}: the slide is not shown"
    assert all(y == end[1] for _, y in after), after
    xs = [x for x, _ in after]
    assert xs == sorted(xs), f"the slide went back: {xs}"
    assert len(set(xs)) > length, f"the slide jumped: {xs}"
    assert end[0] % CELL == 0 and end[1] % CELL == 0


def fall_through_the_secret_door(walk, log, levels, server_run):
    door = next(t for t in levels[1].traps if t.product == test_server.SECRET_DOOR)
    step_right(walk)
    assert wait_for(lambda: log.orders(3), 20), f"map 3 was never ordered: {walk.at()} {server_run.output()}"
    records = log.read()
    order = next(k for k, (udp, d, data) in enumerate(records) if not udp and d == "S>C" and wire.new_map(3) in data)
    before = [wire.position_datagram(data)[3:5] for udp, d, data in records[:order]
              if udp and d == "C>S" and len(data) == 10]
    held = before[-1]
    assert test_server.overlaps_cell(*held, door.col, door.row), f"the order came with the player at {held}"
    assert before[-RESTING:] == [held] * RESTING, f"the positions still changed: {before[-RESTING:]}"
    # On map 3 he stands on the door back to map 1, steps off and reports the passage there.
    below_3 = step_off(door_to(levels[3], 1))
    assert wait_for(lambda: below_3 in log.passage_reports(), 30), \
        f"{log.passage_reports()} {server_run.output()}"
    assert walk.settled_at(below_3), walk.at()
    assert log.orders(3) == 1 and log.orders(1) == 1, server_run.output()


def test_sliding_over_the_ice_to_the_wall(binary):
    in_the_yard(binary, "ice", slide_over_the_ice, SHOT)


def test_the_secret_door_leads_to_map_3(binary):
    in_the_yard(binary, "secret-door", fall_through_the_secret_door)


if __name__ == "__main__":
    run_cases([test_sliding_over_the_ice_to_the_wall, test_the_secret_door_leads_to_map_3], sys.argv[1])
