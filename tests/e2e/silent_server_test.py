"""Under a virtual X display: a server that greets and then falls silent. The window goes on drawing through the
silence, and after the minute of silence the connection allows, the program shows "Connection dropped." (code 22)."""
import sys
import time

from client import Server, free_ports, on_display, run_cases, wait_for
from liveness import ends_at_once, presented_frames

DROPPED = "Lost connection with server... (22)"
ALLOWANCE = 60.0  # 3,600 frames at 60 a second


def test_a_silent_server_is_dropped_after_a_minute_while_the_window_draws(binary):
    tcp, udp = free_ports()
    server = Server("silent", tcp, udp, seconds=110)
    with on_display(binary, server, settings={"generate_trace_file": 1}) as (x, client):
        assert wait_for(lambda: len(server.client_packets()) >= 1, 30), server.output()
        silent_since = time.monotonic()
        dropped_at = None
        while time.monotonic() - silent_since < ALLOWANCE + 25:
            frames = presented_frames(client, 1.0)
            if DROPPED in client.fault_log():
                dropped_at = time.monotonic()
                break
            assert frames >= 10, f"only {frames} frames drawn in a second, {time.monotonic() - silent_since:.0f} s" \
                                 " into the silence"
            wait_for(lambda: DROPPED in client.fault_log(), 4.0, step=0.1)
        assert dropped_at, f"not dropped {ALLOWANCE + 25:.0f} s into the silence: {client.output()[-2000:]}"
        silence = dropped_at - silent_since
        assert ALLOWANCE - 5 <= silence <= ALLOWANCE + 10, f"dropped after {silence:.1f} s of silence"
        assert len(server.client_packets()) == 1, "the client answered a packet that never came"
        # The screen stays until the program is ended.
        assert client.process.poll() is None, client.output()[-2000:]
        ends_at_once(client, 2.0)


if __name__ == "__main__":
    run_cases([test_a_silent_server_is_dropped_after_a_minute_while_the_window_draws], sys.argv[1])
