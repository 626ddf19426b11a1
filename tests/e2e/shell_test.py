"""The real program against the test server: its first answer, its exits, and the critical-error screen."""
import sys

from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for

import ciphers  # noqa: E402  (the test server's modules, on the path client.py sets)
import wire  # noqa: E402

VERSION = wire.keyword(1, 2) + wire.text("2411")
FIRST_ANSWER_FAILURES = ("unexpected first answer", "54-byte first answer", "the hash block deciphers")


def session(binary, scenario, settings=None, credentials=None, extra=(), seconds=60):
    tcp, udp = free_ports()
    server = Server(scenario, tcp, udp, seconds=seconds, extra=extra)
    client = Client(binary, tcp, udp, settings=settings, credentials=credentials)
    return server, client


def ends_cleanly(client):
    code = client.terminate()
    assert code == 0, f"exit code {code}: {client.output()[-2000:]}"
    assert not sanitizer_report(client.output()), client.output()[-4000:]


def test_first_answer_is_the_version_twice(binary):
    server, client = session(binary, "first_answer")
    try:
        assert wait_for(lambda: len(server.client_packets()) >= 1, 20), server.output()
        assert server.client_packets()[0] == wire.i32(0) + VERSION + VERSION, server.client_packets()[0].hex(" ")
        assert not any(f in server.output() for f in FIRST_ANSWER_FAILURES), server.output()
        ends_cleanly(client)
    finally:
        client.cleanup()
        server.stop()


def test_remembered_hash_goes_once_between_the_versions(binary):
    server, client = session(binary, "first_answer", settings={"enable_hashed_credentials": 1}, credentials="h4sh",
                             extra=("--remembered-hash", "h4sh"))
    try:
        assert wait_for(lambda: len(server.client_packets()) >= 2, 20), server.output()
        first, *later = server.client_packets()
        head = wire.i32(0) + VERSION + wire.keyword(1, 4) + bytes([24])
        assert len(first) == 54 and first.startswith(head) and first.endswith(VERSION), first.hex(" ")
        assert ciphers.password_text(first[len(head):len(head) + 24], ciphers.STARTUP_KEY) == "h4sh"
        assert not any(f in server.output() for f in FIRST_ANSWER_FAILURES), server.output()
        # Slot 0 was emptied: the hash never goes again.
        for packet in later:
            assert wire.keyword(1, 4) not in packet, packet.hex(" ")
        ends_cleanly(client)
    finally:
        client.cleanup()
        server.stop()


def test_lost_connection_stays_on_the_critical_error_screen(binary):
    server, client = session(binary, "close", settings={"generate_trace_file": 1})
    try:
        lost = "Lost connection with server... (16)"
        assert wait_for(lambda: lost in client.fault_log(), 20), client.output()[-2000:]
        # The screen holds the program until it is closed.
        assert not wait_for(lambda: client.process.poll() is not None, 2), client.output()[-2000:]
        ends_cleanly(client)
    finally:
        client.cleanup()
        server.stop()


def test_nothing_listening_keeps_running_and_ends_at_once(binary):
    tcp, udp = free_ports()
    client = Client(binary, tcp, udp, settings={"generate_trace_file": 1})
    try:
        assert not wait_for(lambda: client.process.poll() is not None, 3), client.output()[-2000:]
        code = client.terminate(seconds=1)
        assert code == 0, f"exit code {code}: {client.output()[-2000:]}"
        log = client.fault_log()
        assert log.endswith("The application has exited normally.\n\nNo errors were found during execution."), log
    finally:
        client.cleanup()


if __name__ == "__main__":
    run_cases([test_first_answer_is_the_version_twice, test_remembered_hash_goes_once_between_the_versions,
               test_lost_connection_stays_on_the_critical_error_screen,
               test_nothing_listening_keeps_running_and_ends_at_once], sys.argv[1])
