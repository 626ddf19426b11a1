#!/usr/bin/env python3
"""A scripted server peer for the client socket tests, on 127.0.0.1 only.

Usage: peer.py tcp|udp|refuse STEP...

It binds an ephemeral port, prints "PORT <n>" and then runs its steps in order, printing one line
per event so a test can follow it. Packets are encoded here from the wire format alone (a field is
a length byte and that many bytes), never by the client's code.

TCP steps:  accept        take the next connection
            accept_all=MS take every connection that comes within MS, keeping each open
            send=SPEC     send one packet built from SPEC (see encode)
            recv          wait for one reply, print "REPLY <hex>" (or "CLOSED")
            close         close the current connection
            rcvbuf=N      a receive buffer of N bytes for every connection (set before listening)
            read          from now on read the connection in the background, keeping every byte
            until=N       wait until the reading has kept N bytes
            stream[=N]    once the reading has kept N bytes (if given) and been quiet a while, print
                          "STREAM <hex>" of all read
            hold          keep everything open until the deadline
UDP steps:  urecv         wait for one datagram, print "DGRAM <hex>"
            usend=SPEC    send one datagram built from SPEC to the last sender
            uclose        close the UDP socket
Both:       sleep=MS      pause
            await         wait until the test says go (a line added to the file named by the
                          environment's GLIMMERKIN_PEER_GO)
A "refuse" peer binds a TCP port without listening, so every connect to it is refused.
Every wait is bounded, and the whole peer ends after DEADLINE seconds.
"""
import os
import socket
import struct
import sys
import threading
import time

DEADLINE = 60.0
WAIT = 5.0


def field(payload: bytes) -> bytes:
    if len(payload) > 255:
        raise ValueError("field over 255 bytes")
    return bytes([len(payload)]) + payload


def encode(desc: str) -> bytes:
    """Comma-separated items: kw:G.N  c:N  t:TEXT  i:N  ll:N  raw:HEX (a whole field's payload)
    bytes:HEX (bytes as they stand, no length byte)."""
    out = b""
    for item in filter(None, desc.split(",")):
        kind, _, value = item.partition(":")
        if kind == "kw":
            group, number = value.split(".")
            out += field(bytes([int(group) & 0xFF, int(number) & 0xFF, 0]))
        elif kind == "c":
            out += field(bytes([int(value) & 0xFF]))
        elif kind == "t":
            out += field(value.encode() + b"\0")
        elif kind == "i":
            out += field(struct.pack("<i", int(value)))
        elif kind == "ll":
            out += field(struct.pack("<q", int(value)))
        elif kind == "raw":
            out += field(bytes.fromhex(value))
        elif kind == "bytes":
            out += bytes.fromhex(value)
        else:
            raise ValueError("unknown item " + item)
    return out


def say(line: str) -> None:
    print(line, flush=True)


def go_count():
    try:
        with open(os.environ.get("GLIMMERKIN_PEER_GO", ""), encoding="ascii") as f:
            return f.read().count("\n")
    except OSError:
        return 0


def run_steps(steps, handlers):
    awaited = 0
    for step in steps:
        name, _, arg = step.partition("=")
        if name == "hold":
            time.sleep(DEADLINE)
        elif name == "sleep":
            time.sleep(int(arg) / 1000.0)
        elif name == "await":
            awaited += 1
            end = time.monotonic() + WAIT
            while go_count() < awaited:
                if time.monotonic() > end:
                    raise ValueError("no go within %.0fs" % WAIT)
                time.sleep(0.002)
        elif name == "rcvbuf":
            pass
        elif name in handlers:
            handlers[name](arg)
        else:
            raise ValueError("unknown step " + step)


def run_tcp(steps):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    for step in steps:
        if step.startswith("rcvbuf="):
            server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, int(step.partition("=")[2]))
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    server.settimeout(WAIT)
    say("PORT %d" % server.getsockname()[1])
    state = {"conn": None, "accepted": 0, "kept": [], "read": bytearray(), "last_read": time.monotonic()}

    def accept(_):
        state["conn"], _peer = server.accept()
        state["conn"].settimeout(WAIT)
        state["accepted"] += 1
        say("ACCEPTED %d" % state["accepted"])

    def accept_all(ms):
        end = time.monotonic() + int(ms) / 1000.0
        while time.monotonic() < end:
            server.settimeout(max(end - time.monotonic(), 0.001))
            try:
                conn, _peer = server.accept()
            except socket.timeout:
                break
            state["kept"].append(conn)
            state["accepted"] += 1
            say("ACCEPTED %d" % state["accepted"])
        server.settimeout(WAIT)

    def send(desc):
        state["conn"].sendall(encode(desc))
        say("SENT")

    def recv(_):
        data = state["conn"].recv(65536)
        say("REPLY " + data.hex() if data else "CLOSED")

    def close(_):
        state["conn"].close()
        say("CLOSED BY PEER")

    def reader(conn):
        conn.settimeout(0.05)
        while True:
            try:
                data = conn.recv(65536)
            except socket.timeout:
                continue
            except OSError:
                return
            if not data:
                return
            state["read"] += data
            state["last_read"] = time.monotonic()

    def read(_):
        threading.Thread(target=reader, args=(state["conn"],), daemon=True).start()

    # A loaded machine may starve the reader for longer than any quiet spell: a test that knows how
    # many bytes are due waits for them, then for the quiet that shows whatever more came.
    def until(count):
        end = time.monotonic() + WAIT
        while len(state["read"]) < int(count) and time.monotonic() < end:
            time.sleep(0.002)

    def stream(count):
        until(count or 0)
        end = time.monotonic() + WAIT
        while time.monotonic() - state["last_read"] < 0.1 and time.monotonic() < end:
            time.sleep(0.01)
        say("STREAM " + bytes(state["read"]).hex())

    run_steps(steps, {"accept": accept, "accept_all": accept_all, "send": send, "recv": recv, "close": close,
                      "read": read, "until": until, "stream": stream})


def run_udp(steps):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    sock.settimeout(WAIT)
    say("PORT %d" % sock.getsockname()[1])
    state = {"sender": None}

    def urecv(_):
        data, state["sender"] = sock.recvfrom(65536)
        say("DGRAM " + data.hex())

    def usend(desc):
        sock.sendto(encode(desc), state["sender"])
        say("SENT")

    def uclose(_):
        sock.close()
        say("CLOSED BY PEER")

    run_steps(steps, {"urecv": urecv, "usend": usend, "uclose": uclose})


def run_refuse():
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(("127.0.0.1", 0))
    say("PORT %d" % sock.getsockname()[1])
    time.sleep(DEADLINE)


def main():
    import signal
    signal.alarm(int(DEADLINE) + 5)
    mode, steps = sys.argv[1], sys.argv[2:]
    try:
        if mode == "tcp":
            run_tcp(steps)
        elif mode == "udp":
            run_udp(steps)
        elif mode == "refuse":
            run_refuse()
        else:
            raise ValueError("unknown mode " + mode)
        say("DONE")
    except (OSError, ValueError) as e:
        say("FAILED %s" % e)
        sys.exit(1)


if __name__ == "__main__":
    main()
