"""Under virtual X displays, with the trace file on: the real program in the world against each flood of the test
server's world scenario (--flood items, maps, chat, invitations, rooms and inventories: a packet of received items,
of map changes, of over-long chat lines, of trade and spar invitations, of full furniture lists or of one-item
inventories five times a second; the inventories with the item screen open). For FLOOD_SECONDS of each flood its resident memory stays within 32 MB of where it
was WARM_UP seconds into the flood (by then the map flood has loaded every level once, whose blocks the sanitizer
build keeps: a step of about 30 MB that does not grow), the fault log is rewritten by at least 30 presented frames a second with no gap of a
second, every packet is answered within a second, no critical error is recorded, and SIGTERM then ends the program
within a second with 0, clean under the sanitizers.

One start for each kind, three side by side at a time, so that the whole test takes about two floods' time. The server logs the
client in unasked; X, X on the title screen then asks for the world, and the flood follows the level (for the
inventories, Escape, Down and X on the game menu's ITEM, whose request for the items begins it). The output lines
a packet of each kind are counted and printed, by their kind (the line with its numbers left out)."""
import collections
import os
import re
import sys
import threading
import time

from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_at_once, frame_times, resident_mb
from shop_talk_test import tap

FLOOD_SECONDS = 60
WARM_UP = 5
# Three programs side by side at a time: six sanitized ones would share the machine's processors too thinly.
KIND_GROUPS = (("items", "maps", "chat"), ("invitations", "rooms", "inventories"))
RSS_GROWTH_MB = 32
LEAST_FRAMES_A_SECOND = 30
LONGEST_FRAME_GAP = 1.0
SLOWEST_ANSWER = 1.0
SIGTERM_SECONDS = 1.0
KEY_PACE = 0.4  # seconds between the keys that open the item screen: a menu takes keys once it has opened


def slowest_answer(output, kind):
    """The server's last word on the slowest answer since the flood began, in seconds."""
    found = re.findall(rf"flood {kind} \d+ packets, slowest answer ([0-9.]+) s", output)
    return float(found[-1]) if found else None


def packets_sent(output, kind):
    """The server's last count of the flood's packets."""
    found = re.findall(rf"flood {kind} (\d+) packets", output)
    return int(found[-1]) if found else 0


def lines_by_kind(lines):
    """The output lines counted by their kind: the line with its numbers left out."""
    return collections.Counter(re.sub(r"\d+", "#", line) for line in lines if line.strip())


def open_item_screen(x, window, server_run):
    """Escape opens the game menu; Down and X on ITEM open the item screen, whose request for the items the server
    reports. Keys a menu missed while it opened leave it in the world or on the menu: Z and the three keys again."""
    asked = lambda: "flood inventories asked" in server_run.output()  # noqa: E731
    for keys in (("Escape", "Down", "x"),) + (("z", "z", "Escape", "Down", "x"),) * 4:
        for key in keys:
            tap(x, window, key)
            time.sleep(KEY_PACE)
        if wait_for(asked, 5):
            return True
    return False


def flood_run(binary, kind):
    """One start against one kind of flood; returns the figures after checking them."""
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    server_run = Server("world", tcp, udp, seconds=FLOOD_SECONDS + 60,
                        extra=("--content", content, "--unasked-login", "--flood", kind))
    # The sanitizer's quarantine of freed blocks would otherwise count as growth.
    with on_display(binary, server_run, asan_options="quarantine_size_mb=16",
                    settings={"generate_trace_file": 1}) as (x, client):
        window = x.find_window("^Glimmerkin Ver. 2411$")
        assert window, f"the window never appeared: {client.output()[-2000:]}"
        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
        assert x.press_until(window, "x", lambda: "continue asked" in server_run.output()), \
            server_run.output() + client.output()[-2000:]
        if kind == "inventories":
            assert wait_for(lambda: "world level" in server_run.output(), 20), server_run.output()[-2000:]
            assert open_item_screen(x, window, server_run), server_run.output()[-2000:] + client.output()[-2000:]
        assert wait_for(lambda: f"flood {kind} sending" in server_run.output(), 20), server_run.output()[-2000:]
        time.sleep(WARM_UP)
        lines_before, packets_before = len(client.output().splitlines()), packets_sent(server_run.output(), kind)

        pid = client.process.pid
        start = peak = resident_mb(pid)
        frames, seen = [], set()
        began = time.monotonic()
        while time.monotonic() - began < FLOOD_SECONDS and client.process.poll() is None:
            frames += frame_times(client, 1.0, seen)
            peak = max(peak, resident_mb(pid))
        lasted = time.monotonic() - began
        assert client.process.poll() is None, client.output()[-4000:]
        log = client.fault_log()
        answer = slowest_answer(server_run.output(), kind)
        gap = max((b - a for a, b in zip(frames, frames[1:])), default=lasted)
        rate = len(frames) / lasted
        print(f"flood {kind}: resident memory {start:.0f} MB at the start, {peak:.0f} MB at the most "
              f"({peak - start:+.0f} MB); "
              f"{rate:.1f} frames a second, longest gap {gap:.2f} s; slowest answer {answer} s", flush=True)
        packets = max(packets_sent(server_run.output(), kind) - packets_before, 1)
        lines = lines_by_kind(client.output().splitlines()[lines_before:])
        # A line of the packet answered just before the count began, or just after it ended, is no excess.
        over = {line: count / packets for line, count in lines.items() if count > packets + 2}
        print(f"flood {kind}: {sum(lines.values())} output lines over {packets} packets; "
              f"kinds of more than one line a packet: {over or 'none'}", flush=True)
        took = ends_at_once(client, SIGTERM_SECONDS, paced=False)
        print(f"flood {kind}: SIGTERM ended the program in {took:.2f} s", flush=True)

        assert "failed" not in server_run.output(), server_run.output()[-4000:]
        assert "CRITICAL_ERROR" not in log, log[-2000:]
        assert peak - start <= RSS_GROWTH_MB, f"resident memory grew from {start:.0f} MB to {peak:.0f} MB"
        assert rate >= LEAST_FRAMES_A_SECOND, f"{rate:.1f} frames a second"
        assert gap < LONGEST_FRAME_GAP, f"{gap:.2f} s without a presented frame"
        assert answer is not None and answer < SLOWEST_ANSWER, f"slowest answer {answer} s"
        assert not over, f"{kind}: more than one output line a kind a packet: {over}"


def test_floods_leave_the_program_drawing_answering_and_bounded(binary):
    failures = {}

    def run(kind):
        try:
            flood_run(binary, kind)
        except Exception as e:  # every kind is reported, the others still run
            failures[kind] = e

    for kinds in KIND_GROUPS:
        threads = [threading.Thread(target=run, args=(kind,)) for kind in kinds]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    assert not failures, "; ".join(f"{kind}: {e}" for kind, e in failures.items())


if __name__ == "__main__":
    run_cases([test_floods_leave_the_program_drawing_answering_and_bounded], sys.argv[1])
