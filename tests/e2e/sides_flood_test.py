"""The real program against a server flooding it with sides updates of 255 empty fighters: it answers every packet
and its resident memory stays bounded."""
import os
import sys

from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from content import manifest_files

ALLOWED_GROWTH_KB = 48 * 1024


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS line")


def without_music(folder):
    """Takes the music out of the program's copy: the start-up show that runs beside the flood loads a synthesizer
    for each piece, and under the sanitizer how many of those loads fall inside the flood depends on the machine's
    load. Without them the figure is the flood's own; the program plays on silent, as with any missing piece."""
    for cols in manifest_files(folder):
        if cols[3] == "music":
            os.remove(os.path.join(folder, "base", cols[2]))


def test_sides_flood_keeps_answers_coming_and_memory_bounded(binary):
    tcp, udp = free_ports()
    server = Server("sides_flood", tcp, udp, seconds=100)
    client = Client(binary, tcp, udp, prepare=without_music)
    try:
        assert wait_for(lambda: "sides_flood ready" in server.output(), 30), server.output()[-2000:]
        pid = client.process.pid
        start = resident_kb(pid)
        peak = start

        def flood_over():
            nonlocal peak
            peak = max(peak, resident_kb(pid))
            return "sides_flood done" in server.output() or server.process.poll() is not None

        assert wait_for(flood_over, 90, step=0.1), server.output()[-2000:]
        assert "sides_flood done 150" in server.output(), server.output()[-4000:]
        grown = peak - start
        assert grown <= ALLOWED_GROWTH_KB, f"resident memory grew by {grown} KB (from {start} KB)"
        assert not sanitizer_report(client.output()), client.output()[-4000:]
        code = client.terminate()
        assert code == 0, f"exit code {code}: {client.output()[-2000:]}"
        print(f"resident memory {start} KB at the start, {peak} KB at the most")
    finally:
        client.cleanup()
        server.stop()


if __name__ == "__main__":
    run_cases([test_sides_flood_keeps_answers_coming_and_memory_bounded], sys.argv[1])
