"""Under a virtual X display, the real program at pixel size 3 against the test server's world scenario, logged in
unasked: after the acceptance the start-up show plays by itself, and a screenshot is taken inside each scene's span (frames
counted from the acceptance: the splash 0-159, the logo 160-535, outer space 536-955, the city 956-1,726 before its
white screen, the title scene from 2,027), each scene told by what only it shows, in their order, all within the
show's frames and 600 more (the program's own frames, counted from the fault log the trace file rewrites each frame);
none is flat and each differs from the one before. The title scene's shot is saved as title_scene.png. SIGTERM then ends
the program at once with 0, with no sanitizer report."""
import os
import sys
import time

from client import Server, free_ports, on_display, run_cases, wait_for
from frames import FrameCount
from liveness import ends_at_once
from login_road_test import Picture
from screenshot import save_png
from show_scenes import SCENES, scene_of

SHOT = "title_scene.png"
SHOW_FRAMES = 2027


def test_the_show_plays_its_scenes_into_the_title(binary):
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=600, extra=("--content", content, "--unasked-login"))
    with on_display(binary, server_run, screens=True, settings={"pixel_size": 3, "generate_trace_file": 1}) as (x, client):
        found = x.find_window("^Glimmerkin Ver. 2411$")
        assert found, f"the window never appeared: {client.output()[-2000:]}"
        picture = Picture(x, x.fbdir, found)
        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
        frames = FrameCount(client.folder)  # from the acceptance, or a little later
        # Each scene's first picture, the scenes in their order, within the show's frames.
        # A picture for each frame the program ran, not one after another while the frame stands: a scene lasts
        # hundreds of frames, and a loop that read the screen without pause kept a processor busy for the whole show.
        shots, pictured = [], -1
        while len(shots) < len(SCENES):
            assert frames.short_of(SHOW_FRAMES + 600), f"only {[s for s, _ in shots]} showed"
            if frames.count() == pictured:
                time.sleep(0.005)
                continue
            pictured = frames.count()
            rows = picture.take().rows
            scene = scene_of(rows)
            if scene is None or any(scene == s for s, _ in shots):
                continue
            assert scene == SCENES[len(shots)], f"the {scene} after {[s for s, _ in shots]}"
            assert not shots or rows != shots[-1][1], f"the {scene} looks like the {shots[-1][0]}"
            shots.append((scene, rows))
        save_png(SHOT, picture.shot())
        assert client.process.poll() is None, client.output()[-2000:]
        ends_at_once(client, 2.0)
        frames.close()


if __name__ == "__main__":
    run_cases([test_the_show_plays_its_scenes_into_the_title], sys.argv[1])
