"""Under a virtual X display, on a machine without a usable sound device: the real program says so on one line,
without "ERROR" (a machine may have no sound device; a missing sound library is the error), and as a warning in its
fault log, then plays silent. It answers the server, its window shows, and it stays off the
critical-error screen, whether SDL's audio driver is left to choose, starts but finds no device, or cannot start."""
import os
import re
import shutil
import sys
import tempfile

import pace
from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from content import write_critical_screen_content
from screenshot import window
from xsession import XSession

PIXEL_SIZE = 2


def without_sound_devices(env, folder):
    """The environment with every way to a sound server or card pointed at nothing: no runtime folder holding the
    sockets of a sound server, no server address, an ALSA configuration that names no card."""
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700)
    alsa = os.path.join(folder, "alsa.conf")
    open(alsa, "w").close()
    env.update(XDG_RUNTIME_DIR=runtime, PULSE_SERVER="unix:" + os.path.join(runtime, "no-server"),
               PIPEWIRE_REMOTE=os.path.join(runtime, "no-remote"), ALSA_CONFIG_PATH=alsa, JACK_NO_START_SERVER="1")
    return env


def whole_fault_log(client):
    """The fault log once a read holds all of it: the file is rewritten every frame, records first, then the trace
    part."""
    reads = [""]

    def whole():
        reads[0] = client.fault_log()
        return "Trace Info:" in reads[0]

    assert wait_for(whole, 10), f"no whole fault log: {reads[0]!r}"
    return reads[0]


def plays_silent(binary, driver):
    folder = tempfile.mkdtemp(prefix="glimmerkin-nosound-")
    fbdir = os.path.join(folder, "fb")
    os.makedirs(fbdir)
    tcp, udp = free_ports()
    server = Server("first_answer", tcp, udp)
    try:
        with XSession(fbdir=fbdir) as x:
            env = without_sound_devices(x.env(), folder)
            client = Client(binary, tcp, udp, settings={"pixel_size": PIXEL_SIZE, "generate_trace_file": 1}, env=env,
                            audio_driver=driver, prepare=write_critical_screen_content)
            try:
                assert wait_for(lambda: "first_answer done" in server.output(), 30), \
                    f"the game did not play: {client.output()[-2000:]}\n{server.output()[-2000:]}"
                log = whole_fault_log(client)
                assert "No sound device, playing silent (" in log, log
                assert "CRITICAL_ERROR" not in log and "Mixer could not be open" not in log, log

                found = x.find_window("^Glimmerkin Ver. 2411$")
                assert found, "the window never appeared"
                pace.pause(0.3)
                geometry = x.xdotool("getwindowgeometry", found).stdout
                position = re.search(r"Position: (\d+),(\d+)", geometry)
                assert position, geometry
                shot = window(fbdir, int(position[1]), int(position[2]), 160 * PIXEL_SIZE, 144 * PIXEL_SIZE)
                box_corner = shot[112 * PIXEL_SIZE + 1][1]
                assert min(box_corner) < 200, f"the critical-error screen's box shows: {box_corner}"

                assert client.process.poll() is None, client.output()[-2000:]
                code = client.terminate()
                output = client.output()  # complete once the program ended
                assert code == 0, f"exit code {code}: {output[-2000:]}"
                assert re.search(r"^No sound device \(.*\); playing without sound$", output, re.M), output
                assert not re.search(r"^ERROR\t.*sound", output, re.M), output
                # SDL's error in that line names the failure; the sound library's own lines stay off the console.
                assert not re.search(r"^ALSA lib ", output, re.M), output
                assert not sanitizer_report(output), output[-4000:]
            finally:
                client.cleanup()
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def test_driver_left_to_choose(binary):
    plays_silent(binary, None)


def test_driver_that_finds_no_device(binary):
    plays_silent(binary, "alsa")


def test_driver_that_cannot_start(binary):
    plays_silent(binary, "no_such_driver")


if __name__ == "__main__":
    run_cases([test_driver_left_to_choose, test_driver_that_finds_no_device, test_driver_that_cannot_start],
              sys.argv[1])
