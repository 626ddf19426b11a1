"""The real client in a copied program folder against the test server on 127.0.0.1, for end-to-end tests."""
import contextlib
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import content
import pace
from xsession import XSession, program_copy

# Seconds: a test server's run longer than any test's steps on a loaded machine, for a test that ends it itself.
LONG_RUN = 600
SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server", "server.py")
sys.path.insert(0, os.path.dirname(SERVER))


def free_ports():
    """Two free 4-digit loopback ports (the settings file holds four characters), TCP and UDP both free."""
    rng = random.Random()
    for _ in range(200):
        tcp, udp = rng.sample(range(1024, 10000), 2)
        try:
            for port, kind in ((tcp, socket.SOCK_STREAM), (udp, socket.SOCK_DGRAM), (udp, socket.SOCK_STREAM),
                               (tcp, socket.SOCK_DGRAM)):
                with socket.socket(socket.AF_INET, kind) as s:
                    s.bind(("127.0.0.1", port))
        except OSError:
            continue
        return tcp, udp
    raise RuntimeError("no free 4-digit ports")


def wait_for(predicate, seconds, step=0.05):
    """Whether the predicate came to hold within the seconds, of the pace the machine's load leaves (see pace.py)."""
    budget = pace.Budget(seconds)
    while not budget.over():
        if predicate():
            return True
        time.sleep(step)
    return predicate()


class Server:
    """The test server running one scenario for a bounded time; its output and transcript go to files."""

    def __init__(self, scenario, tcp, udp, seconds=60, extra=()):
        self.tcp, self.udp = tcp, udp
        self.folder = tempfile.mkdtemp(prefix="glimmerkin-server-")
        self.out_path = os.path.join(self.folder, "out")
        self.transcript_path = os.path.join(self.folder, "transcript")
        with open(self.out_path, "w") as out:
            self.process = subprocess.Popen(
                [sys.executable, "-u", SERVER, "--scenario", scenario, "--tcp-port", str(tcp), "--udp-port", str(udp),
                 "--seconds", str(seconds), "--once", "--transcript", self.transcript_path, *extra],
                stdout=out, stderr=subprocess.STDOUT)
        pace.watch(self.process.pid)
        if not wait_for(lambda: "tcp " in self.output() or self.process.poll() is not None, 10):
            raise RuntimeError("the test server did not start")
        if self.process.poll() is not None:
            raise RuntimeError(f"the test server ended: {self.output()}")

    def output(self):
        with open(self.out_path) as f:
            return f.read()

    def turn_hostile(self):
        """Cues a server started with --hostile-on-cue to turn to hostile packets, and waits until it has."""
        self.process.send_signal(signal.SIGUSR1)
        assert wait_for(lambda: "hostile sending" in self.output(), 30), self.output()[-2000:]

    def client_packets(self):
        """Every packet the client sent over TCP, in order, as bytes."""
        if not os.path.exists(self.transcript_path):
            return []
        packets = []
        with open(self.transcript_path) as f:
            for line in f:
                parts = line.split(maxsplit=3)
                if len(parts) >= 3 and parts[1] == "C>S":
                    packets.append(bytes.fromhex(parts[3]) if len(parts) == 4 else b"")
        return packets

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)


class Client:
    """The real program in a copy of its folder, on SDL's dummy drivers unless an environment is given. The audio
    driver is SDL's dummy one unless another is named; None leaves SDL to choose. args follow the program's name on
    its command line."""

    def __init__(self, binary, tcp=None, udp=None, settings=None, credentials=None, env=None, prepare=None,
                 audio_driver="dummy", launch=True, args=()):
        self.folder, self.program = program_copy(binary)
        content.RUNNING[self.folder] = os.path.dirname(binary)
        self.args = tuple(args)
        if prepare:
            prepare(self.folder)
        config = os.path.join(self.folder, "config")
        os.makedirs(config, exist_ok=True)
        if tcp is not None:
            with open(os.path.join(config, "server.ini"), "w") as f:
                f.write(f'address "127.0.0.1"\ntcp_port "{tcp}"\nudp_port "{udp}"\n')
        if settings:
            set_values(os.path.join(config, "config.ini"), settings)
        if credentials is not None:
            with open(os.path.join(self.folder, "hashed_credentials"), "w") as f:
                f.write(f'hash "{credentials}"\n')
        if env is None:
            env = dict(os.environ, SDL_VIDEODRIVER="dummy")
        env.pop("SDL_AUDIODRIVER", None)
        if audio_driver is not None:
            env["SDL_AUDIODRIVER"] = audio_driver
        self.env = env
        self.out_path = os.path.join(self.folder, "client.out")
        self.process = None
        if launch:
            self.launch()

    def launch(self):
        """Starts the program in its prepared folder (the constructor does, unless told not to)."""
        with open(self.out_path, "w") as out:
            self.process = subprocess.Popen([self.program, *self.args], env=self.env, stdout=out,
                                            stderr=subprocess.STDOUT)
        pace.watch(self.process.pid)
        return self

    def output(self):
        with open(self.out_path, errors="replace") as f:
            return f.read()

    def path(self, name):
        return os.path.join(self.folder, name)

    def fault_log(self):
        """The fault log as it stands ("" while there is none)."""
        try:
            with open(self.path("App_Fault.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def terminate(self, seconds=20):
        """SIGTERM, then the exit code (None when it did not end in time)."""
        if self.process.poll() is None:
            self.process.terminate()
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def cleanup(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        content.RUNNING.pop(self.folder, None)
        shutil.rmtree(self.folder, ignore_errors=True)


@contextlib.contextmanager
def on_display(binary, server_run, screens=False, asan_options="", **client_options):
    """The real program on a virtual display of its own against the running test server, started with the Client
    options and any more ASan options; with screens, the display keeps its screen in a folder (x.fbdir, for
    screenshot.py). Yields (x, client); afterwards the program, the display and the server end and the folder goes,
    whatever happened."""
    fbdir = tempfile.mkdtemp(prefix="glimmerkin-fb-") if screens else None
    try:
        with XSession(fbdir=fbdir) as x:
            env = x.env()
            env["ASAN_OPTIONS"] += f":{asan_options}" if asan_options else ""
            client = Client(binary, server_run.tcp, server_run.udp, env=env, **client_options)
            try:
                yield x, client
            finally:
                client.cleanup()
    finally:
        server_run.stop()
        if fbdir:
            shutil.rmtree(fbdir, ignore_errors=True)


def set_values(path, values):
    """Sets key "value" lines of a settings file, keeping the others."""
    lines = []
    if os.path.exists(path):
        with open(path) as f:
            lines = [line for line in f.read().splitlines() if line.split(" ", 1)[0] not in values]
    lines += [f'{key} "{value}"' for key, value in values.items()]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def sanitizer_report(text):
    return any(marker in text for marker in ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"))


def run_cases(cases, binary):
    """Runs each case; prints a summary and exits non-zero when one failed."""
    failed = 0
    for case in cases:
        try:
            case(binary)
            print(f"ok   {case.__name__}")
        except Exception as e:  # every failure is reported, the others still run
            failed += 1
            print(f"FAIL {case.__name__}: {e}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
