"""Under a virtual X display, with remembering on: a log-in typed on the keypad that the server answers with a new
hash (--hash) leaves that hash in the credentials file, and the file, missing until then, prints no ERROR line. The
next start shows the partner logo, sends the 54-byte first answer with the hash block, and reaches the title screen
and CONTINUE with no keypad typing."""
import os
import sys

from client import Client, Server, free_ports, run_cases, sanitizer_report, wait_for
from liveness import ends_at_once
from login_road_test import CODE, CONTINUE, LOGIN, PIXEL_SIZE, SERIAL, Keypad, build_content, press
from xsession import XSession

HASH = "n3w"
HASH_LOGIN = bytes([3, 1, 4, 0, 24])


def test_a_remembered_hash_logs_in_without_typing(binary):
    tcp, udp = free_ports()
    with XSession() as x:
        client = Client(binary, tcp, udp, env=x.env(), prepare=build_content(binary), launch=False,
                        settings={"pixel_size": PIXEL_SIZE, "enable_hashed_credentials": 1})
        try:
            server = Server("default", tcp, udp, seconds=60, extra=("--hash", HASH))
            try:
                client.launch()
                window = x.find_window("^Glimmerkin Ver. 2411$", seconds=40)
                assert window, "no window: " + client.output()[-2000:]
                assert wait_for(lambda: len(server.client_packets()) > 2, 20), server.output()
                pad = Keypad()
                press(x, window, pad.type(SERIAL + CODE) + pad.ok())
                assert wait_for(lambda: "log-in serial" in server.output(), 20), server.output()

                def remembered():
                    path = client.path("hashed_credentials")
                    return os.path.exists(path) and HASH in open(path).read()
                assert wait_for(remembered, 10), client.output()[-2000:]
                # Nothing was remembered before: the missing file is no fault, at start-up or as it is written.
                missing = [line for line in client.output().splitlines()
                           if line.startswith("ERROR") and "hashed_credentials" in line]
                assert not missing, missing
                ends_at_once(client, 2.0)
            finally:
                server.stop()

            server = Server("default", tcp, udp, seconds=60)
            try:
                client.launch()
                assert wait_for(lambda: server.client_packets(), 30), client.output()[-2000:]
                first = server.client_packets()[0]
                assert len(first) == 54 and HASH_LOGIN in first, first.hex(" ")
                window = x.find_window("^Glimmerkin Ver. 2411$", seconds=40)
                assert window, "no window at the second start: " + client.output()[-2000:]

                def continue_sent():
                    if not any(CONTINUE in p for p in server.client_packets()):
                        press(x, window, ["x"])
                    return any(CONTINUE in p for p in server.client_packets())
                assert wait_for(continue_sent, 30, step=0.3), server.output() + client.output()[-2000:]
                assert not any(LOGIN in p for p in server.client_packets()), "a typed log-in was sent"
                ends_at_once(client, 2.0)
                assert not sanitizer_report(client.output()), client.output()[-3000:]
            finally:
                server.stop()
        finally:
            client.cleanup()


if __name__ == "__main__":
    run_cases([test_a_remembered_hash_logs_in_without_typing], sys.argv[1])
