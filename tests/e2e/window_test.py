"""The real program opens its titled window on an X display and ends cleanly when asked to quit."""
import os
import shutil
import signal
import subprocess
import sys

from client import set_values
from xsession import XSession, program_copy


def main(binary):
    folder, program = program_copy(binary)
    set_values(os.path.join(folder, "config", "config.ini"), {"pixel_size": 3})
    try:
        with XSession() as x:
            client = subprocess.Popen([program], env=x.env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                      text=True)
            try:
                window = x.find_window("^Glimmerkin Ver. 2411$")
                assert window, "the window never appeared"
                geometry = x.xdotool("getwindowgeometry", window).stdout
                assert "Geometry: 480x432" in geometry, geometry
                client.send_signal(signal.SIGTERM)
                code = client.wait(timeout=20)
                assert code == 0, f"exit code {code}: {client.stdout.read()}"
            finally:
                if client.poll() is None:
                    client.kill()
                    client.wait()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
