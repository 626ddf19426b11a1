"""scripts/run in a copy of the repository whose package check, cmake and client are stand-ins, beside the real test
server: its options go to the server and what follows -- to the client, each program's lines carry its name, a server
that cannot start says why, and an interrupt of the run's process group, with no terminal, ends the client and the
server."""
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from client import free_ports  # noqa: E402  (ports of four digits, which the client takes)
# The client stand-in names its arguments, then waits as a window would, ending as the program does on an interrupt.
CLIENT = '#!/bin/sh\necho "started with: $*"\nexec sleep 300\n'
STUB = "#!/bin/sh\nexit 0\n"
# A stand-in that notes its call in the tree's calls.log: the package check and cmake, each a step towards the build.
NOTED = '#!/bin/sh\necho "$(basename "$0") $*" >> "$(dirname "$0")/../calls.log"\n'

BOUND = 20  # seconds the test waits for what it expects; the run takes a fraction of it


def write(path, text, mode=0o755):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    os.chmod(path, mode)


def group_members(pgid):
    """The command lines of the living processes in the process group."""
    members = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat", encoding="latin-1") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if fields[0] == "Z" or int(fields[2]) != pgid:
                continue
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                members.append(f.read().replace(b"\0", b" ").decode("latin-1"))
        except (OSError, IndexError, ValueError):
            continue
    return members


class Run:
    """scripts/run started in its own process group, with no terminal, its output read line by line."""

    def __init__(self, tree, args, interrupts=signal.SIG_DFL, display=":0"):
        env = dict(os.environ, PATH=os.path.join(tree, "bin") + os.pathsep + os.environ["PATH"], DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        if not display:
            del env["DISPLAY"]
        self.process = subprocess.Popen([os.path.join(tree, "scripts", "run"), *args], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                                        start_new_session=True, preexec_fn=lambda: signal.signal(signal.SIGINT,
                                                                                                 interrupts))
        self.lines = []
        self.rest = b""

    def until(self, wanted):
        """Lines until one starts with wanted; whether it came before the output ended or the bound passed."""
        end = time.monotonic() + BOUND
        while not any(line.startswith(wanted) for line in self.lines):
            if not select.select([self.process.stdout], [], [], max(end - time.monotonic(), 0))[0]:
                return False
            more = os.read(self.process.stdout.fileno(), 65536)
            if not more:
                return False
            *whole, self.rest = (self.rest + more).split(b"\n")
            self.lines += [line.decode("latin-1") for line in whole]
        return True

    def end(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.process.stdout.close()


class RunTest(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="glimmerkin-run-")
        self.addCleanup(shutil.rmtree, self.tree, True)
        write(os.path.join(self.tree, "scripts", "setup"), NOTED)
        shutil.copy(os.path.join(ROOT, "scripts", "run"), os.path.join(self.tree, "scripts", "run"))
        write(os.path.join(self.tree, "bin", "cmake"), NOTED)
        write(os.path.join(self.tree, "build", "glimmerkin"), CLIENT)
        write(os.path.join(self.tree, "build", "base", "manifest.tsv"), "level\t1\tgreen.nvq\t10\t10\n", 0o644)
        for real in ("tests", "norvane"):  # the server and the cipher constants it reads
            os.symlink(os.path.join(ROOT, real), os.path.join(self.tree, real))

    def calls(self):
        """The stand-ins the run called, in turn: "setup" and the "cmake" lines."""
        path = os.path.join(self.tree, "calls.log")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return [line.split()[0] for line in f]

    def start(self, args, interrupts=signal.SIG_DFL, display=":0"):
        run = Run(self.tree, args, interrupts, display)
        self.addCleanup(run.end)
        return run

    def test_options_go_to_the_server_and_what_follows_the_dashes_to_the_client_each_line_marked(self):
        tcp, udp = free_ports()
        run = self.start(["--tcp-port", str(tcp), "--udp-port", str(udp), "--", "developer-keys", "--neighbours"])
        self.assertTrue(run.until(f"server: tcp {tcp} udp {udp}"), run.lines)
        self.assertTrue(run.until("client: started with: developer-keys --neighbours"), run.lines)
        self.assertIn("run: closing the window, or Ctrl+C here, ends the client and the server.", run.lines)

    def test_a_server_that_cannot_start_says_why_and_the_run_ends_before_the_client(self):
        port, free = free_ports()
        holder = socket.socket()
        holder.bind(("127.0.0.1", port))
        self.addCleanup(holder.close)
        taken = str(port)
        # (options, a line the server prints, the run's line after it)
        cases = [
            (["--tcp-port", taken, "--udp-port", str(free)], f"cannot listen on tcp port {taken}",
             "run: the test server could not listen (above: which port, and why)"),
        ]
        for args, said, then in cases:
            with self.subTest(args=args):
                run = self.start(args)
                run.until("no such line: the whole output")
                self.assertEqual(run.process.wait(BOUND), 2, run.lines)
                self.assertTrue(any(line.startswith("server: ") and said in line for line in run.lines), run.lines)
                self.assertTrue(any(line.startswith(then) for line in run.lines), run.lines)
                self.assertFalse(any(line.startswith("client: ") for line in run.lines), run.lines)

    def test_options_the_server_refuses_are_named_in_one_line_before_the_build(self):
        # A misspelt name, a value the server refuses, one left without its value; among options it takes.
        tcp, udp = free_ports()
        ports = ["--tcp-port", str(tcp), "--udp-port", str(udp)]
        cases = [(["--neighbors"], "unrecognized arguments: --neighbors"),
                 (ports + ["--album", "--neighbors", "--", "developer-keys"], "unrecognized arguments: --neighbors"),
                 (["--offer-move", "TACKLE"], "his four moves are TACKLE, GROWL, EMBER, SPARK"),
                 (["--flood", "rain"], "argument --flood: invalid choice: 'rain'"),
                 (ports + ["--world-delay"], "argument --world-delay: expected one argument")]
        for args, named in cases:
            with self.subTest(args=args):
                if os.path.exists(os.path.join(self.tree, "calls.log")):
                    os.remove(os.path.join(self.tree, "calls.log"))
                run = self.start(args)
                run.until("no such line: the whole output")
                self.assertEqual(run.process.wait(BOUND), 2, run.lines)
                self.assertEqual(run.lines[:1], ["run: checking the packages (scripts/setup)"])
                self.assertEqual(len(run.lines), 2, run.lines)
                self.assertTrue(run.lines[1].startswith("run: the test server refuses its options: "), run.lines)
                self.assertIn(named, run.lines[1])
                self.assertEqual(self.calls(), ["setup"], "the run went on past the package check")

    def test_help_prints_the_usage_and_the_server_s_options_and_builds_nothing(self):
        for args in (["--help"], ["-h"], ["--neighbours", "--help", "--", "developer-keys"], ["--tcp-port", "0", "-h"],
                     ["--he"]):
            with self.subTest(args=args):
                run = self.start(args)
                run.until("no such line: the whole output")
                self.assertEqual(run.process.wait(BOUND), 0, run.lines)
                self.assertIn("--neighbours", " ".join(run.lines))  # the server's options
                if args != ["--he"]:  # the server's own name for its help: what it prints
                    self.assertIn("  scripts/run [SERVER OPTIONS] [-- CLIENT ARGUMENTS]", run.lines)
                    self.assertEqual(self.calls(), [])
                self.assertNotIn("cmake", self.calls())
                self.assertFalse([line for line in run.lines if line.startswith(("run: building", "client: "))],
                                 run.lines)

    def test_ports_of_the_client_s_settings_that_are_not_the_server_s_are_named_before_the_client_starts(self):
        tcp, udp = free_ports()
        settings = os.path.join(self.tree, "build", "config", "server.ini")
        agreeing = f'address "127.0.0.1"\ntcp_port "{tcp}"\nudp_port "{udp}"\n'
        # (build/config/server.ini, or None for none, and the ports named): the client's own 1997 and 1995 where the
        # file, the line or a value of one to four characters is missing.
        cases = [(agreeing, None),
                 (f'tcp_port "{tcp}"\nudp_port "2995"\n', f"udp_port 2995 where the server listens on {udp}"),
                 (f'tcp_port "{tcp + 1}"\nudp_port "{udp}"\n',
                  f"tcp_port {tcp + 1} where the server listens on {tcp}"),
                 (f'tcp_port "0{tcp}"\nudp_port "{udp}"\n', f"tcp_port 1997 where the server listens on {tcp}"),
                 (f'udp_port "{udp}"\n', f"tcp_port 1997 where the server listens on {tcp}"),
                 (None, f"tcp_port 1997 where the server listens on {tcp} and udp_port 1995 where the server listens "
                        f"on {udp}")]
        for text, named in cases:
            with self.subTest(text=text):
                if text is None:
                    os.remove(settings)
                else:
                    write(settings, text, 0o644)
                run = self.start(["--tcp-port", str(tcp), "--udp-port", str(udp)])
                started = run.until("client: started with: ")
                run.end()  # the ports are free for the next case
                self.assertTrue(started, run.lines)
                said = [line for line in run.lines if line.startswith("run: build/config/server.ini")]
                if named is None:
                    self.assertEqual(said, [])
                else:
                    self.assertEqual(said, [f"run: build/config/server.ini gives the client {named}: it reaches no "
                                            "server there"])
                    self.assertLess(run.lines.index(said[0]), run.lines.index(next(
                        line for line in run.lines if line.startswith("run: starting the client"))))

    def test_a_port_the_client_cannot_take_is_refused_with_one_line_before_anything_starts(self):
        # The client's settings hold a port of at most four digits, 1 to 9999; the server takes an option by a
        # prefix of its name and its value after "=".
        tcp, udp = free_ports()
        cases = [(["--tcp-port", "26397"], "--tcp-port 26397"),
                 (["--udp-port", "0", "--tcp-port", str(tcp)], "--udp-port 0"),
                 (["--neighbours", "--tcp-port=10000"], "--tcp-port 10000"),
                 (["--ud", "19950", "--tcp-port", str(tcp)], "--ud 19950"),
                 (["--udp-port", str(udp), "--tcp-port", "x1"], "--tcp-port x1")]
        for args, named in cases:
            with self.subTest(args=args):
                run = self.start(args + ["--", "developer-keys"])
                run.until("no such line: the whole output")
                self.assertEqual(run.process.wait(BOUND), 2, run.lines)
                self.assertEqual(len(run.lines), 1, run.lines)
                self.assertTrue(run.lines[0].startswith(f"run: {named}: the client takes a port of 1 to 9999"),
                                run.lines)

    def test_a_server_that_ends_while_the_client_runs_is_said_to_have_ended(self):
        tcp, udp = free_ports()
        run = self.start(["--tcp-port", str(tcp), "--udp-port", str(udp), "--seconds", "1"])
        self.assertTrue(run.until("client: started with: "), run.lines)
        self.assertTrue(run.until("run: the test server ended"), run.lines)
        self.assertIsNone(run.process.poll(), "the run ended with its server")  # the client still has its window

    def test_an_interrupt_of_the_run_s_process_group_ends_the_client_and_the_server(self):
        # A run started from a terminal, and one a shell started in the background, which ignores interrupts; on the
        # display given, and on the virtual one the run starts without, which ends with it.
        for interrupts in (signal.SIG_DFL, signal.SIG_IGN):
            for display in (":0", ""):
                with self.subTest(interrupts=interrupts, display=display):
                    tcp, udp = free_ports()
                    run = self.start(["--tcp-port", str(tcp), "--udp-port", str(udp)], interrupts, display)
                    self.assertTrue(run.until("client: started with: "), run.lines)
                    virtual = [re.search(r"virtual display \(:(\d+)\)", line) for line in run.lines]
                    sockets = [f"/tmp/.X11-unix/X{m[1]}" for m in virtual if m]
                    self.assertEqual(len(sockets), 0 if display else 1, run.lines)
                    self.assertTrue(all(map(os.path.exists, sockets)), "the virtual display did not start")
                    # The stand-in client, before or after it turns into its wait: while it turns, its command line
                    # is empty for a moment.
                    client = lambda m: m.startswith(("/bin/sh build/glimmerkin", "sleep 300"))  # noqa: E731
                    end = time.monotonic() + BOUND
                    while not any(map(client, members := group_members(run.process.pid))) and time.monotonic() < end:
                        time.sleep(0.05)
                    self.assertTrue(any("tests/server/server.py" in m for m in members), members)
                    self.assertTrue(any(map(client, members)), members)
                    os.killpg(run.process.pid, signal.SIGINT)
                    end = time.monotonic() + BOUND
                    while ((members := group_members(run.process.pid)) or any(map(os.path.exists, sockets))) and \
                            time.monotonic() < end:
                        time.sleep(0.05)
                    self.assertEqual(members, [], "still running after the interrupt")
                    self.assertEqual([s for s in sockets if os.path.exists(s)], [], "the virtual display still runs")
                    # The hint to play on a real display does not offer the virtual one's number.
                    taken = [m[1] for m in virtual if m]
                    self.assertFalse([line for line in run.lines for n in taken if f"DISPLAY=:{n} " in line + " "],
                                     run.lines)
                    # The server an interrupt ends is not reported as ending on its own (a run that ignores
                    # interrupts cannot tell the server's end by one from any other).
                    run.until("no such line: the whole output")
                    if interrupts == signal.SIG_DFL:
                        self.assertFalse([line for line in run.lines if line.startswith("run: the test server ended")],
                                         run.lines)

if __name__ == "__main__":
    unittest.main()
