"""Under a virtual X display: with a remembered hash the interface hub opens the partner logo screen at start-up,
the server's top banner (quick message 4, "HELLO\\nWORLD") waits for the player to be free in the world instead of
covering it, and SIGTERM still ends the program at once with 0. Against the hostile server the hub, its chat log and
prompts take whatever the random messages carry and the program stays answering and clean."""
import os
import re
import shutil
import sys
import tempfile
import time
from contextlib import contextmanager

from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from content import framed_box, write_critical_screen_content, write_image
from liveness import ends_at_once
from screenshot import lit, save_png, white, window
from xsession import XSession

PIXEL_SIZE = 3
SHOT = "hub_partner_logo.png"
HOSTILE_SECONDS = float(os.environ.get("GLIMMERKIN_HOSTILE_SECONDS", "20"))


def write_content(folder):
    """The partner logo's content, and every box style framed in white so the banner shows."""
    write_critical_screen_content(folder)
    for style in ("dialog/dialog_base.bmp", "dialog/dialog_light.bmp"):
        write_image(folder, style, 24, 24, framed_box)


@contextmanager
def hub_client(binary, scenario, seconds, extra=()):
    """The real program with a remembered hash under a virtual X display, against the test server's scenario:
    yields the display, its framebuffer folder, the client and the server."""
    fbdir = tempfile.mkdtemp(prefix="glimmerkin-fb-")
    tcp, udp = free_ports()
    server = Server(scenario, tcp, udp, seconds=seconds, extra=extra)
    try:
        with XSession(fbdir=fbdir) as x:
            client = Client(binary, tcp, udp, env=x.env(), prepare=write_content, credentials="h4sh",
                            settings={"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1})
            try:
                yield x, fbdir, client, server
            finally:
                client.cleanup()
    finally:
        server.stop()
        shutil.rmtree(fbdir, ignore_errors=True)


def test_the_partner_logo_and_the_servers_banner(binary):
    with hub_client(binary, "idle", 60, extra=("--banner", "HELLO\\nWORLD")) as (x, fbdir, client, server):
        found = x.find_window("^Glimmerkin Ver. 2411$")
        assert found, f"the window never appeared: {client.output()[-2000:]}"
        geometry = x.xdotool("getwindowgeometry", found).stdout
        position = re.search(r"Position: (\d+),(\d+)", geometry)
        assert position, geometry
        shot = []

        def at(px, py):  # the middle of one picture pixel
            return shot[py * PIXEL_SIZE + 1][px * PIXEL_SIZE + 1]

        def logo_shown():
            shot[:] = window(fbdir, int(position[1]), int(position[2]), 160 * PIXEL_SIZE, 144 * PIXEL_SIZE)
            return lit(at(48, 56))
        # The greeting with the banner has been walked once the client has answered it.
        assert wait_for(lambda: len(server.client_packets()) >= 2, 20), server.output()
        assert wait_for(logo_shown, 20), f"no logo: {at(48, 56)}"
        save_png(SHOT, shot)
        assert not white(at(0, 0)), "the server's banner covers the logo, where the player is not free"
        assert lit(at(48, 56)) and lit(at(100, 60)), "no logotype"
        assert not white(at(0, 112)), "a box at the bottom: the critical-error screen, not the partner logo"
        assert client.process.poll() is None, client.output()[-2000:]
        ends_at_once(client, 2.0)


def test_the_hub_under_a_hostile_server(binary):
    with hub_client(binary, "hostile", HOSTILE_SECONDS + 30) as (x, fbdir, client, server):
        def answers():  # the packets the client has sent so far
            return len(server.client_packets())
        assert x.find_window("^Glimmerkin Ver. 2411$"), f"the window never appeared: {client.output()[-2000:]}"
        assert wait_for(lambda: answers() >= 1, 20), server.output()
        time.sleep(HOSTILE_SECONDS)
        assert client.process.poll() is None, client.output()[-4000:]
        before = answers()
        assert wait_for(lambda: answers() > before + 2, 10), "the client stopped answering"
        assert not sanitizer_report(client.output()), client.output()[-4000:]
        ends_at_once(client, 2.0)


if __name__ == "__main__":
    run_cases([test_the_partner_logo_and_the_servers_banner, test_the_hub_under_a_hostile_server], sys.argv[1])
