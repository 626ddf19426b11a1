"""Under a virtual X display, against the test server's story scenario: the client logs in and CONTINUE brings map 5
with tokens 1, 2 and 3 open. The ride reports the player at (192, 64) in the truck's hold and then at (64, 64), where
the passage is reported, and completes token 1 exactly once; the server then orders map 1, where the player follows
the grandmother (her speeches closed with X) to the rest-home door at (2512, 1520); the server orders map 3 and the
player starts from (32, 128) upward behind her. SIGTERM then ends the program at once with 0, clean under the
sanitizers.

Started with "developer-keys" against the world scenario on map 1 (no token list, so no story starts by itself), F4
plays the ride where the player stands: the reported position jumps to (192, 64), then (64, 64), and token 1 is
completed."""
import os
import sys

from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_cleanly
from world_walk_test import Transcript

import wire  # noqa: E402  (the test server's module, on the path client.py sets)

REST_HOME_DOOR = (2512, 1520)


class Story(Transcript):
    """The transcript read as the story's happenings, in the order they came: ("order", map), ("at", x, y) for a
    UDP position, ("passage", x, y) and ("completed", token)."""

    def happenings(self):
        out = []
        for udp, direction, data in self.read():
            if udp:
                if direction == "C>S" and len(data) == 10:
                    out.append(("at", *wire.position_datagram(data)[3:5]))
                continue
            if direction == "S>C":
                for map_id in (1, 3, 5):
                    if wire.new_map(map_id) in data:
                        out.append(("order", map_id))
                continue
            for group, number, values in wire.client_messages(wire.split(data)[1:]):
                if (group, number) == wire.ACTION_TOKEN and len(values) == 3 and \
                        wire.action_token(values[0]) == wire.PASSAGE_TOKEN:
                    out.append(("passage", wire.field_int(values[1]), wire.field_int(values[2])))
                elif (group, number) == (3, 9) and values:
                    out.append(("completed", wire.field_int(values[0])))
        return out

    def summary(self):
        return squeezed(self.happenings())

    def after(self, mark):
        """The happenings after the first one equal to mark; empty while it has not come."""
        seen = self.happenings()
        return seen[seen.index(mark) + 1:] if mark in seen else []


def squeezed(happenings, last=40):
    """The last happenings, repeats of one happening shown once, for failure messages."""
    out = []
    for h in happenings:
        if not out or out[-1] != h:
            out.append(h)
    return out[-last:]


def in_order(found, wanted):
    """Whether the wanted happenings come in this order among the found ones (others may come between); a wanted
    one is a happening or a test of one."""
    rest = iter(found)
    return all(any(w(f) if callable(w) else f == w for f in rest) for w in wanted)


def beside_the_door(h):
    """A position where the indoor scene puts the player, (32, 128), or where he stands a few frames later: under
    load a frame may run several steps, and the first datagram after the placing comes from further up his walk."""
    return h[0] == "at" and h[1] == 32 and 96 <= h[2] <= 128


def into_the_world(x, client, server_run):
    """Waits for the window and the unasked log-in, then X on the title screen until CONTINUE asks for the world; the
    window and the transcript read as the story."""
    found = x.find_window("^Glimmerkin Ver. 2411$")
    assert found, f"the window never appeared: {client.output()[-2000:]}"
    assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
    assert x.press_until(found, "x", lambda: "continue asked" in server_run.output()), \
        server_run.output() + client.output()[-2000:]
    return found, Story(server_run.transcript_path)


def test_the_story_from_the_ride_to_the_rest_home(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("story", tcp, udp, seconds=110, extra=("--content", content, "--unasked-login"))
    with on_display(binary, server_run, settings={"pixel_size": 2}) as (x, client):
        found, log = into_the_world(x, client, server_run)

        # The ride: in the hold, then out in the depot, where the passage is reported.
        ride = [("at", 192, 64), ("at", 64, 64), ("completed", 1), ("order", 1)]
        assert wait_for(lambda: in_order(log.after(("order", 5)), ride), 40), log.summary()
        assert wait_for(lambda: ("passage", 64, 64) in log.after(("order", 5)), 10), log.summary()

        # Outdoors: X closes her speeches; the player follows her below the door and up onto it.
        assert x.press_until(found, "x", lambda: ("order", 3) in log.happenings(), 60), \
            log.summary()
        # The walk onto the door, whose last steps may come while map 3 loads.
        assert wait_for(lambda: any(map(beside_the_door, log.after(("order", 3)))), 20), log.summary()
        outdoors = log.after(("order", 1))
        outdoors = outdoors[:next(i for i, h in enumerate(outdoors) if beside_the_door(h))]
        below_the_door = lambda h: h[0] == "at" and h[2] == REST_HOME_DOOR[1] + 16 and 2464 <= h[1] <= 2512
        walk = [("at", 2464, 1520), below_the_door, ("at", *REST_HOME_DOOR)]
        assert in_order(outdoors, walk), squeezed(outdoors)

        # Indoors: from beside the rest home's door upward.
        def upward():
            indoors = [h for h in log.after(("order", 3)) if h[0] == "at"]
            start = next(h for h in indoors if beside_the_door(h))
            return any(h[1] == 32 and h[2] < start[2] for h in indoors[indoors.index(start):])
        assert wait_for(upward, 20), squeezed(log.after(("order", 3)), 200)

        completions = [h for h in log.happenings() if h[0] == "completed"]
        assert completions.count(("completed", 1)) == 1, completions
        ends_cleanly(client, server_run)


def test_f4_plays_the_ride_on_map_1_with_developer_keys(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=100, extra=("--content", content, "--unasked-login"))
    with on_display(binary, server_run, settings={"pixel_size": 2}, args=("developer-keys",)) as (x, client):
        found, log = into_the_world(x, client, server_run)
        # The entry's passage report: the player is in the world, faded in.
        assert wait_for(lambda: any(h[0] == "passage" for h in log.after(("order", 1))), 30), log.summary()

        # One press; another only when the first never showed (each press queues a ride).
        ride = lambda: ("at", 192, 64) in log.after(("order", 1))
        presses = 0
        for _ in range(3):
            x.xdotool("windowfocus", "--sync", found)
            x.xdotool("key", "--delay", "150", "F4")
            presses += 1
            if wait_for(ride, 15):
                break
        assert ride(), log.summary()
        # The completion goes out over TCP in the frame that sets (64, 64), so it may come before that
        # frame's datagram.
        ended = lambda: all(in_order(log.after(("order", 1)), [("at", 192, 64), h])
                            for h in (("at", 64, 64), ("completed", 1), ("passage", 64, 64)))
        assert wait_for(ended, 45 * presses), log.summary()
        completions = [h for h in log.happenings() if h[0] == "completed"]
        assert set(completions) == {("completed", 1)} and len(completions) <= presses, completions
        assert log.happenings().count(("order", 1)) == 1 and ("order", 5) not in log.happenings(), \
            log.summary()
        ends_cleanly(client, server_run)


if __name__ == "__main__":
    run_cases([test_the_story_from_the_ride_to_the_rest_home, test_f4_plays_the_ride_on_map_1_with_developer_keys],
              sys.argv[1])
