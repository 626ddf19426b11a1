"""The test server against a scripted client on loopback: it speaks first and stays lock-step."""
import io
import os
import random
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from unittest import mock

import ciphers
import server
import wire

ANSWER_PAUSE = 0.002  # seconds before each answer of the scripted client
SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "server.py")


class FakeArgs:
    scenario = "default"
    tcp_port = 0
    udp_port = 0
    seconds = 5.0
    transcript = None
    once = True


class ServerTest(unittest.TestCase):
    def start(self, scenario, seconds=5.0, **options):
        args = FakeArgs()
        args.scenario = scenario
        args.seconds = seconds
        args.__dict__.update(options)
        out = io.StringIO()
        result = {}
        thread = threading.Thread(target=lambda: result.setdefault("code", server.serve(args, out)), daemon=True)
        thread.start()
        for _ in range(100):
            if out.getvalue():
                break
            time.sleep(0.02)
        _, tcp, _, udp = out.getvalue().split()
        return int(tcp), int(udp), thread, result

    def test_speaks_first_and_accepts_a_login(self):
        tcp, udp, thread, result = self.start("default", seconds=3.0)
        with socket.create_connection(("127.0.0.1", tcp), timeout=2) as client:
            first = client.recv(1400)
            self.assertEqual(wire.messages(wire.split(first))[0][:2], (14, 2))
            client.sendall(wire.i32(0) + wire.keyword(1, 2) + wire.text("2411") + wire.keyword(1, 4) + wire.field(bytes(24)))
            reply = wire.split(client.recv(1400))
            self.assertIn(bytes([14, 1, 1]), reply)
            client.sendall(wire.i32(7))
            self.assertEqual(client.recv(1400), wire.HEARTBEAT)
            datagram = wire.c2val_p(7) + bytes([0, 2]) + wire.c2val(64) + wire.c2val(96)
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sender:
                sender.sendto(datagram, ("127.0.0.1", udp))
        thread.join(timeout=6)
        self.assertEqual(result.get("code"), 0)

    def test_mute_accepts_and_never_speaks_even_after_the_client_leaves(self):
        tcp, _, thread, result = self.start("mute", seconds=1.5)
        with socket.create_connection(("127.0.0.1", tcp), timeout=2) as client:
            client.settimeout(0.7)
            with self.assertRaises(socket.timeout):
                client.recv(1400)
        time.sleep(0.3)
        self.assertTrue(thread.is_alive())  # still holding until its time is up
        thread.join(timeout=4)
        self.assertEqual(result.get("code"), 0)

    def test_a_session_that_ends_by_the_client_or_the_time_limit_is_no_failure(self):
        # A client that quits with bytes unread resets the connection (SO_LINGER 0 does the same at once). A client
        # that answers every packet a quarter of a second late is still waited for when --seconds run out: the time
        # limit ends the run quietly, as scripts/run's one line "the test server ended" promises.
        for ending, said in (("close", "the client closed the connection\n"),
                             ("reset", "the client closed the connection\n"), ("time limit", "")):
            with self.subTest(ending), mock.patch("sys.stderr", new_callable=io.StringIO) as err:
                tcp, _, thread, result = self.start("idle", seconds=1.0 if ending == "time limit" else 3.0)
                client = socket.create_connection(("127.0.0.1", tcp), timeout=2)
                self.assertTrue(client.recv(1400))
                if ending == "time limit":
                    answers = 0
                    for cid in (0, *[7] * 100):
                        time.sleep(0.25)
                        try:
                            client.sendall(wire.i32(cid))
                            answers += 1
                            if not client.recv(1400):
                                break
                        except ConnectionResetError:  # the server closed with the late answer unread
                            break
                    self.assertGreater(answers, 2)
                if ending == "reset":
                    client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                client.close()
                thread.join(timeout=4)
                self.assertFalse(thread.is_alive())
                self.assertEqual(result.get("code"), 0)
                self.assertEqual(err.getvalue(), said)

    def test_idle_greets_with_the_banner_when_asked(self):
        tcp, _, thread, _ = self.start("idle", seconds=1.0, banner="HELLO\\nWORLD")
        with socket.create_connection(("127.0.0.1", tcp), timeout=2) as client:
            fields = wire.split(client.recv(1400))
            self.assertIn(wire.quick(4, wire.text("HELLO\nWORLD")), b"".join(bytes([len(f)]) + f for f in fields))
        thread.join(timeout=3)

    def test_login_blocks_decipher_both_fields(self):
        serial, code = ciphers.encrypt_password(b"ABCDEFGHIJKL", 42), ciphers.encrypt_password(b"1234", 42)
        self.assertEqual(server.login_blocks([serial, code], 42), ("ABCDEFGHIJKL", "1234"))
        self.assertIsNone(server.login_blocks([serial], 42))
        self.assertIsNone(server.login_blocks([serial, b"short"], 42))

    def test_default_refuses_the_first_login_when_asked_and_sends_the_new_hash(self):
        tcp, _, thread, result = self.start("default", seconds=3.0, refuse=103, hash="n3w")
        login = wire.i32(7) + wire.keyword(1, 1) + wire.field(ciphers.encrypt_password(b"ABCDEFGHIJKL", 7)) + \
            wire.field(ciphers.encrypt_password(b"1234", 7))
        with socket.create_connection(("127.0.0.1", tcp), timeout=2) as client:
            client.recv(1400)
            client.sendall(wire.i32(0))
            client.recv(1400)
            client.sendall(login)
            self.assertIn(wire.auth_error(103), client.recv(1400))
            client.sendall(login)
            reply = client.recv(1400)
            self.assertIn(wire.logged_in(), reply)
            self.assertIn(wire.quick(3, wire.text("n3w")), reply)
            self.assertNotIn(wire.auth_error(103), reply)
        thread.join(timeout=4)
        self.assertEqual(result.get("code"), 0)

    def test_a_wrong_connection_id_fails_the_scenario(self):
        tcp, _, thread, result = self.start("idle", seconds=3.0)
        with socket.create_connection(("127.0.0.1", tcp), timeout=2) as client:
            client.recv(1400)
            client.sendall(wire.i32(0))
            client.recv(1400)
            client.sendall(wire.i32(5))
            time.sleep(0.2)
        thread.join(timeout=6)
        self.assertEqual(result.get("code"), 1)

    VERSION = wire.keyword(1, 2) + wire.text("2411")
    GOOD_ANSWERS = [wire.i32(0) + VERSION + VERSION, wire.i32(7) + VERSION] + [wire.i32(7)] * 21

    def first_answer_verdict(self, answers, extra=None, **options):
        return self.verdict("first_answer", answers, extra, **options)

    def verdict(self, scenario, answers, extra=None, **options):
        """Plays a client that gives these answers to the scenario, then optionally one more unasked answer;
        returns the scenario's exit code."""
        tcp, _, thread, result = self.start(scenario, seconds=4.0, **options)
        with socket.create_connection(("127.0.0.1", tcp), timeout=2) as client:
            for answer in answers:
                client.recv(1400)
                client.sendall(answer)
            if extra:
                time.sleep(0.01)
                client.sendall(extra)
            time.sleep(0.2)
        thread.join(timeout=6)
        return result.get("code")

    def test_first_answer_checks_every_answer_byte_for_byte(self):
        self.assertEqual(self.first_answer_verdict(self.GOOD_ANSWERS), 0)
        self.assertEqual(self.first_answer_verdict([wire.i32(0) + self.VERSION]), 1)
        self.assertEqual(self.first_answer_verdict(self.GOOD_ANSWERS[:4], extra=wire.i32(7)), 1)

    def test_first_answer_deciphers_the_remembered_hash(self):
        def first(hash_text):
            block = ciphers.encrypt_password(hash_text.encode(), ciphers.STARTUP_KEY)
            return wire.i32(0) + self.VERSION + wire.keyword(1, 4) + wire.field(block) + self.VERSION
        answers = [first("h4sh")] + self.GOOD_ANSWERS[1:]
        self.assertEqual(self.first_answer_verdict(answers, remembered_hash="h4sh"), 0)
        self.assertEqual(self.first_answer_verdict([first("other")], remembered_hash="h4sh"), 1)
        self.assertEqual(self.first_answer_verdict(self.GOOD_ANSWERS[:1], remembered_hash="h4sh"), 1)

    def account_verdict(self, logout_answer):
        """Plays a client through the account scenario that answers its log-out with these bytes."""
        cid = wire.field(bytes([0xC8, 0xFF, 0xFF, 0xFF]))
        return self.verdict("account", [cid + self.VERSION, cid + self.VERSION, cid, cid, cid, logout_answer])

    def test_account_expects_the_exact_log_out_answer(self):
        cid = wire.field(bytes([0xC8, 0xFF, 0xFF, 0xFF]))
        self.assertEqual(self.account_verdict(cid + wire.keyword(1, 3) + self.VERSION), 0)
        self.assertEqual(self.account_verdict(cid + wire.keyword(1, 3)), 1)

    def test_a_taken_port_ends_the_server_with_one_line_naming_it(self):
        for kind, sock_type in (("tcp", socket.SOCK_STREAM), ("udp", socket.SOCK_DGRAM)):
            with self.subTest(kind), socket.socket(socket.AF_INET, sock_type) as holder:
                holder.bind(("127.0.0.1", 0))
                if kind == "tcp":
                    holder.listen(1)
                port = holder.getsockname()[1]
                ports = {"tcp": 0, "udp": 0, kind: port}
                done = subprocess.run([sys.executable, SERVER, "--seconds", "3", "--tcp-port", str(ports["tcp"]),
                                       "--udp-port", str(ports["udp"])], capture_output=True, text=True, timeout=10)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "")
                self.assertEqual(done.stderr, f"server.py: cannot listen on {kind} port {port} of 127.0.0.1: "
                                              "Address already in use\n")

    def test_a_content_folder_without_its_manifest_is_refused_with_one_line(self):
        empty = tempfile.mkdtemp(prefix="glimmerkin-content-")
        self.addCleanup(shutil.rmtree, empty, True)
        os.makedirs(os.path.join(empty, "base"))
        for folder in ("/nonexistent", empty):
            with self.subTest(folder):
                done = subprocess.run([sys.executable, SERVER, "--content", folder, "--tcp-port", "0", "--udp-port",
                                       "0", "--seconds", "3"], capture_output=True, text=True, timeout=10)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "", "it listened")
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)
                self.assertTrue(done.stderr.startswith(f"server.py: no content in {folder} ("
                                                       f"{os.path.join(folder, 'base', 'manifest.tsv')} is missing)"),
                                done.stderr)

    def test_help_gives_each_scenario_one_line_and_default_as_world(self):
        done = subprocess.run([sys.executable, SERVER, "--help"], capture_output=True, text=True, timeout=10)
        self.assertEqual(done.returncode, 0)
        # Each port's help names its default, the shipped settings' port, and the ports the client takes.
        with open(os.path.join(os.path.dirname(SERVER), "..", "..", "config", "server.ini")) as f:
            shipped = dict(line.replace('"', "").split() for line in f if line.strip())
        for kind in ("tcp", "udp"):
            helped = " ".join(done.stdout.split(f"  --{kind}-port N")[1].split("\n  --")[0].split())
            self.assertIn(f"default: {shipped[kind + '_port']}", helped)
            self.assertIn("1 to 9999", helped)
        listed = done.stdout.split("\nscenarios:\n")[1].splitlines()
        self.assertEqual([line.split()[0] for line in listed], sorted(server.SCENARIOS))
        self.assertIn("  default       the same as world", listed)
        self.assertTrue(all(len(line.split(maxsplit=1)) == 2 for line in listed))
        # --flood's help says what each of its kinds sends.
        flood = " ".join(done.stdout.split("  --flood {")[1].split("\n\n")[0].split()[1:])
        for kind in server.FLOOD_KINDS:
            self.assertIn(f"{kind}, ", flood)

    def test_hostile_packets_are_bounded_and_never_terminate(self):
        import random
        rng = random.Random(1)
        for _ in range(2000):
            packet = server.hostile_packet(rng)
            self.assertTrue(1 <= len(packet) <= 1400)


MANIFEST = """level\t1\tgreen.nvq\t10\t10
door\t1\t5\t5\t3\t1\teu3\t2
door\t1\t7\t5\t4\t2\teu4\t2
lane\t1\t2\t8\t3
trap\t1\t4\t12\t63\tice pillar
trap\t1\t12\t10\t65\tsecret door
trap\t1\t14\t10\t62\thole
ice\t1\t3\t3\t4
level\t3\tf1.nvq\t4\t4
door\t3\t5\t8\t1\t1\ted\t1
lane\t3\t1\t6\t4
level\t4\tf2.nvq\t6\t3
lane\t4\t1\t6\t4
"""


def inventory_list(group, number, usci, items):
    """A (4,2) or (3,11) list of the world's inventory entries (as server.INVENTORY lists them) with their ids."""
    return wire.item_records(group, number, [wire.item_record(u, item_id, name, summary, kind, size, stack, mask)
                                             for u, (name, summary, kind, item_id, stack, size, mask) in zip(usci, items)])


class WorldClient:
    """A scripted client of the world scenario: it answers every packet with the bare id unless told otherwise and
    sends its position datagrams from its own UDP socket."""

    def __init__(self, test, tcp, udp):
        self.test = test
        self.tcp = socket.create_connection(("127.0.0.1", tcp), timeout=3)
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind(("127.0.0.1", 0))
        self.udp.settimeout(2)
        self.server_udp = ("127.0.0.1", udp)
        self.answer_next = wire.i32(0) + wire.keyword(1, 2) + wire.text("2411")

    def close(self):
        self.tcp.close()
        self.udp.close()

    def answer(self):
        """The next answer, after a pause: the program answers once in its exchange, every nine frames, and a client
        answering at once had the server and it trade heartbeats as fast as a processor could, two processors busy
        for every second a check waited."""
        time.sleep(ANSWER_PAUSE)
        self.tcp.sendall(self.answer_next)
        self.answer_next = wire.i32(7)

    def packet(self):
        data = self.tcp.recv(4096)
        self.test.assertTrue(data, "the server closed the connection")
        self.answer()
        return data

    def whole_packet(self):
        """A packet larger than one read (a flood's), taken until the server falls silent, then answered."""
        data = b""
        while not data or select.select([self.tcp], [], [], 0.05)[0]:
            more = self.tcp.recv(65536)
            self.test.assertTrue(more, "the server closed the connection")
            data += more
        self.answer()
        return data

    def until(self, found, seconds):
        """Packets answered until one holds the bytes; returns it."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            data = self.packet()
            if found in data:
                return data
        self.test.fail(f"no packet with {found.hex(' ')} within {seconds}s")

    def answered(self, cases, seconds):
        """Each (sent, answer) case: the bytes sent as the next answer, then packets until one holds the answer."""
        for sent, answer in cases:
            self.answer_next = wire.i32(7) + sent
            self.packet()
            self.until(answer, seconds)

    def none_within(self, unwanted, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.test.assertNotIn(unwanted, self.packet())

    def position(self, x, y, direction=1):
        self.udp.sendto(wire.c2val_p(7) + bytes([0, direction]) + wire.c2val(x) + wire.c2val(y), self.server_udp)


class WorldScenarioTest(unittest.TestCase):
    start = ServerTest.start

    def world(self, seconds=10.0, scenario="world", manifest=MANIFEST, **options):
        folder = tempfile.mkdtemp(prefix="glimmerkin-world-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.makedirs(os.path.join(folder, "base"))
        with open(os.path.join(folder, "base", "manifest.tsv"), "w") as f:
            f.write("# kind\tlogical path\n" + manifest)
        tcp, udp, thread, result = self.start(scenario, seconds=seconds, content=folder, **options)
        client = WorldClient(self, tcp, udp)
        self.addCleanup(client.close)
        return client, thread, result

    def test_manifest_lines_become_levels(self):
        folder = tempfile.mkdtemp(prefix="glimmerkin-world-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "manifest.tsv")
        with open(path, "w") as f:
            f.write("file\ta\tb\tmap\t1\t0\n" + MANIFEST + "door\t9\t1\t1\t1\t1\tex\t1\n")
        levels = server.read_manifest(path)
        self.assertEqual(sorted(levels), [1, 3, 4])
        self.assertEqual([(d.col, d.row, d.target, d.number, d.text, d.step_off) for d in levels[1].doors],
                         [(5, 5, 3, 1, "eu3", 2), (7, 5, 4, 2, "eu4", 2)])
        self.assertEqual((levels[1].spawn, levels[1].lane), ((10, 10), (2, 8, 3)))
        self.assertEqual([(d.col, d.row) for d in levels[4].doors], [])
        self.assertEqual([(t.col, t.row, t.product, t.name) for t in levels[1].traps],
                         [(4, 12, 63, "ice pillar"), (12, 10, 65, "secret door"), (14, 10, 62, "hole")])
        self.assertEqual((levels[1].ice, levels[3].ice, levels[3].traps), ((3, 3, 4), None, []))

    def test_start_places_beside_the_ice_and_the_secret_door(self):
        for text, expected in [("ice", "ice"), ("secret-door", "secret-door"), ("1,2,3,4", (1, 2, 3, 4))]:
            self.assertEqual(server.parse_start(text), expected)
        for text in ("lava", "1,2,3", "1,a,3,4"):
            with self.assertRaises(server.argparse.ArgumentTypeError):
                server.parse_start(text)
        folder = tempfile.mkdtemp(prefix="glimmerkin-world-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "manifest.tsv")
        with open(path, "w") as f:
            f.write(MANIFEST)
        levels = server.read_manifest(path)
        self.assertEqual(server.start_beside(levels, "ice"), (1, 2, 3, server.RIGHT))
        self.assertEqual(server.start_beside(levels, "secret-door"), (1, 11, 10, server.RIGHT))
        del levels[1]
        with self.assertRaises(server.ScenarioFailed):
            server.start_beside(levels, "ice")

    def test_lane_walk_and_cell_overlap(self):
        self.assertEqual(server.lane_cells((0, 0, 3)), [0, 1, 2, 1])
        self.assertEqual(server.lane_cells((0, 0, 4)), [0, 1, 2, 3, 2, 1])
        for (x, y), expected in [((80, 80), True), ((95, 65), True), ((96, 80), False), ((80, 64), False),
                                 ((64, 80), False), ((80, 95), True)]:
            self.assertEqual(server.overlaps_cell(x, y, 5, 5), expected, (x, y))

    def test_world_logs_in_unasked_orders_the_spawn_and_takes_doors_after_a_passage_report(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True)
        client.packet()  # the greeting, answered without a log-in
        started = time.monotonic()
        client.until(wire.logged_in(), 4)
        self.assertGreaterEqual(time.monotonic() - started, 1.5)
        level = client.until(wire.new_map(1), 3)
        self.assertTrue(level.startswith(wire.new_map(1) + wire.client_entity(41, 2, 160, 160, "KIM", 190, 0,
                                                                             (1560, 39, 62400, 63999))))
        # Each walker in colours of his own, neither the player's nor the other's.
        records = [wire.entity_record(201, product=191, x=32, y=128, direction=4, name="WALKER",
                                      colours4=(0, 62480, 63217, 0)),
                   wire.entity_record(202, product=203, x=64, y=128, direction=3, name="HENDRIK",
                                      colours4=(0, 9080, 63217, 0)),
                   wire.entity_record(301, product=12, x=80, y=80, name="eu3", friend_code=1),
                   wire.entity_record(302, product=12, x=112, y=80, name="eu4", friend_code=2),
                   wire.entity_record(400, product=63, x=64, y=192, name="ice pillar"),
                   wire.entity_record(401, product=65, x=192, y=160, name="secret door"),
                   wire.entity_record(402, product=62, x=224, y=160, name="hole")]
        self.assertTrue(level.endswith(wire.snapshot(records)), level.hex(" "))

        client.position(160, 160)
        walkers = [wire.split(client.udp.recvfrom(2048)[0]) for _ in range(3)]
        for fields in walkers:
            self.assertEqual([wire.c2val_p_value(f[0:4]) for f in fields], [201, 202])
            self.assertTrue(all(len(f) == 9 and wire.c2val_value(f[7:9]) == 128 for f in fields))
            self.assertTrue(all(32 <= wire.c2val_value(f[5:7]) <= 64 for f in fields))
        self.assertEqual(len({f[5:7] for fields in walkers for f in fields}), 3, "the walkers do not move")

        client.position(80, 90)  # on the door before any passage report: nothing
        client.none_within(wire.keyword(11, 1), 0.5)
        client.position(160, 160)
        client.answer_next = wire.i32(7) + wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(160) + wire.i32(160)
        client.packet()
        client.none_within(wire.keyword(11, 1), 0.3)
        client.position(80, 90)
        level = client.until(wire.new_map(3), 2)
        self.assertIn(wire.client_entity(41, 1, 80, 128, "KIM", 190, 0, (1560, 39, 62400, 63999)), level)
        self.assertIn(wire.entity_record(301, product=12, x=80, y=128, name="ed", friend_code=1), level)
        client.position(80, 128)  # arriving on the door leads nowhere until the next report
        client.none_within(wire.keyword(11, 1), 0.3)

        client.answer_next = wire.i32(7) + wire.keyword(3, 9) + wire.i32(12)
        client.packet()
        self.assertEqual(client.packet(), wire.world_tokens([(12, 1)]))
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_world_answers_a_log_in_at_once_and_the_title_answer_orders_the_start(self):
        client, thread, result = self.world(unasked_login=False, start=(4, 2, 7, 4))
        client.answer_next = wire.i32(0) + wire.keyword(1, 4) + wire.field(bytes(24))
        client.packet()
        self.assertIn(wire.logged_in(), client.packet())
        client.none_within(wire.new_map(4), 1.5)  # the title screen's answer comes first
        client.answer_next = wire.i32(7) + wire.keyword(1, 5) + wire.byte(1)
        client.packet()
        level = client.packet()
        self.assertTrue(level.startswith(wire.new_map(4) + wire.client_entity(41, 4, 32, 112, "KIM", 190, 0,
                                                                             (1560, 39, 62400, 63999))))
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_new_player_logs_in_without_a_character_and_its_farewell_enters_the_world_as_it_chose(self):
        out = io.StringIO()
        with mock.patch("sys.stdout", out):
            client, thread, result = self.world(new_player=True, start=(4, 2, 7, 4))
            greeting = client.packet()
            self.assertIn(wire.player_mask(0), greeting)
            self.assertNotIn(wire.player_mask(0x20), greeting)
            client.answer_next = wire.i32(7) + wire.keyword(1, 4) + wire.field(bytes(24))
            client.packet()
            self.assertEqual(client.packet(), wire.logged_in() + wire.player_mask(0))

            def token(number, block):
                return wire.i32(7) + wire.keyword(14, 3) + wire.i32(number) + wire.field(block)
            # A token 1 too short for its name, then the look and the name: persona 5, skin 2, "ANNA".
            for block in (b"\x05\x02\x09AN\x00", b"\x05\x02\x04ANNA\x00"):
                client.answer_next = token(1, block)
                client.packet()
            client.none_within(wire.new_map(4), 1.0)  # the character alone enters nothing
            client.answer_next = token(4, b"\x00")
            level = client.until(wire.new_map(4), 3)
            self.assertTrue(level.startswith(wire.new_map(4) + wire.client_entity(41, 4, 32, 112, "KIM", 194, 0,
                                                                                 (0, 34622, 63292, 64001))))
            client.close()
            thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)
        printed = out.getvalue()
        self.assertIn("new player malformed 05 02 09 41 4e 00\n", printed)
        self.assertIn("new player persona 5 skin 2 name 'ANNA'\n", printed)
        self.assertLess(printed.index("name 'ANNA'"), printed.index("new player farewell"))

    def test_new_character_blocks_read_look_and_name(self):
        cases = [(b"\x01\x01\x07BERTHOL\x00", (1, 1, "BERTHOL")), (b"\x06\x03\x00", (6, 3, "")),
                 (b"\x05\x02", None), (b"\x05\x02\x05ANNA", None)]
        for block, expected in cases:
            self.assertEqual(server.new_character(block), expected, block)

    def test_traps_starts_beside_the_ice_with_the_traps_in_the_snapshot(self):
        client, thread, result = self.world(scenario="traps", unasked_login=True, unasked_world=True)
        level = client.until(wire.new_map(1), 6)
        self.assertTrue(level.startswith(wire.new_map(1) + wire.client_entity(41, 4, 32, 48, "KIM", 190, 0,
                                                                             (1560, 39, 62400, 63999))))
        self.assertTrue(level.endswith(wire.entity_record(400, product=63, x=64, y=192, name="ice pillar") +
                                       wire.entity_record(401, product=65, x=192, y=160, name="secret door") +
                                       wire.entity_record(402, product=62, x=224, y=160, name="hole")))
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_world_sends_one_chat_line_after_the_first_entry_and_holds_the_level_when_asked(self):
        client, thread, result = self.world(start=(4, 2, 7, 4), world_delay=1.0)
        chat = wire.chat_message(*server.CHAT_LINE)
        client.answer_next = wire.i32(0) + wire.keyword(1, 4) + wire.field(bytes(24))
        client.packet()
        client.packet()  # the acceptance
        client.answer_next = wire.i32(7) + wire.keyword(1, 5) + wire.byte(1)
        client.packet()
        asked = time.monotonic()
        level = client.until(wire.new_map(4), 4)
        self.assertGreaterEqual(time.monotonic() - asked, 0.9, "the level was not held back")
        self.assertNotIn(chat, level)
        entered = time.monotonic()
        self.assertEqual(client.until(chat, 4), chat)
        self.assertGreaterEqual(time.monotonic() - entered, server.CHAT_WAIT - 0.1, "the chat line came too soon")
        client.none_within(chat, 1.5)  # one line, not one a second
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_a_later_continue_orders_the_level_where_the_player_stands_and_arms_nothing_again(self):
        # The developer keys replay the show over the world; the title's CONTINUE then asks for the world again.
        client, thread, result = self.world(seconds=20.0, start=(4, 2, 7, 4), offer_move="SLAM", invite="trade")
        once = [wire.chat_message(*server.CHAT_LINE), wire.quick(18, wire.text("SLAM")),
                wire.quick(10, wire.text("201"))]
        player = lambda direction, x, y: wire.client_entity(41, direction, x, y, "KIM", 190, 0,  # noqa: E731
                                                            (1560, 39, 62400, 63999))
        cont = wire.i32(7) + wire.keyword(1, 5) + wire.byte(1)
        client.answer_next = wire.i32(0) + wire.keyword(1, 4) + wire.field(bytes(24))
        client.packet()
        client.packet()  # the acceptance
        client.answer_next = cont
        client.packet()
        self.assertTrue(client.until(wire.new_map(4), 4).startswith(wire.new_map(4) + player(4, 32, 112)))
        seen, end = set(), time.monotonic() + server.OFFER_WAIT + 2
        while len(seen) < len(once) and time.monotonic() < end:
            data = client.packet()
            seen.update(k for k, m in enumerate(once) if m in data)
        self.assertEqual(len(seen), len(once), "the first entry's chat line, offer and invitation")
        # Where he stood when the show began: as ordered, then two cells left after the level's passage report.
        for walked, expected in [(None, player(4, 32, 112)), ((0, 112, 3), player(3, 0, 112))]:
            with self.subTest(walked=walked):
                if walked:
                    client.answer_next = (wire.i32(7) + wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(32) +
                                          wire.i32(112))
                    client.packet()
                    client.position(walked[0], walked[1], walked[2])
                    client.packet()
                    client.packet()
                client.answer_next = cont
                client.packet()
                level = client.until(wire.new_map(4), 3)
                self.assertTrue(level.startswith(wire.new_map(4) + expected), level.hex(" "))
        end = time.monotonic() + server.OFFER_WAIT + 1
        while time.monotonic() < end:
            data = client.packet()
            self.assertEqual([m for m in once if m in data], [], "the first entry's work came again")
        client.close()
        thread.join(timeout=22)
        self.assertEqual(result.get("code"), 0)

    def test_neighbours_place_a_shopkeeper_on_a_free_cell_and_answer_his_shop(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True, neighbours=True, start=(1, 6, 5, 4))
        level = client.until(wire.new_map(1), 6)
        # Right of the start stands a door: he takes the next cell.
        self.assertIn(wire.entity_record(222, product=222, x=8 * 16, y=5 * 16, direction=2, name="SHOP",
                                         colours4=(0, 45194, 63217, 0)), level)
        self.assertIn(wire.entity_record(225, product=196, x=6 * 16, y=4 * 16, direction=2, name="CAT",
                                         colours4=(0, 63080, 63684, 0)), level)
        goods = wire.item_list(4, 2, [("POTION", 50, 4), ("ROPE", 120, 35), ("LANTERN", 500, 37)])
        cases = [
            (wire.keyword(2, 14) + wire.i32(222), wire.keyword(8, 3)),
            (wire.keyword(9, 15), wire.currencies(500, 5, 120)),
            (wire.keyword(4, 11) + wire.i32(222), goods),
        ]
        client.answered(cases, 3)
        client.answer_next = wire.i32(7) + wire.keyword(2, 14) + wire.i32(201)  # a walker: no shop
        client.packet()
        client.none_within(wire.keyword(8, 3), 0.5)
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_talk_text_answers_the_shopkeepers_talks_with_speeches_of_the_texts_in_turn(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True, neighbours=True,
                                            start=(1, 6, 5, 4), talk_text=["\\x02HELLO", "A\\nB"])
        client.until(wire.new_map(1), 6)
        talk = wire.keyword(2, 14) + wire.i32(222)
        speech = wire.keyword(8, 1) + wire.byte(1)
        client.answered([(talk, speech + wire.text(b"\x02HELLO")), (talk, speech + wire.text(b"A\nB")),
                         (talk, speech + wire.text(b"\x02HELLO"))], 3)
        client.none_within(wire.keyword(8, 3), 0.5)
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_a_purchase_is_answered_with_the_whole_inventory_the_good_added(self):
        def inventory(*items):
            return wire.item_records(3, 11, [wire.item_record(usci, item_id, name, summary, kind, stack_max, stack,
                                                              mask)
                                             for usci, name, summary, kind, item_id, stack, stack_max, mask in items])
        cap, scarf, book, key, boots, rope = [[701 + k, *entry] for k, entry in enumerate(server.INVENTORY[1:])]
        potions = [[700, "POTION", "RESTORES\n20 HP", 2, 4, stack, 9, 0x10] for stack in (3, 4)]
        mine = [cap, scarf, book, key, boots, rope]
        bought_rope = ["ROPE", "", 1, 35, 1, 1, 0]  # his own ROPE holds one: the bought one lies apart
        for album in (False, True):
            with self.subTest(album=album):
                client, thread, result = self.world(unasked_login=True, unasked_world=True, neighbours=True,
                                                    album=album, start=(1, 6, 5, 4))
                trivia = [[707, "TRIVIA", "", 5, 76, 1, 1, 0]] if album else []
                rope_id = 708 if album else 707
                first = inventory(potions[0], *mine, *trivia)
                self.assertIn(first, client.until(first, 6))
                cases = [
                    # Each purchase is paid from the one purse the recycler pays into: the bank drops by the
                    # price, and the good joins his inventory under its catalogue id, on a stack with room.
                    (wire.keyword(9, 17) + wire.i32(222) + wire.byte(1),
                     wire.currencies(380, 5, 120) + inventory(potions[0], *mine, *trivia, [rope_id, *bought_rope])),
                    (wire.keyword(9, 17) + wire.i32(222) + wire.byte(0),
                     wire.currencies(330, 5, 120) + inventory(potions[1], *mine, *trivia, [rope_id, *bought_rope])),
                    (wire.keyword(9, 15), wire.currencies(330, 5, 120)),
                    # What the bank does not cover is not sold.
                    (wire.keyword(9, 17) + wire.i32(222) + wire.byte(2),
                     wire.currencies(330, 5, 120) + inventory(potions[1], *mine, *trivia, [rope_id, *bought_rope])),
                ]
                client.answered(cases, 3)
                client.close()
                thread.join(timeout=12)
                self.assertEqual(result.get("code"), 0)

    def test_elevator_stands_where_its_doors_are_painted_and_its_room_is_entered_changed_and_left(self):
        # The manifest's elevator line names the cell whose doors the map paints, here right of the start: the
        # elevator stands there, not above the start, and the shopkeeper, placed right of the start, takes the next
        # free cell.
        out = io.StringIO()
        with mock.patch("sys.stdout", out):
            client, thread, result = self.world(manifest=MANIFEST + "elevator\t1\t7\t5\n", unasked_login=True,
                                                unasked_world=True, elevator=True, neighbours=True, start=(1, 6, 5, 4))
            level = client.until(wire.new_map(1), 6)
            self.assertIn(wire.entity_record(1002, product=28, x=7 * 16, y=5 * 16, direction=2, name="ELEVATOR"), level)
            self.assertIn(wire.entity_record(225, product=196, x=6 * 16, y=4 * 16, direction=2, name="CAT",
                                             colours4=(0, 63080, 63684, 0)), level)
            client.answer_next = wire.i32(7) + wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(96) + wire.i32(80)
            client.packet()

            rows = bytes((c + 2 * r) % 3 for r in range(16) for c in range(12))
            room = (bytes.fromhex("03 0D 07 00 C4 0C 10 01 00") + rows +
                    bytes.fromhex("03 0D 02 00 25 01 01 00 00 00 10 10 00 02 02 09 00 00 10 10 10 00 02"
                                  "03 07 00 30 40 10 10 00 02 04 02 00 00 00 10 20 00 02 00"))
            client.answer_next = wire.i32(7) + wire.keyword(13, 1) + wire.keyword(13, 2)
            client.packet()
            self.assertEqual(client.until(room[:9], 3), room)
            client.answer_next = wire.i32(7) + wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(0) + wire.i32(0)
            client.packet()
            # Inside, a position on a door of map 1 takes no door.
            client.position(80, 90)
            client.none_within(wire.keyword(11, 1), 0.5)
            for sent in (wire.keyword(13, 3) + wire.field(b"\x02\x03\x01\x00"),
                         wire.keyword(13, 4) + wire.field(b"\x03\x30\x40\x10\x10\x01\x00"),
                         wire.keyword(13, 6) + wire.field(b"\x03\x01\x00")):
                client.answer_next = wire.i32(7) + sent
                client.packet()
            client.answer_next = wire.i32(7) + wire.keyword(13, 5)
            client.packet()
            level = client.until(wire.new_map(1), 3)
            self.assertIn(wire.client_entity(41, 2, 160, 160, "KIM", 190, 0, (1560, 39, 62400, 63999)), level)
            client.close()
            thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)
        printed = out.getvalue()
        self.assertIn("elevator at 7,5 on map 1\n", printed)
        self.assertIn("shopkeeper at 8,5\n", printed)
        self.assertIn("room entered\n", printed)
        self.assertIn("room 13,3 02 03 01 00\n", printed)
        self.assertIn("room 13,4 03 30 40 10 10 01 00\n", printed)
        self.assertIn("room 13,6 03 01 00\n", printed)
        self.assertIn("room left\n", printed)
        self.assertLess(printed.index("room left"), printed.rindex("world level 1 at 10,10"))

    def test_world_sends_the_moves_and_stations_after_the_inventory_and_answers_the_records_asked(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True)
        client.until(wire.new_map(1), 6)
        self.assertTrue(client.packet().startswith(wire.keyword(3, 11)))
        stations = wire.channels([(180, 10), (190, 21), (200, 15)])
        self.assertEqual(client.packet(), wire.moves(["TACKLE", "GROWL", "EMBER", "SPARK"], [10, 0, 6, 8]) + stations)
        cases = [
            (wire.keyword(4, 6) + wire.i64(41), wire.profile("KIM", level=9, types=(5, 6), sp=7, max_sp=120, xp=345)),
            (wire.keyword(4, 17), stations),
        ]
        for sent, answered in cases:
            client.answer_next = wire.i32(7) + sent
            client.packet()
            client.until(answered, 3)
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def entered_then(self, message, wait, **options):
        """The world with these options, entered; the message comes no sooner than wait seconds after the entry."""
        client, thread, result = self.world(unasked_login=True, unasked_world=True, **options)
        client.until(wire.new_map(1), 6)
        entered = time.monotonic()
        client.until(message, wait + 4)
        self.assertGreaterEqual(time.monotonic() - entered, wait - 0.1, "it came too soon")
        return client, thread, result

    def test_invite_trade_sends_the_walkers_invitation_and_answers_the_trade_from_the_inventory(self):
        client, thread, result = self.entered_then(wire.quick(10, wire.text("201")), server.INVITE_WAIT, invite="trade")
        client.answer_next = wire.i32(7) + wire.keyword(7, 4) + wire.i32(1)  # before the player accepts: nothing
        client.packet()
        client.none_within(wire.keyword(14, 2, 12), 0.5)
        usci, items = list(range(700, 707)), list(server.INVENTORY)
        before = inventory_list(4, 2, usci, items)
        # The selected CAP (place 1) goes and the YOYO comes, on the one inventory that (4,2) lists.
        usci, items = usci[:1] + usci[2:] + [707], items[:1] + items[2:] + [server.TRADE_GAIN]
        after = inventory_list(3, 11, usci, items)
        after_asked = inventory_list(4, 2, usci, items)
        cases = [
            (wire.keyword(7, 1) + wire.i32(41) + wire.keyword(4, 2), before),
            (wire.keyword(7, 4) + wire.i32(1), wire.quick(12, wire.field([1, 0]))),
            (wire.keyword(7, 2), wire.quick(12, wire.field([1, 1])) + after + after_asked),
            (wire.keyword(4, 2), after_asked + after),
        ]
        for sent, answered in cases:
            client.answer_next = wire.i32(7) + sent
            client.packet()
            client.until(answered, 3)
        # The value fields of each trade message, whatever follows it.
        stray = wire.byte(9)
        answer = (wire.keyword(7, 1) + wire.i32(41) + stray + wire.keyword(7, 4) + wire.i32(1) + stray +
                  wire.keyword(7, 2) + stray + wire.keyword(7, 3) + stray)
        self.assertEqual(
            wire.client_messages(wire.split(answer)),
            [(7, 1, [wire.i32(41)[1:]]), (None, None, [b"\x09"]), (7, 4, [wire.i32(1)[1:]]),
             (None, None, [b"\x09"]), (7, 2, []), (None, None, [b"\x09"]), (7, 3, []), (None, None, [b"\x09"])])
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_a_finished_trade_is_closed_by_its_cancel_and_a_new_invitation_trades_again(self):
        out = io.StringIO()
        with mock.patch("sys.stdout", out):
            client, thread, result = self.entered_then(wire.quick(10, wire.text("201")), server.INVITE_WAIT,
                                                       invite="trade")
            both_ok = wire.quick(12, wire.field([1, 1]))
            client.answered([(wire.keyword(7, 1) + wire.i32(41), b""), (wire.keyword(7, 2), both_ok),
                             (wire.keyword(7, 3), b""),
                             (wire.keyword(7, 1) + wire.i32(41), b""), (wire.keyword(7, 3), b"")], 3)
            client.close()
            thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)
        printed = out.getvalue()
        done = printed.index("trade done\n")
        self.assertLess(done, printed.index("trade closed\n"))
        self.assertLess(printed.index("trade closed\n"), printed.index("trade cancelled\n"))
        self.assertEqual(printed.count("trade done"), 1)

    def test_choices_nothing_answers_are_printed(self):
        """The radio's station (3,8), a signed note (3,5) and the answer to a move offer (3,4), each one line."""
        cases = [
            (wire.keyword(3, 8) + wire.byte(2), "radio channel 2\n"),
            (wire.keyword(3, 5) + wire.field(b"HELLO\0"), "note signed 'HELLO'\n"),
            (wire.keyword(3, 4) + wire.field(b"\x02\x03\x00") + wire.i32(77),
             "move offer answered 2 forgetting slot 3 item 77\n"),
        ]
        out = io.StringIO()
        with mock.patch("sys.stdout", out):
            client, thread, result = self.world(unasked_login=True, unasked_world=True)
            client.until(wire.new_map(1), 6)
            for sent, _ in cases:
                client.answer_next = wire.i32(7) + sent
                client.packet()
            client.packet()
            client.close()
            thread.join(timeout=12)
        for _, line in cases:
            self.assertIn(line, out.getvalue())

    def test_world_keeps_one_inventory_sent_after_the_first_entry_and_changed_by_use_toss_and_wear(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True)
        level = client.until(wire.new_map(1), 6)
        items = [list(entry) for entry in server.INVENTORY]
        usci = list(range(700, 707))

        def listed(group, number):
            return inventory_list(group, number, usci, items)
        self.assertNotIn(wire.keyword(3, 11), level)
        self.assertEqual(client.packet(), listed(3, 11))  # the exchange after the first entry
        self.assertIn(wire.item_record(700, 4, "POTION", "RESTORES\n20 HP", 2, 9, 3, 0x10), listed(3, 11))

        def use(index):
            items[index][4] -= 1
            if items[index][4] <= 0:
                del items[index], usci[index]

        def toss(index):
            del items[index], usci[index]

        def wear(index):
            items[index][6] ^= 0x08
        cases = [(wire.keyword(4, 2), None), (wire.keyword(12, 2) + wire.byte(0), lambda: use(0)),
                 (wire.keyword(12, 3) + wire.byte(1), lambda: wear(1)),
                 (wire.keyword(12, 3) + wire.byte(1), lambda: wear(1)),
                 (wire.keyword(12, 1) + wire.byte(6), lambda: toss(6)),
                 (wire.keyword(12, 2) + wire.byte(0), lambda: use(0)),
                 (wire.keyword(12, 2) + wire.byte(0), lambda: use(0)),  # the last potion: gone
                 (wire.keyword(12, 1) + wire.byte(40), None)]  # past the list: the list again
        for sent, change in cases:
            if change:
                change()
            client.answer_next = wire.i32(7) + sent
            client.packet()
            expected = (listed(4, 2) if sent == wire.keyword(4, 2) else b"") + listed(3, 11)
            client.until(expected, 3)
        self.assertEqual([entry[0] for entry in items], ["CAP", "SCARF", "BOOK", "KEY", "BOOTS"])

    def test_album_lists_the_album_item_and_sends_answers_and_keeps_tokens_4_and_9(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True, album=True)
        client.until(wire.new_map(1), 6)
        album = wire.world_tokens([(4, 1), (9, 1)])
        entry = client.packet()  # the exchange after the first entry: the inventory, then the tokens
        self.assertTrue(entry.endswith(album), entry)
        self.assertIn(wire.item_record(707, 76, "TRIVIA", "", 5, 1, 1, 0), entry)
        cases = [(wire.keyword(4, 7), album),
                 (wire.keyword(3, 9) + wire.i32(2) + wire.byte(1), wire.world_tokens([(2, 1), (4, 1), (9, 1)])),
                 (wire.keyword(4, 7), wire.world_tokens([(2, 1), (4, 1), (9, 1)]))]
        for sent, answered in cases:
            client.answer_next = wire.i32(7) + sent
            client.packet()
            client.until(answered, 3)
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_without_album_4_7_is_not_answered_and_no_tokens_come_at_entry(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True)
        client.until(wire.new_map(1), 6)
        self.assertNotIn(wire.keyword(4, 8), client.packet())
        client.answer_next = wire.i32(7) + wire.keyword(4, 7)
        client.packet()
        client.none_within(wire.keyword(4, 8), 0.5)
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_neighbours_place_a_bag_and_berthold1_who_answer_pick_up_and_wallet(self):
        out = io.StringIO()
        self.enterContext(mock.patch("sys.stdout", out))
        client, thread, result = self.world(unasked_login=True, unasked_world=True, neighbours=True, start=(1, 6, 5, 4))
        client.until(wire.new_map(1), 6)
        entered = time.monotonic()
        # After the level, a snapshot of their own: left of the start stands a door, so the bag lies on the cell
        # beyond it; every record of the level is kept as it stands (its id alone).
        bag = wire.entity_record(223, product=51, x=4 * 16, y=5 * 16, name="BAG", colours4=(0, 37160, 63684, 0))
        arrivals = client.until(bag, 3)
        self.assertIn(wire.entity_record(222) + wire.keyword(2, 2), arrivals)
        self.assertIn(wire.entity_record(224, product=190, x=6 * 16, y=6 * 16, direction=2, name="BERTHOLD1",
                                         colours4=server.BERTHOLD_COLOURS), arrivals)
        self.assertNotEqual(server.BERTHOLD_COLOURS, server.OWN_COLOURS)
        client.answer_next = wire.i32(7) + wire.keyword(2, 19) + wire.i32(223)
        client.packet()
        taken = client.until(wire.entity_record(223, remove=True), 3)
        # Every other record of the level is kept as it stands: its id alone.
        self.assertIn(wire.entity_record(222) + wire.keyword(2, 2), taken)
        client.answer_next = wire.i32(7) + wire.keyword(2, 19) + wire.i32(223)  # gone: nothing more
        client.packet()
        client.none_within(wire.keyword(2, 1), 0.5)
        client.answer_next = wire.i32(7) + wire.keyword(4, 8) + wire.i32(224)
        client.packet()
        card = wire.keyword(4, 15) + wire.i64(123456789012) + wire.text("BERTHOLD1") + wire.byte(0) + wire.i32(5)
        client.until(card, 3)  # code 123456789012, money 5
        asked = time.monotonic()
        client.until(wire.quick(10, wire.text("224")), 3)
        self.assertGreaterEqual(time.monotonic() - asked, 0.8)
        # His invitation leads into a trade the server plays: YES (7,1), then a selection is answered.
        client.answered([(wire.keyword(7, 1) + wire.i32(41), b""),
                         (wire.keyword(7, 4) + wire.i32(1), wire.quick(12, wire.field([1, 0])))], 3)
        # No walker invites as --invite trade's does: the server says "trade inviting" when one would.
        left = server.INVITE_WAIT + 0.5 - (time.monotonic() - entered)
        client.none_within(wire.quick(10, wire.text("201")), max(0.5, left))
        self.assertNotIn("trade inviting", out.getvalue())

    def test_props_follow_their_level_in_a_snapshot_of_their_own_that_keeps_the_other_records(self):
        manifest = MANIFEST + "prop\t1\t9\t3\t19\tRADIO\nprop\t1\t10\t3\t30\tRECYCLER\n"
        radio = wire.entity_record(450, product=19, x=9 * 16, y=3 * 16, direction=2, name="RADIO")
        recycler = wire.entity_record(451, product=30, x=10 * 16, y=3 * 16, direction=2, name="RECYCLER")
        # A snapshot removes what it leaves out: the walkers, doors and traps (and the neighbours) stay by their ids.
        level = [wire.entity_record(i) for i in (201, 202, 301, 302, 400, 401, 402)]
        neighbours = [wire.entity_record(i) for i in (222, 225, 223, 224)]
        for props, with_neighbours in ((True, False), (False, False), (True, True)):
            with self.subTest(props=props, neighbours=with_neighbours):
                client, thread, result = self.world(manifest=manifest, unasked_login=True, unasked_world=True,
                                                    props=props, neighbours=with_neighbours)
                client.until(wire.new_map(1), 6)
                if not props:
                    client.none_within(wire.keyword(2, 1), 1.0)
                elif not with_neighbours:
                    self.assertEqual(client.packet(), wire.snapshot(level + [radio, recycler]))
                else:
                    self.assertEqual(client.packet(), wire.snapshot(level + neighbours + [radio, recycler]))
                    # The snapshot that brings the bag and BERTHOLD1 keeps the props.
                    arrivals = client.until(wire.entity_record(223, product=51), 3)
                    self.assertIn(wire.entity_record(450) + wire.entity_record(451) + wire.keyword(2, 2), arrivals)
                client.close()
                thread.join(timeout=12)
                self.assertEqual(result.get("code"), 0)

    def test_the_world_answers_its_inventory_and_coins_and_pays_for_a_recycled_item(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True)
        client.until(wire.new_map(1), 6)
        inventory = server.Inventory()  # the list the world keeps, as it starts
        self.assertEqual([i[1] for i in inventory.items], ["POTION", "CAP", "SCARF", "BOOK", "KEY", "BOOTS", "ROPE"])
        whole = inventory.answer(4, 2, [])
        del inventory.items[2]  # the scarf, recycled
        asked = wire.keyword(4, 2) + wire.keyword(9, 15)
        cases = [
            (wire.keyword(4, 2), whole),
            (wire.keyword(9, 15), wire.currencies(500, 5, 120)),
            (wire.keyword(9, 14) + wire.byte(2) + asked,
             inventory.answer(4, 2, []) + wire.currencies(500, 7, 121) + wire.keyword(8, 7) + wire.byte(2) +
             wire.field([0, 1])),
            (wire.keyword(9, 14) + wire.byte(99) + wire.keyword(9, 15), wire.currencies(500, 7, 121)),
        ]
        for sent, answered in cases:
            client.answer_next = wire.i32(7) + sent
            client.packet()
            self.assertEqual(client.until(answered, 3), answered)
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_hostile_after_turns_to_packets_led_by_the_screens_messages(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True, hostile_after=0.5)
        client.until(wire.new_map(1), 6)
        leads = [wire.keyword(*k) for k in server.SCREEN_KEYWORDS] + \
                [wire.keyword(14, 2, sub) for sub in server.SCREEN_QUICK]
        led, end = 0, time.monotonic() + 3.0
        while time.monotonic() < end:
            packet = client.packet()
            led += any(packet.startswith(lead) for lead in leads)
            self.assertNotIn(wire.keyword(14, 2, 5), packet)
        self.assertGreater(led, 10)

    def test_hostile_on_cue_turns_to_hostile_packets_only_once_cued(self):
        rng = random.Random(2411)
        first = next(p for p in iter(lambda: server.screen_hostile_packet(rng), None)
                     if wire.keyword(14, 2, 5) not in p)
        self.addCleanup(server.HOSTILE_CUE.clear)
        client, thread, result = self.world(unasked_login=True, unasked_world=True, hostile_on_cue=True)
        client.until(wire.new_map(1), 6)
        client.none_within(first, 1.5)
        server.HOSTILE_CUE.set()
        client.until(first, 3)

    def test_offer_move_sends_quick_18_after_the_entry_and_answers_the_moves_asked(self):
        offer = wire.quick(18, wire.text("SLAM"))
        client, thread, result = self.entered_then(offer, server.OFFER_WAIT, offer_move="SLAM")
        client.answer_next = wire.i32(7) + wire.keyword(4, 4)
        client.packet()
        # The four moves the player was sent, which "you can only know four moves!" speaks of.
        known = wire.moves(["TACKLE", "GROWL", "EMBER", "SPARK"], [10, 0, 6, 8])
        client.until(known, 3)
        self.assertTrue(known.startswith(wire.keyword(4, 3) + wire.byte(4) + wire.byte(1) + wire.text("TACKLE")))
        client.none_within(offer, 1.0)  # one offer
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_a_move_offered_is_one_the_player_does_not_know(self):
        self.assertEqual(server.offered_move("SLAM"), "SLAM")
        for known in ("TACKLE", "GROWL", "EMBER", "SPARK"):
            with self.assertRaises(server.argparse.ArgumentTypeError, msg=known) as refused:
                server.offered_move(known)
            # The refusal names what may be offered instead.
            self.assertIn("his four moves are TACKLE, GROWL, EMBER, SPARK", str(refused.exception))

    def test_the_player_goes_by_one_name_in_the_menus_the_chat_and_the_match(self):
        name = server.OWN_PROFILE["name"]
        self.assertEqual(name, "KIM")
        self.assertEqual(server.ECHO[1], name)
        self.assertEqual(server.Match.hero(100, 0), wire.fighter(41, 190, name, 100, 100, 0, (1560, 39, 62400, 63999)))

    def test_match_moves_list_parses_ids_ranges_and_aimed_entries(self):
        for text, expected in [("18", ((18, 2, 0),)), ("29-31", ((29, 2, 0), (30, 2, 0), (31, 2, 0))),
                               ("205:1:0,41", ((205, 1, 0), (41, 2, 0))), ("0,255:2:4", ((0, 2, 0), (255, 2, 4)))]:
            self.assertEqual(server.match_moves(text), expected)
        for text in ("", "a", "1-", "256", "1:2", "3-1x", "-1", "5:1:300"):
            with self.assertRaises(server.argparse.ArgumentTypeError, msg=text):
                server.match_moves(text)

    def test_match_moves_follow_the_opening_speech_as_move_animations(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True, match=0.1,
                                            match_moves=server.match_moves("29-30,205:1:0"))
        client.until(wire.new_map(1), 6)
        client.position(160, 160)
        client.answer_next = wire.i32(7) + wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(160) + wire.i32(160)
        client.packet()
        opening = client.until(wire.start_match(0), 3)
        # Read back field by field (a length, then the bytes): the event id 1, kind 24, five values (the move id, two
        # zeros, the side and the position), and no text.
        speech = wire.match_event(1, 2, (), "A WILD ONE!")
        tail = opening[opening.index(speech) + len(speech):]
        head = wire.keyword(10, 3) + wire.i32(1)
        moves = []
        while tail:
            self.assertEqual(tail[:len(head)], head)
            tail = tail[len(head):]
            fields = []
            while tail and not tail.startswith(head):
                fields.append(tail[1:1 + tail[0]])
                tail = tail[1 + tail[0]:]
            self.assertEqual(fields[:2] + fields[-1:], [b"\x18", b"\x05", b"\x00"])
            moves.append(tuple(f[0] for f in fields[2:-1]))
        self.assertEqual(moves, [(29, 0, 0, 2, 0), (30, 0, 0, 2, 0), (205, 0, 0, 1, 0)])
        client.close()
        thread.join(timeout=12)

    def test_match_follows_the_first_passage_report_asks_each_round_and_the_level_comes_again(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True, match=0.3, match_special=1)
        client.until(wire.new_map(1), 6)
        client.position(160, 160)
        client.none_within(wire.keyword(10, 1), 0.5)  # no match before the passage report
        client.answer_next = wire.i32(7) + wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(160) + wire.i32(160)
        client.packet()
        reported = time.monotonic()
        match = client.until(wire.start_match(1), 3)
        self.assertGreaterEqual(time.monotonic() - reported, 0.25)
        colours = (1560, 39, 62400, 63999)

        def hero(played):
            return wire.fighter(41, 190, "KIM", 100, 100, played, colours)
        hedgehog = wire.fighter(5001, 106, "HEDGEHOG", 50, 50, 0, (0, 13098, 31109, 45878))
        offered = wire.options(((1, "FIGHT"), (3, "PASS")))
        self.assertEqual(match, wire.start_match(1) + wire.sides_update(1, 1, 1, hero(0)) +
                         wire.sides_update(1, 2, 1, hedgehog) + offered +
                         wire.moves(("TACKLE", "GUARD"), ranges=(8, 1)) + wire.match_event(1, 2, (), "A WILD ONE!"))
        client.none_within(wire.keyword(10, 3), 0.3)  # the round waits for the choice

        # PASS: kind 15, the opponent's turn with no options and the hero played, then round two under a new id.
        client.answer_next = wire.i32(7) + wire.keyword(10, 3) + wire.byte(1) + wire.byte(0)
        client.packet()
        first = client.until(wire.match_event(2, 15, (1, 0)), 3)
        self.assertTrue(first.startswith(wire.sides_update(2, 1, 1, hero(1)) + wire.sides_update(2, 2, 1, hedgehog) +
                                         wire.match_event(2, 15, (1, 0)) + wire.options(())), first.hex(" "))
        self.assertIn(wire.match_event(2, 23, (2, 0), "TACKLE"), first)
        self.assertTrue(first.endswith(wire.sides_update(3, 1, 1, hero(0)) + wire.sides_update(3, 2, 1, hedgehog) +
                                       offered + wire.match_event(3, 6)), first.hex(" "))

        # TACKLE on target 0: kind 23 with its name, 24 and 26 on the target, the opponent's turn, the ending.
        client.answer_next = wire.i32(7) + wire.keyword(10, 4) + wire.byte(0) + wire.byte(0)
        client.packet()
        second = client.until(wire.match_event(4, 23, (1, 0), "TACKLE"), 3)
        for part in (wire.match_event(4, 23, (1, 0), "TACKLE") + wire.match_event(4, 24, (2, 0, 0, 1, 0)) +
                     wire.match_event(4, 26, (2, 0, 1, 1, 10)), wire.match_event(4, 23, (2, 0), "TACKLE")):
            self.assertIn(part, second)
        self.assertTrue(second.endswith(wire.match_event(4, 5, (), "YOU WON!") + wire.match_event(4, 9, (0, 0, 50)) +
                                        wire.match_event(4, 8)), second.hex(" "))
        client.answer_next = wire.i32(7) + wire.keyword(10, 3) + wire.byte(1) + wire.byte(0)
        client.packet()
        client.none_within(wire.keyword(10, 3), 0.3)  # a choice after the last round asks for nothing

        client.answer_next = wire.i32(7) + wire.keyword(10, 2)
        client.packet()
        client.none_within(wire.keyword(11, 1), 0.3)  # one concluded is not the end
        client.answer_next = wire.i32(7) + wire.keyword(10, 2)
        client.packet()
        level = client.until(wire.new_map(1), 3)
        self.assertIn(wire.client_entity(41, 2, 160, 160, "KIM", 190, 0, colours), level)
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_matches_each_armed_by_the_passage_report_after_the_level_that_ended_the_one_before(self):
        client, thread, result = self.world(unasked_login=True, unasked_world=True, match=0.1, match_rounds=1,
                                            matches=2)
        client.until(wire.new_map(1), 6)
        client.position(160, 160)
        passage = wire.i32(7) + wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(160) + wire.i32(160)
        tackle = wire.i32(7) + wire.keyword(10, 4) + wire.byte(0) + wire.byte(0)
        concluded = wire.i32(7) + wire.keyword(10, 2)
        for number in (1, 2):
            with self.subTest(match=number):
                client.none_within(wire.keyword(10, 1), 0.4)  # each match waits for its passage report
                client.answer_next = passage
                client.packet()
                self.assertIn(wire.match_event(1, 2, (), "A WILD ONE!"), client.until(wire.start_match(0), 3))
                client.answer_next = tackle
                client.packet()
                client.until(wire.match_event(2, 5, (), "YOU WON!"), 3)
                for _ in range(2):
                    client.answer_next = concluded
                    client.packet()
                client.until(wire.new_map(1), 3)
        client.answer_next = passage
        client.packet()
        client.none_within(wire.keyword(10, 1), 0.4)  # two in all
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_world_echoes_each_chat_message_from_the_player(self):
        client, thread, result = self.world(unasked_login=True)
        client.packet()  # the greeting
        client.until(wire.logged_in(), 4)
        cases = [(b"Hi", b"Hi"), (b"", b""), (bytes([170, 175, 0xC3, 0xA5]), bytes([170, 175, 0xC3, 0xA5])),
                 (b"/s 123 HI\0after", b"/s 123 HI")]
        for sent, echoed in cases:
            client.answer_next = wire.i32(7) + wire.keyword(14, 4) + wire.text(b"\x15") + wire.text(sent)
            client.packet()
            client.until(wire.chat_message(server.ECHO[0], "KIM", echoed), 2)
        client.answer_next = wire.i32(7) + wire.keyword(14, 4) + wire.text(b"\x15")  # no text: no echo
        client.packet()
        client.none_within(wire.keyword(14, 5), 0.5)
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_world_answers_the_contacts_and_an_added_code_with_the_list(self):
        client, thread, result = self.world(unasked_login=True)
        client.packet()  # the greeting
        client.until(wire.logged_in(), 4)
        seven = [(0, 42, "", 0), (0, 1234567890123, "", 2), (51, 123456789012, "bob", 0), (52, 7, "dee", 0),
                 (53, 8, "eve", 0), (54, 9, "fay", 0), (55, 10, "gus", 0)]
        cases = [
            (wire.keyword(4, 3), wire.contacts(seven)),
            (wire.keyword(6, 1) + wire.i64(100000000001), wire.contacts([(56, 100000000001, "NEWPAL", 0)] + seven)),
        ]
        client.answered(cases, 2)
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    FIRST_LEVEL = wire.new_map(1) + wire.client_entity(41, 2, 160, 160, "KIM", 190, 0, (1560, 39, 62400, 63999))

    def test_a_flood_follows_the_first_world_entry_a_packet_every_period(self):
        cases = [
            ("items", lambda p: self.assertEqual(p, wire.received_item("FLOOD POTION", 1, 0) * 1340)),
            ("chat", self.check_chat_flood),
            ("maps", lambda p: self.assertEqual(p.count(wire.keyword(11, 1)), 1000)),
            ("invitations", lambda p: self.check_unit_flood(p, server.FLOOD_INVITATION, 2222)),
            ("rooms", lambda p: self.check_unit_flood(p, server.FLOOD_ROOM, 155)),
            ("inventories", lambda p: self.check_unit_flood(p, server.FLOOD_INVENTORY, 952)),
        ]
        for kind, check in cases:
            with self.subTest(kind), mock.patch.multiple(server, LOGIN_WAIT=0.2, WORLD_WAIT=0.2, FLOOD_SETTLE=0.3):
                client, thread, result = self.world(unasked_login=True, unasked_world=True, flood=kind)
                entered = client.until(self.FIRST_LEVEL, 4)
                self.assertNotIn(wire.keyword(12, 1), entered)
                if kind == "inventories":  # the item screen's request for the items begins it
                    client.answer_next = wire.i32(7) + wire.keyword(4, 2)
                    client.until(wire.keyword(3, 11), 4)
                floods = []
                while len(floods) < 2:
                    data = client.whole_packet()
                    if len(data) > 1400:
                        floods.append((time.monotonic(), data))
                    else:
                        self.assertEqual(data, wire.HEARTBEAT)  # heartbeats between the flood's packets
                self.assertGreaterEqual(floods[1][0] - floods[0][0], server.FLOOD_PERIOD - 0.05)
                for _, packet in floods:
                    self.assertLessEqual(len(packet), wire.MAX_PACKET)
                    check(packet)
                client.close()
                thread.join(timeout=12)
                self.assertEqual(result.get("code"), 0)

    def test_a_flood_of_period_0_takes_every_exchange(self):
        with mock.patch.multiple(server, LOGIN_WAIT=0.2, WORLD_WAIT=0.2, FLOOD_SETTLE=0.3):
            client, thread, result = self.world(unasked_login=True, unasked_world=True, flood="rooms",
                                                flood_period=0.0)
            client.until(self.FIRST_LEVEL, 4)
            while len(client.whole_packet()) <= 1400:
                pass  # heartbeats until the flood begins
            for _ in range(3):  # then no heartbeat between its packets
                self.check_unit_flood(client.whole_packet(), server.FLOOD_ROOM, 155)
            client.close()
            thread.join(timeout=12)
            self.assertEqual(result.get("code"), 0)

    def check_unit_flood(self, packet, unit, units):
        """As many of the unit as one receive holds."""
        self.assertEqual(packet, unit * units)
        self.assertGreater(len(packet) + len(unit), wire.MAX_PACKET)

    def check_chat_flood(self, packet):
        """Lines whose name, colon and message pass the client's 207 bytes, as many as one receive holds."""
        self.assertEqual(packet, server.FLOOD_CHAT_LINE * server.FLOOD_CHAT_LINES)
        self.assertGreater(len(packet) + len(server.FLOOD_CHAT_LINE), wire.MAX_PACKET)
        fields = wire.split(server.FLOOD_CHAT_LINE)
        name, message = wire.field_text(fields[2]), wire.field_text(fields[3])
        self.assertGreater(len(name) + 1 + len(message), 207)

    def test_a_map_flood_walks_the_levels_and_places_the_player_on_the_last(self):
        folder = tempfile.mkdtemp(prefix="glimmerkin-world-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "manifest.tsv")
        with open(path, "w") as f:
            f.write(MANIFEST)
        flood = server.Flood("maps", server.World(None, server.read_manifest(path)))
        packet = flood.packet()
        changes = [wire.field_int(f) for f in wire.split(packet)[2::3][:999]]
        self.assertEqual(changes[:4], [1, 3, 4, 1])
        self.assertTrue(packet.endswith(flood.world.level_packet(1, 10, 10, server.DOWN)))
        self.assertEqual(flood.world.level.id, 1)
        self.assertEqual(flood.world.place, (1, 10, 10, server.DOWN))  # where a later CONTINUE finds him
        flood.packets = 1
        self.assertTrue(flood.packet().startswith(wire.new_map(3) + wire.new_map(4)))

    def rest_at(self, client, x, y, seconds, until=None):
        """Reports the position every packet for the time, or until a packet holds the bytes; returns that packet."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            client.position(x, y)
            data = client.packet()
            if until is not None and until in data:
                return data
            self.assertNotIn(wire.keyword(11, 1), data)
            time.sleep(0.02)
        self.assertIsNone(until, f"no packet with {until.hex(' ') if until else ''} within {seconds}s")

    def test_resting_on_the_secret_door_or_the_hole_orders_map_3_as_a_door_would(self):
        for name, x in [("secret door", 193), ("hole", 225)]:
            with self.subTest(name):
                client, thread, result = self.world(scenario="traps", start="secret-door", unasked_login=True,
                                                    unasked_world=True)
                level = client.until(wire.new_map(1), 6)
                self.assertIn(wire.client_entity(41, 4, 176, 160, "KIM", 190, 0, (1560, 39, 62400, 63999)), level)
                self.rest_at(client, x, 160, 2.5)  # on it before any passage report: nothing
                client.answer_next = wire.i32(7) + wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(176) + \
                    wire.i32(160)
                client.packet()
                started = time.monotonic()
                for step in range(x - 12, x, 2):  # still stepping on: the rest begins at the last position
                    self.rest_at(client, step, 160, 0.3)
                level = self.rest_at(client, x, 160, 4.0, until=wire.new_map(3))
                self.assertGreaterEqual(time.monotonic() - started, 2.0 + 6 * 0.3)
                self.assertTrue(level.startswith(wire.new_map(3) + wire.client_entity(
                    41, 1, 80, 128, "KIM", 190, 0, (1560, 39, 62400, 63999))))
                client.close()
                thread.join(timeout=12)
                self.assertEqual(result.get("code"), 0)

    def test_world_without_unasked_log_in_waits(self):
        client, thread, result = self.world(seconds=4.0, unasked_login=False)
        client.packet()
        client.none_within(wire.logged_in(), 2.6)
        client.close()
        thread.join(timeout=6)
        self.assertEqual(result.get("code"), 0)


STORY_MANIFEST = MANIFEST + """level\t5\ttruck.nvq\t4\t7
door\t5\t4\t8\t1\t1\ted\t1
lane\t5\t1\t6\t4
character\t1\t3\t3\t270\t0\tGUARD
character\t3\t7\t7\t213\t0\tGRANDPA
character\t5\t9\t9\t53\t9080\tZAV CHIP
"""


class StoryScenarioTest(unittest.TestCase):
    start = ServerTest.start
    world = WorldScenarioTest.world

    def test_manifest_characters_become_the_cast(self):
        folder = tempfile.mkdtemp(prefix="glimmerkin-story-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "manifest.tsv")
        with open(path, "w") as f:
            f.write(STORY_MANIFEST + "character\t9\t1\t1\t208\t0\tPROF\ncharacter\t1\t1\n")
        levels = server.read_manifest(path)
        self.assertEqual(levels[1].cast, [(3, 3, 270, 0, "GUARD")])
        self.assertEqual(levels[5].cast, [(9, 9, 53, 9080, "ZAV CHIP")])
        self.assertEqual(levels[4].cast, [])
        self.assertNotIn(9, levels)
        story = server.Story(None, levels)
        self.assertEqual(story.characters(levels[5]),
                         [wire.entity_record(500, product=53, x=144, y=144, direction=2, name="ZAV CHIP",
                                             colours4=(0, 9080, 63217, 63999))])
        self.assertEqual(story.characters(levels[3]),
                         [wire.entity_record(500, product=213, x=112, y=112, direction=2, name="GRANDPA")])

    def test_the_ride_brings_map_1_and_the_rest_home_door_map_3_with_token_2_marked(self):
        client, thread, result = self.world(scenario="story", manifest=STORY_MANIFEST, unasked_login=True,
                                            unasked_world=True)
        client.packet()
        client.until(wire.logged_in(), 4)
        own = (41, 190, 0, (1560, 39, 62400, 63999))
        level = client.until(wire.new_map(5), 3)
        doors_5 = [wire.entity_record(301, product=12, x=64, y=128, name="ed", friend_code=1)]
        chip = wire.entity_record(500, product=53, x=144, y=144, direction=2, name="ZAV CHIP",
                                  colours4=(0, 9080, 63217, 63999))
        self.assertEqual(level, wire.world_tokens([(1, 0), (2, 0), (3, 0)]) + wire.new_map(5) +
                         wire.client_entity(41, 2, 64, 112, "KIM", *own[1:]) + wire.snapshot(doors_5 + [chip]))
        client.position(192, 64)
        client.udp.settimeout(0.3)
        with self.assertRaises(socket.timeout):
            client.udp.recvfrom(2048)  # no walkers pace

        # The ride ends: the passage report and token 1's completion in one answer bring map 1 at its spawn.
        client.answer_next = (wire.i32(7) + wire.keyword(3, 9) + wire.i32(1) + wire.keyword(14, 3) +
                              wire.text(b"\x02") + wire.i32(64) + wire.i32(64))
        client.packet()
        level = client.packet()
        guard = wire.entity_record(500, product=270, x=48, y=48, direction=2, name="GUARD")
        self.assertTrue(level.startswith(wire.world_tokens([(1, 1), (2, 0), (3, 0)]) + wire.new_map(1) +
                                         wire.client_entity(41, 2, 160, 160, "KIM", *own[1:])), level.hex(" "))
        self.assertTrue(level.endswith(guard), level.hex(" "))
        client.position(80, 80)  # on the door to map 3 before map 1's passage report: nothing
        client.none_within(wire.keyword(11, 1), 0.5)

        client.position(160, 176)
        client.answer_next = wire.i32(7) + wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(160) + wire.i32(176)
        client.packet()
        client.position(80, 70)  # a walk onto the door takes it only where it ends
        client.none_within(wire.keyword(11, 1), 0.3)
        client.position(80, 80)
        level = client.until(wire.new_map(3), 2)
        self.assertTrue(level.startswith(wire.world_tokens([(1, 1), (2, 1), (3, 0)]) + wire.new_map(3)), level.hex(" "))
        self.assertIn(wire.entity_record(500, product=213, x=112, y=112, direction=2, name="GRANDPA"), level)

        # The grandmother's ending completes token 3, twice if the client repeats it: the list answers each.
        for _ in range(2):
            client.answer_next = wire.i32(7) + wire.keyword(3, 9) + wire.i32(3)
            client.packet()
            self.assertEqual(client.packet(), wire.world_tokens([(1, 1), (2, 1), (3, 1)]))
        client.answer_next = wire.i32(7) + wire.keyword(3, 9) + wire.i32(1)  # a repeated ride orders nothing
        client.packet()
        self.assertEqual(client.packet(), wire.world_tokens([(1, 1), (2, 1), (3, 1)]))
        client.close()
        thread.join(timeout=12)
        self.assertEqual(result.get("code"), 0)

    def test_the_story_needs_its_levels(self):
        client, thread, result = self.world(seconds=3.0, scenario="story", manifest=MANIFEST)
        thread.join(timeout=6)
        self.assertEqual(result.get("code"), 1)


def load_tests(loader, tests, pattern):
    """Each scenario starts the server and waits on its clock, so CTest runs the checks in parts, side by
    side: `server_test.py PART PARTS` runs every PARTS-th check from the PART-th (1-based); no argument
    runs them all."""
    if len(sys.argv) < 3:
        return tests
    part, parts = int(sys.argv[1]), int(sys.argv[2])

    def cases(suite):
        for each in suite:
            yield from cases(each) if isinstance(each, unittest.TestSuite) else [each]

    return unittest.TestSuite(case for i, case in enumerate(cases(tests)) if i % parts == part - 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
