"""Under a virtual X display: a server that accepts the connection and never speaks holds no frame. The window goes on
drawing while the client waits for it, and SIGTERM ends the program at once with exit code 0."""
import sys
import time

import pace
from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import PRESENTED, ends_at_once, presented_frames


def test_a_mute_server_leaves_the_window_drawing_and_sigterm_ends_it(binary):
    tcp, udp = free_ports()
    server = Server("mute", tcp, udp, seconds=60)
    with on_display(binary, server, settings={"generate_trace_file": 1}) as (x, client):
        assert x.find_window("^Glimmerkin Ver. 2411$"), "the window never appeared"
        assert wait_for(lambda: PRESENTED in client.fault_log(), 20), client.output()[-2000:]
        # Past the first connect attempt and into the next ones: frames keep coming the whole time.
        pace.pause(1.5)
        frames = presented_frames(client, 2.0)
        assert frames >= 20, f"only {frames} frames drawn in 2 s while connecting"
        assert client.process.poll() is None, client.output()[-2000:]
        ends_at_once(client, 2.0)


if __name__ == "__main__":
    run_cases([test_a_mute_server_leaves_the_window_drawing_and_sigterm_ends_it], sys.argv[1])
