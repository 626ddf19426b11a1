"""The real program against a hostile server for a bounded time, started with and without a remembered hash (so
on the partner logo or the log-in screen, and on whatever screens the random packets lead to): it keeps answering
to the end, its resident memory stays bounded, and it stays clean under the sanitizers."""
import os
import sys
import time

import pace
from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from liveness import resident_mb

SECONDS = float(os.environ.get("GLIMMERKIN_HOSTILE_SECONDS", "30"))
LAST = 5.0  # the closing seconds in which answers must still come, about one per packet
RSS_GROWTH_MB = 48


def timed_packets(server):
    """(time, direction) of every TCP packet of the transcript."""
    packets = []
    with open(server.transcript_path) as f:
        for line in f:
            parts = line.split(maxsplit=3)
            if len(parts) >= 3 and parts[1] in ("S>C", "C>S"):
                packets.append((float(parts[0]), parts[1]))
    return packets


def memory_bounded(client, seconds):
    """Watches the program's resident memory for the time: it keeps running and grows less than RSS_GROWTH_MB."""
    started = time.monotonic()
    baseline = peak = resident_mb(client.process.pid)
    while time.monotonic() - started < seconds and client.process.poll() is None:
        peak = max(peak, resident_mb(client.process.pid))
        time.sleep(0.25)
    assert client.process.poll() is None, client.output()[-4000:]
    assert peak - baseline < RSS_GROWTH_MB, f"resident memory grew from {baseline:.0f} MB to {peak:.0f} MB"


def keeps_answering(server):
    """In the transcript's last seconds the packets came at their pace and the program answered about each."""
    packets = timed_packets(server)
    end = max(t for t, d in packets if d == "S>C")
    sent = sum(1 for t, d in packets if d == "S>C" and t > end - LAST)
    answered = sum(1 for t, d in packets if d == "C>S" and t > end - LAST)
    # A client that stops answering gets a packet only every half second.
    assert sent > 2 * LAST, f"only {sent} packets in the last {LAST:.0f} s: the exchange slowed down"
    assert answered >= 0.8 * sent, f"{answered} answers to {sent} packets in the last {LAST:.0f} s"


def hostile_run(binary, credentials):
    tcp, udp = free_ports()
    server = Server("hostile", tcp, udp, seconds=SECONDS)
    # The sanitizer's quarantine of freed blocks would otherwise count as growth.
    env = dict(os.environ, SDL_VIDEODRIVER="dummy",
               ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=16")
    settings = {"enable_hashed_credentials": 1} if credentials else None
    client = Client(binary, tcp, udp, env=env, credentials=credentials, settings=settings)
    try:
        assert wait_for(lambda: len(server.client_packets()) >= 1, 20), server.output()
        settle = min(3.0, SECONDS / 4)
        pace.pause(settle)
        memory_bounded(client, SECONDS - 1 - settle)
        keeps_answering(server)
        assert not sanitizer_report(client.output()), client.output()[-4000:]
        code = client.terminate()
        assert code == 0, f"exit code {code}: {client.output()[-2000:]}"
    finally:
        client.cleanup()
        server.stop()


def test_hostile_server_leaves_the_client_answering(binary):
    hostile_run(binary, None)


def test_hostile_server_after_a_remembered_hash(binary):
    hostile_run(binary, "h4sh")


if __name__ == "__main__":
    run_cases([test_hostile_server_leaves_the_client_answering, test_hostile_server_after_a_remembered_hash],
              sys.argv[1])
