"""Under a virtual X display: when the server closes the connection, the real program's window shows the partner
logo with "Connection lost." in a style-2 box at the bottom, stays until it is closed, and then exits with 0."""
import contextlib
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


@contextlib.contextmanager
def lost_connection_picture(binary, prepare=None):
    """The program against a server that closes the connection: yields (client, shot) once the window shows the
    critical-error screen; afterwards it checks that the screen stayed and that SIGTERM ends the program with 0."""
    fbdir = tempfile.mkdtemp(prefix="glimmerkin-fb-")
    tcp, udp = free_ports()
    server = Server("close", tcp, udp)
    try:
        with XSession(fbdir=fbdir) as x:
            client = Client(binary, tcp, udp, settings={"pixel_size": PIXEL_SIZE, "generate_trace_file": 1},
                            env=x.env(), prepare=prepare)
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
                assert any(lit(p) for row in shot for p in row), "the window is blank"
                yield client, shot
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


def at(shot, px, py):
    """The middle of one picture pixel."""
    return shot[py * PIXEL_SIZE + 1][px * PIXEL_SIZE + 1]


def test_lost_connection_shows_the_partner_logo_with_the_message(binary):
    """Over plain content (framed blocks for the logotype, solid glyphs), each part stands where it belongs."""
    with lost_connection_picture(binary, prepare=write_critical_screen_content) as (client, shot):
        assert white(at(shot, 0, 112)) and white(at(shot, 159, 143)), (at(shot, 0, 112), at(shot, 159, 143))
        assert not lit(at(shot, 2, 114)) or at(shot, 2, 114) != at(shot, 0, 112), "the box has no inside"
        assert white(at(shot, 9, 121)), f"no first letter at (8, 120): {at(shot, 9, 121)}"
        assert lit(at(shot, 50, 60)) and lit(at(shot, 100, 60)), "no logotype"
        assert not lit(at(shot, 20, 100)) and not lit(at(shot, 0, 111)), "drawn outside the logo and the box"


def test_the_screen_as_the_built_content_draws_it(binary):
    """The picture the README shows, over the content the build makes, unchanged: the logotype in the middle and
    the message box at the bottom, nothing between them."""
    with lost_connection_picture(binary) as (client, shot):
        logo = sum(lit(at(shot, px, py)) for py in range(40, 90) for px in range(20, 140))
        box = sum(lit(at(shot, px, py)) for py in range(112, 144) for px in range(0, 160))
        assert logo > 200, f"no logotype: {logo} lit pixels"
        assert box > 500, f"no message box: {box} lit pixels"
        save_png(SHOT, shot)


if __name__ == "__main__":
    run_cases([test_lost_connection_shows_the_partner_logo_with_the_message,
               test_the_screen_as_the_built_content_draws_it], sys.argv[1])
