"""Under virtual X displays, with the trace file on: the real program in the world against each flood of the test
server's world scenario (--flood items, maps, chat, invitations, rooms and inventories: packets of received items,
of map changes, of over-long chat lines, of trade and spar invitations, of full furniture lists or of one-item
inventories, one at every exchange the client makes; the inventories with the item screen open). Over FLOOD_PACKETS of
each flood's packets its resident memory stays within 32 MB of where it was once the first WARM_UP_PACKETS were
answered (by then the map flood has loaded every level once, whose blocks the sanitizer build keeps: a step of about
30 MB that does not grow), every packet is answered (the server fails the scenario on an answer missing for thirty
seconds), the program runs at least a frame for each packet (its own frames, counted from the fault log it rewrites
each frame), no output line kind comes more than once a packet, no critical error is recorded, and SIGTERM then ends
the program with 0 at once, clean under the sanitizers. How fast it draws and answers under a flood is a benchmark's
figure (bench/measure_floods.py, which floods for a time at the server's own pace), which the machine's load changes;
what this test asserts, load only delays.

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

import pace
from client import LONG_RUN, Server, free_ports, on_display, run_cases, wait_for
from frames import FrameCount
from liveness import ends_at_once, resident_mb
from shop_talk_test import tap

# The packets each flood is followed for: as many as the minute it was once followed for could bring, when the server
# sent one every 0.2 s, heartbeats between, and the client exchanges every nine frames (a flood packet every second
# exchange). Sent at every exchange, they come in half the time.
FLOOD_PACKETS = 200
FLOOD_BOUND = 120  # seconds of the machine's pace for them, four times what they take
WARM_UP_PACKETS = 16  # the first five seconds' packets, at the most that pace brought
FLOOD_SECONDS = 60  # the benchmark's flood, at the server's own pace
# Three programs side by side at a time: six sanitized ones would share the machine's processors too thinly.
KIND_GROUPS = (("items", "maps", "chat"), ("invitations", "rooms", "inventories"))
KINDS = tuple(kind for group in KIND_GROUPS for kind in group)
RSS_GROWTH_MB = 32
SIGTERM_SECONDS = 1.0
KEY_PACE = 0.4  # seconds between the keys that open the item screen: a menu takes keys once it has opened


def slowest_answer(output, kind):
    """The server's last word on the slowest answer since the flood began, in seconds."""
    found = re.findall(rf"flood {kind} \d+ packets, slowest answer ([0-9.]+) s", output)
    return float(found[-1]) if found else None


def packets_sent(output, kind):
    """The server's last count of the flood's packets, and how many counts it has printed."""
    found = re.findall(rf"flood {kind} (\d+) packets", output)
    return (int(found[-1]) if found else 0), len(found)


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


def flood(binary, kind, seconds=None, asan_options="quarantine_size_mb=16"):
    """One start against one kind of flood, followed for FLOOD_PACKETS packets sent at every exchange, or with seconds
    for that time at the server's own pace; returns what it did: resident memory at the start and at the most, the
    frames it ran and when each was seen, the packets it answered and the slowest answer, the output line kinds of more
    than one line a packet, the server's output and the fault log, and how long SIGTERM took to end it (once the
    program ended with 0, clean)."""
    content = os.path.dirname(os.path.abspath(binary))
    tcp, udp = free_ports()
    period = () if seconds else ("--flood-period", "0")
    server_run = Server("world", tcp, udp, seconds=LONG_RUN,
                        extra=("--content", content, "--unasked-login", "--flood", kind, *period))
    # The sanitizer's quarantine of freed blocks would otherwise count as growth.
    with on_display(binary, server_run, asan_options=asan_options,
                    settings={"generate_trace_file": 1}) as (x, client):
        window = x.find_window("^Glimmerkin Ver. 2411$")
        assert window, f"the window never appeared: {client.output()[-2000:]}"
        assert wait_for(lambda: "logged in" in server_run.output(), 30), server_run.output()
        assert x.press_until(window, "x", lambda: "continue asked" in server_run.output()), \
            server_run.output() + client.output()[-2000:]
        if kind == "inventories":
            assert wait_for(lambda: "world level" in server_run.output(), 20), server_run.output()[-2000:]
            assert open_item_screen(x, window, server_run), server_run.output()[-2000:] + client.output()[-2000:]
        assert wait_for(lambda: packets_sent(server_run.output(), kind)[0] >= WARM_UP_PACKETS, 30), \
            server_run.output()[-2000:]
        # The server's count is the one it last printed, so it is read before the program's lines and read again
        # from a report printed after them: every line then answers a packet the two counts take in.
        packets_before = packets_sent(server_run.output(), kind)[0]
        lines_before = len(client.output().splitlines())
        if seconds:
            followed = lambda: time.monotonic() - began >= seconds  # noqa: E731
        else:
            goal = packets_before + FLOOD_PACKETS
            followed = lambda: packets_sent(server_run.output(), kind)[0] >= goal  # noqa: E731

        pid = client.process.pid
        start = peak = resident_mb(pid)
        frames, times = FrameCount(client.folder), []
        began, bound = time.monotonic(), pace.Budget(FLOOD_BOUND)
        while not followed() and client.process.poll() is None:
            assert seconds or not bound.over(), \
                f"{packets_sent(server_run.output(), kind)[0] - packets_before} of {FLOOD_PACKETS} packets in " \
                f"{FLOOD_BOUND} s: {server_run.output()[-2000:]}"
            ran = frames.count()
            times += [time.monotonic()] * (ran - len(times))
            peak = max(peak, resident_mb(pid))
            time.sleep(0.01)
        lasted = time.monotonic() - began
        frames.close()
        assert client.process.poll() is None, client.output()[-4000:]
        output = client.output().splitlines()[lines_before:]
        reports = packets_sent(server_run.output(), kind)[1]
        assert wait_for(lambda: packets_sent(server_run.output(), kind)[1] > reports, 60), server_run.output()[-2000:]
        packets = packets_sent(server_run.output(), kind)[0] - packets_before
        lines = lines_by_kind(output)
        # A line of the packet answered just before the count began, or just after it ended, is no excess.
        over = {line: count / max(packets, 1) for line, count in lines.items() if count > packets + 2}
        figures = {"kind": kind, "start_mb": start, "peak_mb": peak, "seconds": lasted, "frame_times": times,
                   "packets": packets, "slowest_answer": slowest_answer(server_run.output(), kind),
                   "output_lines": sum(lines.values()), "over": over, "log": client.fault_log()}
        figures["sigterm"] = ends_at_once(client, SIGTERM_SECONDS)
        figures["server"] = server_run.output()
        return figures


def check(figures):
    """What no load changes: memory within its bound, every packet answered, a frame at least for each packet, one
    output line a kind a packet, no critical error (SIGTERM's prompt, clean end is checked as it is taken)."""
    kind, frames, packets = figures["kind"], len(figures["frame_times"]), figures["packets"]
    start, peak = figures["start_mb"], figures["peak_mb"]
    print(f"flood {kind}: resident memory {start:.0f} MB at the start, {peak:.0f} MB at the most ({peak - start:+.0f} MB); "
          f"{frames} frames for {packets} packets; {figures['output_lines']} output lines; "
          f"kinds of more than one line a packet: {figures['over'] or 'none'}", flush=True)
    failed = [line for line in figures["server"].splitlines() if "failed" in line]
    assert not failed, f"{kind}: {failed}"
    assert "CRITICAL_ERROR" not in figures["log"], figures["log"][-2000:]
    assert peak - start <= RSS_GROWTH_MB, f"resident memory grew from {start:.0f} MB to {peak:.0f} MB"
    assert packets > 0 and figures["slowest_answer"] is not None, f"no packet answered: {figures['server'][-2000:]}"
    assert frames >= packets, f"{frames} frames for {packets} packets"
    assert not figures["over"], f"{kind}: more than one output line a kind a packet: {figures['over']}"


def test_floods_leave_the_program_drawing_answering_and_bounded(binary):
    failures = {}

    def run(kind):
        try:
            check(flood(binary, kind))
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
