"""The test server against a scripted client on loopback: it speaks first and stays lock-step."""
import io
import socket
import threading
import time
import unittest

import ciphers
import server
import wire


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

    def test_hostile_packets_are_bounded_and_never_terminate(self):
        import random
        rng = random.Random(1)
        for _ in range(2000):
            packet = server.hostile_packet(rng)
            self.assertTrue(1 <= len(packet) <= 1400)


if __name__ == "__main__":
    unittest.main()
