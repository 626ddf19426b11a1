"""The real program against a hostile server for a bounded time: it stays up, clean under the sanitizers."""
import os
import sys

from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for

SECONDS = float(os.environ.get("GLIMMERKIN_HOSTILE_SECONDS", "30"))


def test_hostile_server_leaves_the_client_running(binary):
    tcp, udp = free_ports()
    server = Server("hostile", tcp, udp, seconds=SECONDS)
    client = Client(binary, tcp, udp)
    try:
        assert wait_for(lambda: len(server.client_packets()) >= 1, 20), server.output()
        assert not wait_for(lambda: client.process.poll() is not None, SECONDS), client.output()[-4000:]
        assert len(server.client_packets()) > 1, server.output()[-2000:]
        assert not sanitizer_report(client.output()), client.output()[-4000:]
        code = client.terminate()
        assert code == 0, f"exit code {code}: {client.output()[-2000:]}"
    finally:
        client.cleanup()
        server.stop()


if __name__ == "__main__":
    run_cases([test_hostile_server_leaves_the_client_running], sys.argv[1])
