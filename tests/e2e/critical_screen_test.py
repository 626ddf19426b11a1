"""Under a virtual X display: when the server closes the connection, the real program's window shows the partner
logo with "Connection lost." in a style-2 box at the bottom, stays until it is closed, and then exits with 0."""
import os
import re
import shutil
import sys
import tempfile

import pace
from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from content import write_critical_screen_content
from screenshot import lit, save_png, white, window
from xsession import XSession

PIXEL_SIZE = 3
SHOT = "critical_error_screen.png"


def test_lost_connection_shows_the_partner_logo_with_the_message(binary):
    fbdir = tempfile.mkdtemp(prefix="glimmerkin-fb-")
    tcp, udp = free_ports()
    server = Server("close", tcp, udp)
    try:
        with XSession(fbdir=fbdir) as x:
            client = Client(binary, tcp, udp, settings={"pixel_size": PIXEL_SIZE, "generate_trace_file": 1},
                            env=x.env(), prepare=write_critical_screen_content)
            try:
                lost = "Lost connection with server... (16)"
                assert wait_for(lambda: lost in client.fault_log(), 20), client.output()[-2000:]
                found = x.find_window("^Glimmerkin Ver. 2411$")
                assert found, "the window never appeared"
                pace.pause(0.5)  # a few redraws of the screen
                geometry = x.xdotool("getwindowgeometry", found).stdout
                position = re.search(r"Position: (\d+),(\d+)", geometry)
                size = re.search(r"Geometry: (\d+)x(\d+)", geometry)
                assert position and size and size.groups() == ("480", "432"), geometry
                shot = window(fbdir, int(position[1]), int(position[2]), 480, 432)
                save_png(SHOT, shot)

                def at(px, py):  # the middle of one picture pixel
                    return shot[py * PIXEL_SIZE + 1][px * PIXEL_SIZE + 1]

                assert any(lit(p) for row in shot for p in row), "the window is blank"
                assert white(at(0, 112)) and white(at(159, 143)), (at(0, 112), at(159, 143))
                assert not lit(at(2, 114)) or at(2, 114) != at(0, 112), "the box has no inside"
                assert white(at(9, 121)), f"no first letter at (8, 120): {at(9, 121)}"
                assert lit(at(50, 60)) and lit(at(100, 60)), "no logotype"
                assert not lit(at(20, 100)) and not lit(at(0, 111)), "drawn outside the logo and the box"
                # It stays until closed.
                assert client.process.poll() is None, client.output()[-2000:]
                code = client.terminate()
                assert code == 0, f"exit code {code}: {client.output()[-2000:]}"
                assert not sanitizer_report(client.output()), client.output()[-4000:]
            finally:
                client.cleanup()
    finally:
        server.stop()
        shutil.rmtree(fbdir, ignore_errors=True)


if __name__ == "__main__":
    run_cases([test_lost_connection_shows_the_partner_logo_with_the_message], sys.argv[1])
