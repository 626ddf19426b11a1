"""The real program against a hostile server for a bounded time, started with and without a remembered hash (so
on the partner logo or the log-in screen, and on whatever screens the random packets lead to): it keeps answering
to the end, its resident memory stays bounded, and it stays clean under the sanitizers."""
import os
import sys
import time

import pace
from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from liveness import resident_mb
import wire  # found through the path client sets

SECONDS = float(os.environ.get("GLIMMERKIN_HOSTILE_SECONDS", "30"))
LAST = 12  # the closing packets, about each of which an answer must still come; a hostile packet waits 0.5 s at most
RSS_GROWTH_MB = 48


def transcript(server):
    """(direction, bytes) of every TCP packet of the transcript, in order."""
    packets = []
    with open(server.transcript_path) as f:
        for line in f:
            parts = line.split(maxsplit=3)
            if len(parts) >= 3 and parts[1] in ("S>C", "C>S"):
                packets.append((parts[1], bytes.fromhex(parts[3]) if len(parts) > 3 else b""))
    return packets


def answers_in(data, cid):
    """The client's answers in one read: each begins with its connection id field, and a late answer can arrive in
    the same read as the next."""
    return sum(1 for f in wire.split(data) if f == cid)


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
    """The program answered about each of the transcript's last packets, however long a loaded machine took."""
    packets = transcript(server)
    sent_at = [k for k, (d, _) in enumerate(packets) if d == "S>C"]
    replies = [data for d, data in packets if d == "C>S"]
    assert len(sent_at) > LAST and replies, f"{len(sent_at)} packets sent, {len(replies)} answers"
    cid = wire.split(replies[0])[0]
    answered = sum(answers_in(data, cid) for d, data in packets[sent_at[-LAST]:] if d == "C>S")
    # A client that stops answering leaves the last packets unanswered.
    assert answered >= 0.8 * LAST, f"{answered} answers to the last {LAST} packets"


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
