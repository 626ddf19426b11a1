#!/usr/bin/env python3
"""A scripted game-server peer on 127.0.0.1, for end-to-end tests and for trying the client locally.

It speaks first on every connection, then stays lock-step: one packet, the client's one answer, the next packet.
Every byte both ways goes into a transcript. It binds nothing but the loopback address, and every wait is bounded.

    server.py [--scenario NAME] [--tcp-port N] [--udp-port N] [--seconds N] [--transcript FILE] [--once]

It prints "tcp <port> udp <port>" when it listens (port 0 picks free ones).
"""
import argparse
import collections
import os
import random
import select
import signal
import socket
import sys
import threading
import time

import ciphers
import wire

HOST = "127.0.0.1"


class ScenarioFailed(Exception):
    pass


class ClientClosed(Exception):
    """The client ended the connection: the normal end of a session, unless a scenario still expected something."""


class TimeUp(Exception):
    """The --seconds ran out while the client's answer was still within its wait: the end of the run, no failure."""


class Transcript:
    def __init__(self, sink):
        self.sink = sink
        self.lines = []
        self.lock = threading.Lock()

    def add(self, direction, data):
        line = f"{time.monotonic():.3f} {direction} {len(data):5d} {data.hex(' ')}"
        with self.lock:
            self.lines.append(line)
            if self.sink:
                print(line, file=self.sink, flush=True)


# Seconds the lock-step waits for the client's answer before the scenario fails: far more than a frame of the program
# takes on a loaded machine, so the load slows a test without failing it, while a client that never answers still fails.
ANSWER_WAIT = 30.0


class Session:
    """One client connection, driven lock-step by a scenario."""

    def __init__(self, conn, transcript, deadline, udp, options=None):
        self.conn = conn
        self.options = options
        self.transcript = transcript
        self.deadline = deadline
        self.udp = udp
        self.cid = 0
        self.received = []  # every message of every answer, in order: (group, number, fields)
        self.sent_at = time.monotonic()
        self.slowest_answer = 0.0  # seconds from a packet to its answer, the longest so far

    def time_left(self):
        return self.deadline - time.monotonic()

    def send(self, packet, limit=1400):
        """Up to limit bytes: a flood's packet may fill one receive of the client (wire.MAX_PACKET), on loopback."""
        if len(packet) > limit:
            raise ValueError("keep server packets small, so no receive splits a field")
        self.conn.sendall(packet)
        self.sent_at = time.monotonic()
        self.transcript.add("S>C", packet)

    def answer_bytes(self, timeout=ANSWER_WAIT):
        """The bytes of the client's next answer."""
        wait = min(timeout, max(self.time_left(), 0.01))
        ready, _, _ = select.select([self.conn], [], [], wait)
        if not ready:
            if wait < timeout:
                raise TimeUp()
            raise ScenarioFailed(f"no answer within {timeout}s")
        data = self.conn.recv(65536)
        if not data:
            raise ClientClosed()
        self.slowest_answer = max(self.slowest_answer, time.monotonic() - self.sent_at)
        self.transcript.add("C>S", data)
        return data

    def exchange_bytes(self, packet, timeout=ANSWER_WAIT, once=0.0, limit=1400):
        """Sends one packet and returns the client's answer as it came. With once, it then watches that long
        for a second answer to the same packet, which fails the scenario."""
        self.send(packet, limit)
        data = self.answer_bytes(timeout)
        if once > 0:
            ready, _, _ = select.select([self.conn], [], [], once)
            if ready:
                extra = self.conn.recv(65536)
                if not extra:
                    raise ClientClosed()
                self.transcript.add("C>S", extra)
                raise ScenarioFailed(f"the client answered one packet twice: {extra.hex(' ')}")
        return data

    def exchange(self, packet, timeout=ANSWER_WAIT, cids=None, limit=1400):
        """Sends one packet and returns the messages of the client's one answer."""
        data = self.exchange_bytes(packet, timeout, limit=limit)
        cid, fields = wire.answer(data)
        if cid not in (cids or (self.cid,)):
            raise ScenarioFailed(f"answer carries connection id {cid}, expected {self.cid}")
        messages = wire.client_messages(fields)
        self.received.extend(messages)
        return messages

    def heartbeat(self):
        return self.exchange(wire.HEARTBEAT)

    def expect(self, group, number, exchanges=400):
        """Heartbeats until the client sends (group, number); returns its value fields."""
        try:
            for _ in range(exchanges):
                if self.time_left() <= 0:
                    break
                for g, n, values in self.heartbeat():
                    if (g, n) == (group, number):
                        return values
        except ClientClosed:
            raise ScenarioFailed(f"the client closed the connection before sending ({group},{number})")
        raise ScenarioFailed(f"the client never sent keyword ({group},{number})")

    def idle(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < min(end, self.deadline):
            self.heartbeat()


# Set by SIGUSR1: the cue of a test whose steps are done for the server to turn hostile (--hostile-on-cue), so the
# turn follows the steps however long a loaded machine takes over them.
HOSTILE_CUE = threading.Event()

CHARACTER_MADE = 0x20  # the player mask's bit for a character that exists


def greet(session, cid=7, extra=b"", mask=CHARACTER_MADE):
    """The first packet: the connection id, the player mask and the clock, then any extra messages. The answer is
    built after the packet is walked, so it carries the new id once the client handles the id message, and 0 before
    that."""
    session.cid = cid
    return session.exchange(wire.connection_id(cid) + wire.player_mask(mask) + wire.clock(1, 1, 1, 12, 0) + extra,
                            cids=(0, cid))


def expect_answer(session, packet, expected, once=0.0):
    """Sends one packet and fails unless the client's answer is exactly the expected bytes."""
    data = session.exchange_bytes(packet, once=once)
    if data != expected:
        raise ScenarioFailed(f"expected the answer {expected.hex(' ')}, got {data.hex(' ')}")


# The log-in screen's answers: both (1,1) blocks deciphered and printed, --refuse CODE for the first (1,1),
# --hash for a new remembered hash sent with the acceptance, --new-player for a player without a character.

def acceptance(mask=CHARACTER_MADE):
    """The log-in's acceptance (bit 1), then the player's flags, by default with a character made."""
    return wire.logged_in() + wire.player_mask(mask)


def login_blocks(values, cid):
    """The serial number and the access code of a (1,1) log-in, deciphered under the connection id; None when
    malformed."""
    if len(values) != 2 or any(len(v) != 24 for v in values):
        return None
    return tuple(ciphers.password_text(v, cid) for v in values)


class LoginAnswers:
    """Answers the log-in messages: the first (1,1) with quick 6 and the --refuse code when one is given, every
    other (1,1) and every (1,4) with the acceptance and the player mask (without a character under --new-player),
    and a new hash (quick 3) under --hash. Prints each (1,1)'s deciphered blocks as "log-in serial 'S' code 'C'"."""

    def __init__(self, options):
        self.refuse = getattr(options, "refuse", None)
        self.hash = getattr(options, "hash", None)
        self.mask = 0 if getattr(options, "new_player", False) else CHARACTER_MADE

    def answer(self, group, number, values, cid):
        """The reply to one of the client's messages, or None when it is no log-in."""
        if (group, number) == (1, 1):
            blocks = login_blocks(values, cid)
            print(f"log-in serial {blocks[0]!r} code {blocks[1]!r}" if blocks else "log-in malformed", flush=True)
            if self.refuse is not None:
                code, self.refuse = self.refuse, None
                return wire.auth_error(code)
        elif (group, number) != (1, 4):
            return None
        reply = acceptance(self.mask)
        return reply + wire.quick(3, wire.text(self.hash)) if self.hash else reply


def scenario_idle(session):
    """Greets, then only heartbeats; with --banner the greeting carries that text as the top banner (quick 4)."""
    banner = getattr(session.options, "banner", None)
    greet(session, extra=b"" if banner is None else wire.quick(4, wire.text(banner.replace("\\n", "\n"))))
    session.idle(session.time_left())


def scenario_close(session):
    """Greets, then closes the connection."""
    greet(session)
    session.conn.shutdown(socket.SHUT_RDWR)


def scenario_silent(session):
    """Greets, then never sends again (the client's connection strength runs out)."""
    greet(session)
    while session.time_left() > 0:
        time.sleep(min(0.2, max(session.time_left(), 0)))


def scenario_mute(session):
    """Accepts and never speaks, holding the connection until the time is up.

    The client never counts the connection as made; its later attempts wait in the listening queue, unheard as well."""
    while session.time_left() > 0:
        ready, _, _ = select.select([session.conn], [], [], min(0.2, max(session.time_left(), 0)))
        if ready and not session.conn.recv(65536):
            time.sleep(min(0.2, max(session.time_left(), 0)))


def check_first_answer(data, remembered_hash, key):
    """Start-up's version message (and the remembered hash's message), then the answer's own version message.
    The hash block is checked by deciphering it: only the text up to its first zero byte is defined."""
    version = wire.keyword(1, 2) + wire.text("2411")
    if not remembered_hash:
        if data != wire.i32(0) + version + version:
            raise ScenarioFailed(f"unexpected first answer {data.hex(' ')}")
        return
    head = wire.i32(0) + version + wire.keyword(1, 4) + bytes([24])
    if len(data) != 54 or not data.startswith(head) or not data.endswith(version):
        raise ScenarioFailed(f"expected the 54-byte first answer with a hash block, got {data.hex(' ')}")
    found = ciphers.password_text(data[len(head):len(head) + 24], key)
    if found != remembered_hash:
        raise ScenarioFailed(f"the hash block deciphers to {found!r}, expected {remembered_hash!r}")


def scenario_first_answer(session):
    """Checks the client's answers byte for byte, then that every further packet is answered exactly once.

    The first answer (nothing assigned, not logged in, start-up's version message, the remembered hash's message with
    --remembered-hash, and the answer's own version message), the one after the id is assigned, the one after the
    log-in."""
    version = wire.keyword(1, 2) + wire.text("2411")
    options = session.options
    check_first_answer(session.exchange_bytes(wire.HEARTBEAT), getattr(options, "remembered_hash", None),
                       getattr(options, "startup_key", ciphers.STARTUP_KEY))
    expect_answer(session, wire.connection_id(7) + wire.HEARTBEAT, wire.i32(7) + version)
    session.cid = 7
    expect_answer(session, wire.logged_in(), wire.i32(7))
    for _ in range(20):
        expect_answer(session, wire.HEARTBEAT, wire.i32(7), once=0.05)
    print("first_answer done", flush=True)
    session.idle(session.time_left())


FLOOD_PACKETS = 60
FLOOD_BURST = 4  # packets sent back to back, so that a receive always finds several


def scenario_flood(session):
    """Logs in, then sends currency messages faster than the client takes packets and counts the answers.

    The numbered messages go in bursts every 3 ms without waiting; each answer is the 5-byte id field. The
    answers are over once none has come for four times the longest wait between two of them, and at least
    half a second: a loaded machine spaces the client's answers out, and a fixed quiet time would cut them short."""
    greet(session)
    session.exchange(wire.logged_in())
    session.conn.setblocking(False)
    answers = b""
    last_answer = time.monotonic()
    longest_wait = 0.0

    def take(more):
        nonlocal answers, last_answer, longest_wait
        if more:
            now = time.monotonic()
            longest_wait = max(longest_wait, now - last_answer)
            last_answer = now
            answers += more

    for seq in range(1, FLOOD_PACKETS + 1):
        session.conn.sendall(wire.currencies(seq, 0, 0))
        if seq % FLOOD_BURST == 0:
            time.sleep(0.003)
        take(drain(session))
    while time.monotonic() < min(last_answer + max(0.5, 4 * longest_wait), session.deadline):
        take(drain(session))
        time.sleep(0.01)
    session.transcript.add("C>S", answers)
    if answers != wire.i32(7) * (len(answers) // 5):
        raise ScenarioFailed(f"flood answers are not all the bare id: {answers.hex(' ')}")
    print(f"flood answers {len(answers) // 5}", flush=True)
    while session.time_left() > 0:
        select.select([session.conn], [], [], min(0.2, max(session.time_left(), 0)))
        if drain(session):
            raise ScenarioFailed("the client answered without a packet to answer")


def drain(session):
    try:
        data = session.conn.recv(65536)
    except BlockingIOError:
        return b""
    if not data:
        raise ClientClosed()
    return data


# Packets that a reader must survive, each followed by a numbered currency message (the marker) that must still
# be walked, unless the case says the walk ends. The client's test registers its own reading handlers.
MALFORMED = [
    ("one-byte field", wire.byte(5)),
    ("short integer", wire.keyword(3, 10) + wire.field(b"\x01\x01") + wire.i32(2) + wire.i32(3)),
    ("unterminated text", wire.keyword(14, 5) + wire.i32(9) + wire.field(b"ABC") + wire.field(b"HI")),
    ("group 15", wire.keyword(15, 1)),
    ("group 18", wire.field(bytes([18, 0, 0]))),
    ("number 32", wire.field(bytes([3, 32, 0]))),
    ("empty field", wire.field(b"")),
]


def scenario_malformed(session):
    """Logs in, then sends malformed packets, each of which the client must still answer.

    Each malformed case goes with its marker; then a truncated last field, a lone byte and a lone keyword."""
    greet(session)
    session.exchange(wire.logged_in())
    for seq, (_, packet) in enumerate(MALFORMED, start=1):
        session.exchange(packet + wire.currencies(100 + seq, 0, 0))
    session.exchange(wire.currencies(200, 0, 0) + wire.keyword(14, 5) + wire.i32(1) + b"\x05AB")
    session.exchange(b"\x05")
    session.exchange(wire.bit(1))
    print("malformed done", flush=True)
    session.idle(session.time_left())


def account_item(usci, name):
    return wire.i32(usci) + wire.i32(76) + wire.text(name) + wire.text("SUMMARY") + wire.i32(250) + wire.i32(0) + \
        wire.field(bytes([4, 9, 3, 0, 1]))


def account_move(n):
    return wire.byte(n) + wire.text(f"MOVE{n}") + wire.text("SUMMARY") + wire.text("BODY") + wire.byte(20) + \
        wire.byte(15) + wire.byte(8) + wire.byte(1)


def scenario_account(session):
    """The account messages end to end, up to the exact answer of the client's log-out.

    The connection id from one signed byte, the log-in confirmation (which needs a field after it), the player's data,
    and the exact answer after the client logs out. The client's test calls logout() once it sees "account ready"."""
    version = wire.keyword(1, 2) + wire.text("2411")
    cid = wire.field(bytes([0xC8, 0xFF, 0xFF, 0xFF]))  # byte 200 taken as -56
    expect_answer(session, wire.connection_id(200) + wire.HEARTBEAT, cid + version)
    session.cid = 0xFFFFFFC8
    expect_answer(session, wire.HEARTBEAT + wire.bit(1), cid + version)  # the confirmation as the last field
    expect_answer(session, wire.logged_in(), cid)
    data = (wire.currencies(1500, 7, 9) +
            wire.keyword(3, 11) + wire.byte(2) + account_item(1, "ABCDEFGHIJKLMNO") + account_item(2, "CAP") +
            wire.keyword(4, 3) + wire.byte(9) + b"".join(account_move(n) for n in range(1, 10)) +
            wire.quick(3, wire.text("h4sh")) +
            wire.keyword(8, 9) + wire.i32(4) + wire.i32(1) + wire.i32(77) +
            wire.keyword(4, 15) + wire.i64(5) + wire.text("NICK"))
    expect_answer(session, data, cid)
    print("account ready", flush=True)
    logout = cid + wire.keyword(1, 3) + version
    while session.time_left() > 0:
        answer = session.exchange_bytes(wire.HEARTBEAT)
        if answer == logout:
            print("account done", flush=True)
            session.idle(session.time_left())
            return
        if answer != cid:
            raise ScenarioFailed(f"expected the bare id or the log-out answer {logout.hex(' ')}, got {answer.hex(' ')}")
    raise ScenarioFailed("the client never logged out")


def scenario_world_entry(session):
    """Confirms the log-in; on the title screen's CONTINUE orders level 1, then sends the player's entity.

    The clock and the entity follow level 1 by two seconds; then heartbeats. Prints "logged in" once the
    confirmation was answered, "continue asked" on (1,5) and "entity sending" just before the entity goes out."""
    greet(session)
    session.exchange(acceptance())
    print("logged in", flush=True)
    session.expect(1, 5)
    print("continue asked", flush=True)
    session.exchange(wire.keyword(11, 1) + wire.byte(0) + wire.i32(1))  # the new map: channel 0, level 1
    session.idle(2.0)
    print("entity sending", flush=True)
    session.exchange(wire.clock(1, 1, 1, 12, 0) + wire.client_entity(41, 2, 37, 70, "KIM", 203, 0, (1560, 39, 62400, 63999)))
    session.idle(session.time_left())


# The world scenario: the levels, doors and lanes of the content's manifest, walked by the client and two lane walkers.
class Door:
    def __init__(self, col, row, target, number, text, step_off):
        self.col, self.row, self.target = col, row, target
        self.number, self.text, self.step_off = number, text, step_off


class Trap:
    def __init__(self, col, row, product, name):
        self.col, self.row, self.product, self.name = col, row, product, name


class Level:
    def __init__(self, map_id, spawn):
        self.id = map_id
        self.spawn = spawn
        self.doors = []
        self.lane = None  # (column, row, length)
        self.traps = []
        self.ice = None  # (column, row, length): ice from the column rightwards, a wall after it
        self.cast = []  # (column, row, product, second colour or 0, name): the characters the story looks up
        self.props = []  # the static objects --props places: radio, message board, map, recycler
        self.elevator = None  # (column, row): the cell whose elevator doors the map paints


def read_manifest(path):
    """The level, door, lane, trap, ice, character, prop and elevator lines of the content builder's manifest, by map
    id."""
    levels = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if cols[0] == "level" and len(cols) >= 5:
                levels[int(cols[1])] = Level(int(cols[1]), (int(cols[3]), int(cols[4])))
            elif cols[0] == "door" and len(cols) >= 8 and int(cols[1]) in levels:
                levels[int(cols[1])].doors.append(Door(int(cols[2]), int(cols[3]), int(cols[4]), int(cols[5]), cols[6],
                                                       int(cols[7])))
            elif cols[0] == "lane" and len(cols) >= 5 and int(cols[1]) in levels:
                levels[int(cols[1])].lane = (int(cols[2]), int(cols[3]), int(cols[4]))
            elif cols[0] == "trap" and len(cols) >= 6 and int(cols[1]) in levels:
                levels[int(cols[1])].traps.append(Trap(int(cols[2]), int(cols[3]), int(cols[4]), cols[5]))
            elif cols[0] == "ice" and len(cols) >= 5 and int(cols[1]) in levels:
                levels[int(cols[1])].ice = (int(cols[2]), int(cols[3]), int(cols[4]))
            elif cols[0] == "character" and len(cols) >= 7 and int(cols[1]) in levels:
                levels[int(cols[1])].cast.append((*(int(v) for v in cols[2:6]), cols[6]))
            elif cols[0] == "prop" and len(cols) >= 6 and int(cols[1]) in levels:
                levels[int(cols[1])].props.append(Trap(int(cols[2]), int(cols[3]), int(cols[4]), cols[5]))
            elif cols[0] == "elevator" and len(cols) >= 4 and int(cols[1]) in levels:
                levels[int(cols[1])].elevator = (int(cols[2]), int(cols[3]))
    return levels


def manifest_path(content):
    return os.path.join(content, "base", "manifest.tsv")


CELL = 16
OWN_ID, OWN_PRODUCT, OWN_COLOURS = 41, 190, (1560, 39, 62400, 63999)
# The player's one name: his entity's, his profile's, his chat lines' and his fighter's.
OWN_NAME = "KIM"
WALKERS = ((201, 191, "WALKER"), (202, 203, "HENDRIK"))  # temporary id, product, name
# The colours the server gives the characters it places, in the figure's order (outline, clothes or coat, skin or
# face, last): each its own and none the player's, so they are told apart; without colours a record is all black.
WALKER_COLOURS = ((0, 62480, 63217, 0), (0, 9080, 63217, 0))
DOOR_IDS = 300  # an entryway's temporary id is this plus its number
TRAP_IDS = 400  # a trap's temporary id is this plus its place among the level's trap lines
PROP_IDS = 450  # a prop's temporary id is this plus its place among the level's prop lines
SECRET_DOOR, HOLE, SECRET_DOOR_TARGET = 65, 62, 3
SECRET_DOOR_REST = 2.0  # seconds the player rests on a secret door or a hole before the order: as long as he fades
UP, DOWN, LEFT, RIGHT = 1, 2, 3, 4
LOGIN_WAIT, WORLD_WAIT = 2.0, 1.0
# The chat line follows the first world entry after a pause, so that the world shows first without its notifier.
CHAT_WAIT = 2.0
CHAT_LINE = (62400, "HENDRIK", "WELCOME TO THE VILLAGE")  # the name's colour id, the sender, the message
ECHO = (15329, OWN_NAME)  # each chat message the client sends comes back as a line of this colour id and sender


def overlaps_cell(x, y, col, row):
    """A 16 x 16 figure at (x, y) and a cell share pixels."""
    return abs(x - col * CELL) < CELL and abs(y - row * CELL) < CELL


def lane_cells(lane):
    """Cell columns of a lane walked there and back: 0, 1, ..., n-1, n-2, ..., 1."""
    n = lane[2]
    return list(range(n)) + list(range(n - 2, 0, -1))


# The player's records: the sheet's profile (4,1) on (4,6), the moves (4,3) and stations (4,16) after the inventory
# that follows the first world entry, and the stations again on (4,17).
OWN_PROFILE = dict(name=OWN_NAME, level=9, types=(5, 6), sp=7, max_sp=120, xp=345)
OWN_MOVES, OWN_MOVE_POINTS = ("TACKLE", "GROWL", "EMBER", "SPARK"), (10, 0, 6, 8)
STATIONS = ((180, 10), (190, 21), (200, 15))  # frequency in tenths above 70.0 MHz, population


def heard(group, number, values):
    """The line the server prints for a choice the client reports and nothing answers: the radio station chosen
    (3,8), a signed note (3,5) and the answer to a move offer (3,4); else None."""
    first = values[0] if values else b""
    if (group, number) == (3, 8):
        return f"radio channel {first[0] if first else None}"
    if (group, number) == (3, 5):
        note = first.split(b"\0", 1)[0].decode("latin-1")
        return f"note signed {note!r}"
    if (group, number) == (3, 4) and len(first) >= 2:
        item = wire.field_int(values[1]) if len(values) > 1 else None
        return f"move offer answered {first[0]} forgetting slot {first[1]} item {item}"
    return None


def records_answer(group, number):
    """The record a request for the sheet or the radio asks for, else b""."""
    if (group, number) == (4, 6):
        return wire.profile(**OWN_PROFILE)
    if (group, number) == (4, 17):
        return wire.channels(STATIONS)
    return b""


# The player's items the world keeps, in inventory order: name, summary, type, id, stack, stack size, mask.
INVENTORY = (("POTION", "RESTORES\n20 HP", 2, 4, 3, 9, 0x10), ("CAP", "", 6, 30, 1, 1, 0x08),
             ("SCARF", "", 7, 31, 1, 1, 0), ("BOOK", "", 4, 32, 1, 1, 0), ("KEY", "", 1, 33, 1, 1, 0x02),
             ("BOOTS", "", 6, 34, 1, 1, 0x02), ("ROPE", "", 1, 35, 1, 1, 0))
ITEM_IDS = 700  # the items' own ids, by their first place in the list
WORN = 0x08
ITEM_ID, STACK, STACK_MAX, MASK = 4, 5, 6, 7  # places in a kept item: its id, then the fields of INVENTORY
ITEM_ACTIONS = {(12, 2): "use", (12, 1): "toss", (12, 3): "wear"}
# --album: the trivia album in the inventory, and the two tokens at status 1 that collect entries 1 and 4.
ALBUM_ITEM = ("TRIVIA", "", 5, 76, 1, 1, 0)
ALBUM_TOKENS = {4: 1, 9: 1}


class Inventory:
    """The player's one inventory: (4,2) is answered with it as (4,2) and (3,11); a use (12,2) lowers the item's stack
    (removing it at 0), a toss (12,1) removes it and a wear (12,3) flips its mask 0x08, each answered with the new
    (3,11). An index past the list changes nothing and is still answered."""

    def __init__(self, album=False):
        entries = INVENTORY + ((ALBUM_ITEM,) if album else ())
        self.items = [[ITEM_IDS + k, *entry] for k, entry in enumerate(entries)]

    def listed(self, group, number):
        records = [wire.item_record(usci, item_id, name, summary, kind, stack_max, stack, mask)
                   for usci, name, summary, kind, item_id, stack, stack_max, mask in self.items]
        return wire.item_records(group, number, records)

    def answer(self, group, number, values):
        if (group, number) == (4, 2):
            return self.listed(4, 2) + self.listed(3, 11)
        action = ITEM_ACTIONS.get((group, number))
        if not action or not values or not values[0]:
            return b""
        index = values[0][0]
        print(f"item {action} {index}", flush=True)
        if index < len(self.items):
            item = self.items[index]
            if action == "use":
                item[STACK] -= 1
            elif action == "wear":
                item[MASK] ^= WORN
            if action == "toss" or item[STACK] <= 0:
                del self.items[index]
        return self.listed(3, 11)

    def add(self, entry):
        """An entry of INVENTORY's fields joins the stack of its id that has room, else the end under a new id."""
        for item in self.items:
            if item[ITEM_ID] == entry[ITEM_ID - 1] and item[STACK] < item[STACK_MAX]:
                item[STACK] += 1
                return
        self.items.append([max((item[0] for item in self.items), default=ITEM_IDS - 1) + 1, *entry])


class World:
    """The client's place as this server orders it: the current level, and whether a passage report since the last
    order lets a door take the player. The exchange after the first level sends the inventory."""

    SENDS_INVENTORY = True

    def __init__(self, session, levels):
        self.session = session
        self.levels = levels
        self.level = None
        self.place = None  # (map id, column, row, direction): where the last order put the player, or he walked since
        self.armed = False
        self.last_position = None
        self.tokens = {}
        self.fall = None  # (x, y, since): the player resting on a secret door or a hole at (x, y) since then
        self.own_product, self.own_colours = OWN_PRODUCT, OWN_COLOURS
        options = getattr(session, "options", None)
        self.elevator = Elevator(self) if getattr(options, "elevator", False) else None
        self.shop = Shop(self) if getattr(options, "neighbours", False) else None
        self.album = getattr(options, "album", False)
        if self.album:
            self.tokens.update(ALBUM_TOKENS)
        self.inventory = Inventory(self.album)
        # BERTHOLD1's invitation (--neighbours) leads into the same trade as a walker's (--invite trade).
        trades = getattr(options, "invite", None) == "trade" or getattr(options, "neighbours", False)
        self.trade = Trade(self.inventory) if trades else None
        self.inventory_sent = not self.SENDS_INVENTORY
        self.with_props = getattr(options, "props", False)
        self.recycler = Recycler(self.inventory)
        self.offers_move = bool(getattr(options, "offer_move", None))
        self.passages = 0
        self.records_sent = False  # whether the moves and the stations have followed the inventory

    def lane(self, level):
        """The lane the walkers pace on the level, or None."""
        return level.lane

    def characters(self, level):
        """Snapshot records of the characters placed on the level besides the walkers and doors."""
        return ((self.elevator.records(level) if self.elevator else []) +
                (self.shop.records(level) if self.shop else []))

    def level_records(self, level):
        """The level's snapshot records: the walkers on the lane, an entryway per door, the level's traps and its
        characters."""
        records = []
        if self.lane(level):
            lane_col, lane_row, length = level.lane
            for k, (temp_id, product, name) in enumerate(WALKERS):
                records.append(wire.entity_record(temp_id, product=product, x=(lane_col + k * (length - 1)) * CELL,
                                                  y=lane_row * CELL, direction=RIGHT if k == 0 else LEFT, name=name,
                                                  colours4=WALKER_COLOURS[k]))
        for door in level.doors:
            records.append(wire.entity_record(DOOR_IDS + door.number, product=12, x=door.col * CELL, y=door.row * CELL,
                                              name=door.text, friend_code=door.number))
        for k, trap in enumerate(level.traps):
            records.append(wire.entity_record(TRAP_IDS + k, product=trap.product, x=trap.col * CELL,
                                              y=trap.row * CELL, name=trap.name))
        return records + self.characters(level)

    def level_ids(self, level):
        """The temporary ids of the level's records, in their order, its props last."""
        walkers = [temp_id for temp_id, _, _ in WALKERS] if self.lane(level) else []
        return (walkers + [DOOR_IDS + door.number for door in level.doors] +
                [TRAP_IDS + k for k in range(len(level.traps))] + (self.elevator.ids(level) if self.elevator else []) +
                (self.shop.ids(level) if self.shop else []) +
                self.prop_ids(level))

    def prop_ids(self, level):
        """The temporary ids of the level's props, with --props."""
        return [PROP_IDS + k for k in range(len(level.props))] if self.with_props else []

    def level_packet(self, map_id, col, row, direction):
        """(11,1), the player's own entity (3,1) and the snapshot (2,1) of the level's records last."""
        level = self.levels[map_id]
        records = self.level_records(level)
        return (wire.new_map(map_id) +
                wire.client_entity(OWN_ID, direction, col * CELL, row * CELL, OWN_NAME, self.own_product, 0,
                                   self.own_colours) +
                wire.snapshot(records))

    def order_packet(self, map_id, col, row, direction):
        """The level's packet; no door counts again until the next passage report."""
        self.level = self.levels[map_id]
        self.place = (map_id, col, row, direction)
        if self.shop:
            self.shop.place_beside(map_id, col, row)
        if self.elevator:  # a level ordered puts the player outside the room
            self.elevator.inside = False
        self.armed = False
        self.fall = None
        self.session.udp.set_lane(self.lane(self.level))
        print(f"world level {map_id} at {col},{row} facing {direction}", flush=True)
        return self.level_packet(map_id, col, row, direction)

    def props_packet(self, level):
        """With --props, a second snapshot that brings the level's props: the level's own packet has no room left for
        them. A snapshot removes the entities it leaves out, so every other record of the level is kept as it stands
        (its id alone)."""
        props = self.prop_ids(level)
        if not props:
            return b""
        kept = [wire.entity_record(temp_id) for temp_id in self.level_ids(level) if temp_id not in props]
        return wire.snapshot(kept + [wire.entity_record(PROP_IDS + k, product=p.product, x=p.col * CELL, y=p.row * CELL,
                                                        direction=DOWN, name=p.name) for k, p in enumerate(level.props)])

    def order(self, map_id, col, row, direction):
        """Sends the level, then its props, and returns the client's answers. With its neighbours map 1's packet
        passes 1,400 bytes; on loopback one receive still takes it whole, as it takes a flood's."""
        messages = self.session.exchange(self.order_packet(map_id, col, row, direction), limit=wire.MAX_PACKET)
        props = self.props_packet(self.level)
        return messages + self.session.exchange(props) if props else messages

    def arrival(self, target, source):
        """The door of the target level that leads back to the source, else the target's spawn."""
        level = self.levels[target]
        back = next((d for d in level.doors if d.target == source), None)
        if back:
            return target, back.col, back.row, back.step_off
        return target, level.spawn[0], level.spawn[1], DOWN

    def on_door(self, x, y, door):
        """Whether a position takes the door: any overlap."""
        return overlaps_cell(x, y, door.col, door.row)

    def door_taken(self):
        """The door a position newly overlaps, over the positions the client sent since the last look."""
        taken = None
        # Inside the room positions are room pixels: they take no door of the level.
        indoors = self.elevator and self.elevator.inside
        for _, _, direction, x, y in self.session.udp.take_positions():
            if indoors:
                continue
            if self.level and self.armed:
                self.place = (self.level.id, (x + CELL // 2) // CELL, (y + CELL // 2) // CELL,
                              direction if direction in (UP, DOWN, LEFT, RIGHT) else DOWN)
            if self.level and self.armed and taken is None:
                for door in self.level.doors:
                    was_on = self.last_position and self.on_door(*self.last_position, door)
                    if self.on_door(x, y, door) and not was_on:
                        taken = door
                        break
            self.rest_on_a_fall(x, y)
            self.last_position = (x, y)
        return taken

    def rest_on_a_fall(self, x, y):
        """Follows the player onto a secret door or a hole: either holds him where he stepped on, so his position
        stops changing there."""
        on = self.level and self.armed and any(
            t.product in (SECRET_DOOR, HOLE) and overlaps_cell(x, y, t.col, t.row) for t in self.level.traps)
        if not on:
            self.fall = None
        elif not self.fall or self.fall[:2] != (x, y):
            self.fall = (x, y, time.monotonic())

    def fallen(self):
        """Whether the player has rested on a secret door or a hole long enough to have faded away."""
        return bool(self.fall) and time.monotonic() - self.fall[2] >= SECRET_DOOR_REST

    def answer(self, messages):
        """The reply a client answer calls for: the token list after a token completion, the inventory, currencies
        and recycling; a passage report arms the doors."""
        reply, reward = b"", b""
        for group, number, values in messages:
            line = heard(group, number, values)
            if line:
                print(line, flush=True)
            if (group, number) == wire.ACTION_TOKEN and len(values) == 3 and \
                    wire.action_token(values[0]) == wire.PASSAGE_TOKEN:
                # Only positions say where the player was: a datagram sent before the report may come after it.
                self.armed = True
                self.passages += 1
                print(f"world passage {self.level.id if self.level else 0} at {wire.field_int(values[1])},"
                      f"{wire.field_int(values[2])}", flush=True)
            elif (group, number) == (3, 9) and values:
                self.tokens[wire.field_int(values[0])] = 1
                reply += wire.world_tokens(sorted(self.tokens.items()))
            elif (group, number) == (14, 4) and len(values) == 2:
                reply += wire.chat_message(*ECHO, values[1].split(b"\0", 1)[0])
            elif records_answer(group, number):
                reply += records_answer(group, number)
            elif (group, number) in ((4, 3), (6, 1)):
                reply += contacts_answer(number, values)
            elif group == 13 and self.elevator:
                reply += self.elevator.answer(number, values)
            elif (group, number) == (4, 7) and self.album:
                reply += wire.world_tokens(sorted(self.tokens.items()))
            elif self.trade and self.trade.takes(group, number):
                reply += self.trade.answer(group, number, values)
            elif (group, number) == (4, 2) or group == 12:
                reply += self.inventory.answer(group, number, values)
            elif (group, number) in Recycler.ANSWERED:
                answered, paid = self.recycler.answer(group, number, values)
                reply += answered
                reward = paid or reward
            elif (group, number) == (4, 4) and self.offers_move:
                print("moves asked", flush=True)
                reply += wire.moves(OWN_MOVES, OWN_MOVE_POINTS)
            elif self.shop:
                reply += self.shop.answer(group, number, values)
        return reply + reward

    def entry_asked(self):
        """Whether the last answer asked for the world entry other than by the title screen's (1,5)."""
        return False

    def inventory_due(self):
        """The inventory (3,11) once, after the first world entry; None before and after. A packet of its own: with
        the level's it would pass what one receive takes."""
        if self.level is None or self.inventory_sent:
            return None
        self.inventory_sent = True
        tokens = wire.world_tokens(sorted(self.tokens.items())) if self.album else b""
        return self.inventory.listed(3, 11) + tokens

    def records_due(self):
        """The moves (4,3) and the stations (4,16) once, after the inventory; None before and after."""
        if self.level is None or not self.inventory_sent or self.records_sent:
            return None
        self.records_sent = True
        return wire.moves(OWN_MOVES, OWN_MOVE_POINTS) + wire.channels(STATIONS)


# --match SECONDS: that long after the first passage report, a match against a hedgehog, its start carrying
# --match-special, that asks for the player's choice each round (--match-rounds of them); after the client's second
# match-concluded (10,2) the level is ordered again with the player where he stood; with --matches N the passage
# report after that level arms the next match, N in all. --match-moves adds a move animation (kind 24) per entry to
# the opening, after its speech, so any list of moves can be watched.
def match_moves(text):
    """--match-moves: comma-separated move ids (0-255), ranges A-B, or ID:SIDE:POS; (id, side, position) triples."""
    moves = []
    try:
        for entry in text.split(","):
            if ":" in entry:
                move, side, pos = (int(v) for v in entry.split(":"))
                moves.append((move, side, pos))
            elif "-" in entry:
                first, last = (int(v) for v in entry.split("-"))
                moves.extend((move, 2, 0) for move in range(first, last + 1))
            else:
                moves.append((int(entry), 2, 0))
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a move list: {text!r}")
    if not moves or any(not 0 <= v <= 255 for entry in moves for v in entry):
        raise argparse.ArgumentTypeError(f"not a move list: {text!r}")
    return tuple(moves)


HEDGEHOG_ID, HEDGEHOG_PRODUCT, HEDGEHOG_COLOURS = 5001, 106, (0, 13098, 31109, 45878)
MATCH_OPTIONS = ((1, "FIGHT"), (3, "PASS"))
MATCH_MOVES, MATCH_MOVE_RANGES = ("TACKLE", "GUARD"), (8, 1)
USE_OPTION, USE_MOVE, USE_ITEM = 3, 4, 5


class Match:
    """The server's match: the start, both sides, the options and moves and the first speech in one packet; each
    choice the client sends (10,3), (10,4) or (10,5) is answered with its round's events, the opponent's turn and the
    next round's options, or after the last round with the ending; then the wait for the client's two (10,2), then
    the level again."""

    def __init__(self, world, after, special, rounds=2, moves=(), matches=1):
        self.world, self.after, self.special, self.rounds, self.moves = world, after, special, rounds, moves
        self.left, self.passages = matches, 0
        self.again()

    def again(self):
        """A match not yet armed: the next passage report after the ones counted arms it."""
        self.due, self.started, self.concluded, self.over = None, False, 0, False
        self.round, self.next_id, self.choice = 1, 1, None

    @staticmethod
    def hero(sp, played):
        return wire.fighter(OWN_ID, OWN_PRODUCT, OWN_NAME, sp, 100, played, OWN_COLOURS)

    @staticmethod
    def hedgehog(sp):
        return wire.fighter(HEDGEHOG_ID, HEDGEHOG_PRODUCT, "HEDGEHOG", sp, 50, 0, HEDGEHOG_COLOURS)

    def state(self, played):
        """A new event id with both sides' state under it; the hero's played flag as given."""
        self.next_id += 1
        return self.next_id, (wire.sides_update(self.next_id, 1, 1, self.hero(100, played)) +
                              wire.sides_update(self.next_id, 2, 1, self.hedgehog(50)))

    def packet(self):
        return (wire.start_match(self.special) + wire.sides_update(1, 1, 1, self.hero(100, 0)) +
                wire.sides_update(1, 2, 1, self.hedgehog(50)) + wire.options(MATCH_OPTIONS) +
                wire.moves(MATCH_MOVES, ranges=MATCH_MOVE_RANGES) + wire.match_event(1, 2, (), "A WILD ONE!") +
                b"".join(wire.match_event(1, 24, (move, 0, 0, side, pos)) for move, side, pos in self.moves))

    def round_packet(self, number, values):
        """The player's choice played, the opponent's turn, then the next round or the ending."""
        played_id, played = self.state(1)
        if number == USE_MOVE:
            index = values[0][0] if values and values[0] else 0
            name = MATCH_MOVES[index] if index < len(MATCH_MOVES) else "MOVE"
            target = values[1][0] if len(values) > 1 and values[1] else 0
            events = (wire.match_event(played_id, 23, (1, 0), name) +
                      wire.match_event(played_id, 24, (2, target, 0, 1, 0)) +
                      wire.match_event(played_id, 26, (2, target, 1, 1, 10)))
        else:
            events = wire.match_event(played_id, 15, (1, 0))
        opponent = (wire.options(()) + wire.match_event(played_id, 23, (2, 0), "TACKLE") +
                    wire.match_event(played_id, 24, (1, 0, 0, 1, 0)) + wire.match_event(played_id, 26, (1, 0, 1, 1, 20)))
        self.round += 1
        if self.round > self.rounds:
            end = (wire.match_event(played_id, 5, (), "YOU WON!") + wire.match_event(played_id, 9, (0, 0, 50)) +
                   wire.match_event(played_id, 8))
            return played + events + opponent + end
        next_id, state = self.state(0)
        return (played + events + opponent + state + wire.options(MATCH_OPTIONS) +
                wire.match_event(next_id, 6))

    def round_due(self):
        """The events that answer the choice the client sent, once."""
        if self.choice is None:
            return None
        number, values = self.choice
        self.choice = None
        print(f"match choice {number} {b''.join(bytes(v) for v in values).hex(' ')}", flush=True)
        return self.round_packet(number, values)

    def take(self, messages):
        """Arms the start after the first passage report and counts the client's match-concluded messages."""
        if self.due is None and self.world.passages > self.passages:
            self.due = time.monotonic() + self.after
        for group, number, values in messages:
            if (group, number) == (10, 2) and self.started:
                self.concluded += 1
                print(f"match concluded {self.concluded}", flush=True)
            if group == 10 and number in (USE_OPTION, USE_MOVE, USE_ITEM) and self.started and self.round <= self.rounds:
                self.choice = (number, values)

    def ready(self):
        return not self.started and self.due is not None and time.monotonic() >= self.due

    def send(self, session):
        self.started = True
        print(f"match sending {self.special}", flush=True)
        return session.exchange(self.packet())

    def ended(self):
        return self.concluded >= 2 and not self.over

    def level_again(self):
        """The current level, the player on the cell he stood on, facing down; the next match waits for the
        passage report it brings."""
        self.over = True
        world = self.world
        self.left -= 1
        if self.left > 0:
            self.passages = world.passages
            self.again()
        x, y = world.last_position or (world.level.spawn[0] * CELL, world.level.spawn[1] * CELL)
        return world.order(world.level.id, x // CELL, y // CELL, DOWN)


# The player's contacts: a code alone, a muted one, and five named, one with a 12-digit code. A friend code added
# (6,1) comes first in the next list, as NEWPAL.
CONTACTS = ((0, 42, "", 0), (0, 1234567890123, "", 2), (51, 123456789012, "bob", 0), (52, 7, "dee", 0),
            (53, 8, "eve", 0), (54, 9, "fay", 0), (55, 10, "gus", 0))
NEW_CONTACT = (56, 100000000001, "NEWPAL", 0)


def contacts_answer(number, values):
    """(4,3) is answered with the contacts; (6,1) with the new contact before them, saying "contact added CODE"."""
    if number == 3:
        print("contacts sent", flush=True)
        return wire.contacts(CONTACTS)
    print(f"contact added {wire.field_i64(values[0]) if values else None}", flush=True)
    return wire.contacts((NEW_CONTACT,) + CONTACTS)


WORLD_MONEY = (500, 5, 120)  # money, gold, blue
RECYCLE_PAY = (2, 1)  # gold and blue for an item recycled


class Recycler:
    """The player's coins: (9,15) is answered with the currencies (3,10), and a recycle (9,14) [index] removes the
    item at that place of the inventory and pays 2 gold and 1 blue, its reward (8,7) following the packet's other
    answers."""
    ANSWERED = ((9, 14), (9, 15))

    def __init__(self, inventory):
        self.inventory = inventory
        self.money, self.gold, self.blue = WORLD_MONEY

    def answer(self, group, number, values):
        """(the reply, the reward to send after the packet's other answers)"""
        if (group, number) == (9, 15):
            return wire.currencies(self.money, self.gold, self.blue), b""
        if len(values) != 1 or len(values[0]) != 1:
            return b"", b""
        index = values[0][0]
        print(f"recycle {index}", flush=True)
        if index >= len(self.inventory.items):
            return b"", b""
        del self.inventory.items[index]
        self.gold += RECYCLE_PAY[0]
        self.blue += RECYCLE_PAY[1]
        return b"", wire.recycle_reward(*RECYCLE_PAY)


# --offer-move NAME: a move the player does not know, offered (quick 18) a while after the first world entry; the
# moves asked then are his four.
OFFER_WAIT = 3.0


def offered_move(name):
    """--offer-move: a move not among the player's four, which he is asked to make room for."""
    if name in OWN_MOVES:
        raise argparse.ArgumentTypeError(f"the player already knows {name}: his four moves are {', '.join(OWN_MOVES)}; "
                                         f"offer any other, for example SLAM")
    return name


# --neighbours: a shopkeeper on the first free cell right of the start, and the shop's answers; a bag on the first
# free cell left of the start, another player, BERTHOLD1, on the cell below it, and a cat on the first free cell
# above it.
SHOPKEEPER_ID, SHOPKEEPER_PRODUCT, SHOPKEEPER_COLOURS = 222, 222, (0, 45194, 63217, 0)
BAG_ID, BAG_PRODUCT, BAG_COLOURS = 223, 51, (0, 37160, 63684, 0)
BERTHOLD_ID, BERTHOLD_PRODUCT, BERTHOLD_NAME = 224, 190, "BERTHOLD1"
# Another player of the player's own look, in clothes of his own colour, so that the two are told apart.
BERTHOLD_COLOURS = (OWN_COLOURS[0], 25253, *OWN_COLOURS[2:])
CAT_ID, CAT_PRODUCT, CAT_COLOURS = 225, 196, (0, 63080, 63684, 0)
INVITATION_WAIT = 1.0  # seconds between BERTHOLD1's wallet card and his trade invitation
# BERTHOLD1's wallet card: friend code, nickname, mask, money, product, chip and skin colours, worn item, chip item,
# eight tickets.
BERTHOLD_WALLET = (123456789012, BERTHOLD_NAME, 0, 5, BERTHOLD_PRODUCT, 9, 2, 0, 0) + (0,) * 8
# The goods, each with its price and the inventory entry a purchase adds, under its catalogue id.
SHOP_GOODS = ((50, INVENTORY[0]), (120, INVENTORY[6]), (500, ("LANTERN", "", 1, 37, 1, 1, 0)))


def talk_texts(options):
    """The --talk-text texts, their escapes (\\xNN, \\n) read."""
    return [text.encode("latin-1").decode("unicode_escape").encode("latin-1")
            for text in getattr(options, "talk_text", None) or ()]


class Shop:
    """The neighbours' places and answers: (2,14) on the shopkeeper opens the shop (8,3), (9,15) the currencies,
    (4,11) the goods, and a purchase (9,17) the currencies, less the good's price, and the player's whole inventory
    (3,11), the good added to it; (2,19) on the bag takes it away (a snapshot whose bag record carries (2,13)); (4,8) on BERTHOLD1 his
    wallet card (4,15), and a second later his trade invitation (quick 10), which leads into the world's trade."""

    def __init__(self, world):
        self.world = world
        self.levels = world.levels
        self.place = None  # (map id, column, row)
        self.bag = None  # (column, row) while the bag lies there
        self.berthold = None  # (column, row)
        self.cat = None  # (column, row) on the same map
        self.invitation_due = None
        self.arrival_due = False
        self.talk_texts = talk_texts(getattr(world.session, "options", None))
        self.talks = 0

    def place_beside(self, map_id, col, row):
        """The first order places them and the cat; later levels have none."""
        if self.place:
            return
        level = self.levels[map_id]
        taken = {(d.col, d.row) for d in level.doors} | {(t.col, t.row) for t in level.traps}
        if self.world.elevator and self.world.elevator.ids(level):
            taken.add(self.world.elevator.place[1:])
        if level.lane:
            lane_col, lane_row, length = level.lane
            taken |= {(lane_col + k, lane_row) for k in range(length)}
        right = col + 1
        while (right, row) in taken:
            right += 1
        left = col - 1
        while (left, row) in taken:
            left -= 1
        self.place = (map_id, right, row)
        self.bag = (left, row)
        self.berthold = (col, row + 1)
        self.arrival_due = True
        print(f"shopkeeper at {right},{row}", flush=True)
        print(f"bag at {left},{row}", flush=True)
        print(f"{BERTHOLD_NAME} at {col},{row + 1}", flush=True)
        cat = row - 1
        while cat >= 0 and (col, cat) in taken:
            cat -= 1
        self.cat = (col, cat)
        print(f"cat at {col},{cat}", flush=True)

    def records(self, level):
        """The shopkeeper and the cat, in the level's snapshot; the others follow in a snapshot of their own, as the level's
        packet would otherwise outgrow a small one."""
        if not self.place or self.place[0] != level.id:
            return []
        _, col, row = self.place
        cat_col, cat_row = self.cat
        return [wire.entity_record(SHOPKEEPER_ID, product=SHOPKEEPER_PRODUCT, x=col * CELL, y=row * CELL,
                                   direction=DOWN, name="SHOP", colours4=SHOPKEEPER_COLOURS),
                wire.entity_record(CAT_ID, product=CAT_PRODUCT, x=cat_col * CELL, y=cat_row * CELL, direction=DOWN,
                                   name="CAT", colours4=CAT_COLOURS)]

    def kept(self, changed):
        """Snapshot records of the level's ids other than the changed ones, each of its id alone: kept as it is."""
        return [wire.entity_record(temp_id) for temp_id in self.world.level_ids(self.world.level)
                if temp_id not in changed]

    def arrivals(self):
        """The snapshot that brings the bag and BERTHOLD1."""
        self.arrival_due = False
        bag = wire.entity_record(BAG_ID, product=BAG_PRODUCT, x=self.bag[0] * CELL, y=self.bag[1] * CELL, name="BAG",
                                 colours4=BAG_COLOURS)
        berthold = wire.entity_record(BERTHOLD_ID, product=BERTHOLD_PRODUCT, x=self.berthold[0] * CELL,
                                      y=self.berthold[1] * CELL, direction=DOWN, name=BERTHOLD_NAME,
                                      colours4=BERTHOLD_COLOURS)
        return wire.snapshot(self.kept((BAG_ID, BERTHOLD_ID)) + [bag, berthold])

    def bag_taken(self):
        """The snapshot that removes the bag."""
        self.bag = None
        return wire.snapshot(self.kept((BAG_ID,)) + [wire.entity_record(BAG_ID, remove=True)])

    def ids(self, level):
        """The temporary ids of the neighbours on the level."""
        if not self.place or self.place[0] != level.id:
            return []
        return [SHOPKEEPER_ID, CAT_ID] + ([BAG_ID] if self.bag else []) + [BERTHOLD_ID]

    def due(self):
        """The bag's and BERTHOLD1's arrival after the level, or his trade invitation once it is due, else None."""
        if self.arrival_due and self.world.level and self.world.level.id == self.place[0]:
            return self.arrivals()
        if self.invitation_due is None or time.monotonic() < self.invitation_due:
            return None
        self.invitation_due = None
        print(f"invitation from {BERTHOLD_NAME}", flush=True)
        return wire.quick(10, wire.text(str(BERTHOLD_ID)))

    def answer(self, group, number, values):
        asked = wire.field_int(values[0]) if values else None
        if (group, number) == (2, 19) and asked == BAG_ID and self.bag and self.world.level:
            print(f"bag picked up {asked}", flush=True)
            return self.bag_taken()
        if (group, number) == (4, 3):
            print("contacts asked", flush=True)
            return b""
        if (group, number) == (4, 8) and asked == BERTHOLD_ID:
            print(f"wallet asked {asked}", flush=True)
            self.invitation_due = time.monotonic() + INVITATION_WAIT
            return wire.wallet(*BERTHOLD_WALLET)
        if (group, number) in ((7, 1), (7, 5)):
            print(f"invitation {group},{number} from {asked}", flush=True)
            return b""
        if (group, number) == (2, 14) and asked == SHOPKEEPER_ID and self.talk_texts:
            text = self.talk_texts[self.talks % len(self.talk_texts)]
            self.talks += 1
            print(f"talk answered {text!r}", flush=True)
            return wire.keyword(8, 1) + wire.byte(1) + wire.text(text)
        if (group, number) == (2, 14) and asked == SHOPKEEPER_ID:
            return wire.keyword(8, 3) + wire.HEARTBEAT  # the client walks no packet of one field
        if (group, number) == (4, 11):
            return wire.item_list(4, 2, [(entry[0], price, entry[3]) for price, entry in SHOP_GOODS])
        if (group, number) == (9, 17) and len(values) == 2 and values[1]:
            index = values[1][0]
            print(f"shop bought {index}", flush=True)
            purse = self.world.recycler
            if index < len(SHOP_GOODS) and purse.money >= SHOP_GOODS[index][0]:
                purse.money -= SHOP_GOODS[index][0]
                self.world.inventory.add(SHOP_GOODS[index][1])
            return wire.currencies(purse.money, purse.gold, purse.blue) + self.world.inventory.listed(3, 11)
        return b""


# --elevator: an elevator where the manifest's elevator line says the map paints its doors, whatever the start; its GO
# UP takes the player to his room, and the room's answers.
ELEVATOR_ID, ELEVATOR_PRODUCT = 1002, 28
ROOM_W, ROOM_H, ROOM_TILESET, ROOM_PALETTE = 12, 16, 1, 0
# The room's furniture, all equipped, in the order of its temporary ids: template, x, y, w, h (a stored item rests
# at 0, 0): a grid cursor, a computer, a chair and a bed.
ROOM_ITEMS = ((1, 0, 0, 16, 16), (9, 0, 16, 16, 16), (7, 48, 64, 16, 16), (2, 0, 0, 16, 32))
EQUIPPED = 2


def room_level():
    """(13,7): width, height, tileset and palette, then the tiles' palette rows row after row: tile (c, r) in row
    (c + 2r) mod 3."""
    rows = bytes((c + 2 * r) % 3 for r in range(ROOM_H) for c in range(ROOM_W))
    return wire.keyword(13, 7) + wire.field(bytes([ROOM_W, ROOM_H, ROOM_TILESET, ROOM_PALETTE]) + rows)


def room_items():
    """(13,2): nine bytes an item (temporary id, template as two base-254 digits, x, y, w, h, variation, equipped)
    and the ending zero."""
    records = b"".join(bytes([k + 1]) + wire.c2val(template) + bytes([x, y, w, h, 0, EQUIPPED])
                       for k, (template, x, y, w, h) in enumerate(ROOM_ITEMS))
    return wire.keyword(13, 2) + wire.field(records + b"\0")


class Elevator:
    """The elevator's place and the room behind it: the requests (13,1) and (13,2) are answered together with the
    level (13,7) and the furniture (13,2); tile colours, moves and equips (13,3), (13,4), (13,6) are printed; leaving
    (13,5) asks for the spawn as a door would. No door counts while the player is inside."""

    def __init__(self, world):
        self.world = world
        # (map id, column, row): where the map paints its doors, whatever the start; None where no map does.
        self.place = next(((level.id, *level.elevator) for level in world.levels.values() if level.elevator), None)
        self.inside = False
        self.exit_due = False
        if self.place:
            print("elevator at {1},{2} on map {0}".format(*self.place), flush=True)
        else:
            print("no elevator: no level of the manifest paints its doors", flush=True)

    def records(self, level):
        if not self.place or self.place[0] != level.id:
            return []
        _, col, row = self.place
        return [wire.entity_record(ELEVATOR_ID, product=ELEVATOR_PRODUCT, x=col * CELL, y=row * CELL, direction=DOWN,
                                   name="ELEVATOR")]

    def ids(self, level):
        return [ELEVATOR_ID] if self.place and self.place[0] == level.id else []

    def answer(self, number, values):
        if number == 2:
            self.inside = True
            print("room entered", flush=True)
            return room_level() + room_items()
        if number in (3, 4, 6):
            print(f"room 13,{number} " + " ".join(v.hex(" ") for v in values), flush=True)
        elif number == 5:
            self.inside = False
            self.exit_due = True
            print("room left", flush=True)
        return b""

    def exit_order(self):
        """The spawn of the elevator's level, once after leaving; else None."""
        if not self.exit_due:
            return None
        self.exit_due = False
        level = self.world.levels[self.place[0]]
        return level.id, level.spawn[0], level.spawn[1], DOWN


# --invite trade: the first lane walker invites the player to trade, and the trade's answers.
INVITE_WAIT = 2.0
# The item the trade gives the player, as INVENTORY lists one.
TRADE_GAIN = ("YOYO", "", 1, 36, 1, 1, 0)


class Trade:
    """The walker's trade on the player's one inventory: quick 10 invites with his id; once the player's (7,1)
    accepts, a selection (7,4) [place] is answered with the walker waiting (quick 12 01 00), and the acceptance (7,2)
    with both ready (quick 12 01 01) and the inventory after the trade: the selected item gone, YOYO added, as (3,11)
    and (4,2). The trade screen has no end of its own: after a trade it stays, both states OK, until Z sends (7,3),
    which then only closes the finished trade ("trade closed"); before it, (7,3) cancels. Either way a new invitation
    starts a new trade. The inventory answers (4,2) itself."""

    def __init__(self, inventory):
        self.inventory = inventory
        self.accepted = False
        self.done = False
        self.selected = None

    @staticmethod
    def invitation():
        return wire.quick(10, wire.text(str(WALKERS[0][0])))

    @staticmethod
    def takes(group, number):
        return group == 7

    def answer(self, group, number, values):
        if (group, number) == (7, 1):
            self.accepted = True
            print(f"trade accepted by {wire.field_int(values[0]) if values else 0}", flush=True)
            return b""
        if not self.accepted:
            return b""
        if (group, number) == (7, 4) and values:
            self.selected = wire.field_int(values[0])
            print(f"trade selected {self.selected}", flush=True)
            return wire.quick(12, wire.field([1, 0]))
        if (group, number) == (7, 2) and not self.done:
            print("trade done", flush=True)
            self.done = True
            items = self.inventory.items
            if self.selected is not None and 0 <= self.selected < len(items):
                del items[self.selected]
            self.inventory.add(TRADE_GAIN)
            self.selected = None
            return wire.quick(12, wire.field([1, 1])) + self.inventory.listed(3, 11) + self.inventory.listed(4, 2)
        if (group, number) == (7, 3):
            print("trade closed" if self.done else "trade cancelled", flush=True)
            self.accepted, self.done, self.selected = False, False, None
        return b""


# --new-player: the character made in the client's answers. Action token 1 carries the look and the name as one
# text (persona, skin, the name's length, the name); token 4 ends the farewell and asks for the world.
NEW_CHARACTER_TOKEN, FAREWELL_TOKEN = 1, 4
PERSONA_PRODUCTS = 189  # a persona's product is this plus the persona, 1 to 6
# The figure's colours by skin: black, shade, skin, transparent.
SKIN_COLOURS = {1: (0, 33021, 63306, 64001), 2: (0, 34622, 63292, 64001), 3: (0, 31097, 47000, 64001)}


def new_character(block):
    """(persona, skin, name) of an action token 1's text, or None when it is too short for its name."""
    if len(block) < 3 or len(block) < 3 + block[2]:
        return None
    return block[0], block[1], block[3:3 + block[2]].decode("latin-1")


class NewPlayer(World):
    """The world of a player without a character: each action token 1 is printed as "new player persona P skin S
    name 'N'" (or "new player malformed" with its bytes) and gives the player's own entity its product and the
    skin's colours; token 4 asks for the world entry."""

    def __init__(self, session, levels):
        super().__init__(session, levels)
        self.farewell = False

    def answer(self, messages):
        for group, number, values in messages:
            if (group, number) != wire.ACTION_TOKEN or len(values) != 2:
                continue
            token = wire.action_token(values[0])
            if token == NEW_CHARACTER_TOKEN:
                self.take_character(values[1])
            elif token == FAREWELL_TOKEN:
                print("new player farewell", flush=True)
                self.farewell = True
        return super().answer(messages)

    def take_character(self, block):
        made = new_character(block)
        if not made:
            print(f"new player malformed {block.hex(' ')}", flush=True)
            return
        persona, skin, name = made
        print(f"new player persona {persona} skin {skin} name {name!r}", flush=True)
        if 1 <= persona <= 6:
            self.own_product = PERSONA_PRODUCTS + persona
        self.own_colours = SKIN_COLOURS.get(skin, SKIN_COLOURS[1])

    def entry_asked(self):
        asked, self.farewell = self.farewell, False
        return asked


# --flood KIND: two seconds after the first world entry (for inventories, after the item screen's first request for
# the items), a packet of one kind every FLOOD_PERIOD seconds (--flood-period), lock-step with heartbeats between, as a
# hostile server might: received items, map changes, over-long chat lines, trade and spar invitations, full furniture
# lists or one-item inventories. A period of 0 sends one at every exchange the client makes, no heartbeat between.
FLOOD_KINDS = ("items", "maps", "chat", "invitations", "rooms", "inventories")
FLOOD_SETTLE = 2.0  # seconds between the first world entry and the flood: the test takes the client's memory then
FLOOD_PERIOD = 0.2
FLOOD_ITEMS = 1340  # received items (12,1) a packet
FLOOD_ITEM = ("FLOOD POTION", 1, 0)  # name, type, mask: a notice in the first pocket
FLOOD_MAPS = 1000  # map changes (11,1) a packet, the last with the player's entity and the level's snapshot
# A chat line of a ten-byte name and a 199-byte message is over the client's 207-byte limit for the joined line;
# a packet holds as many as one receive takes whole.
FLOOD_CHAT_LINE = wire.chat_message(62400, "FLOODERXYZ", "M" * 199)
FLOOD_CHAT_LINES = wire.MAX_PACKET // len(FLOOD_CHAT_LINE)
# A trade (quick 10) and a spar (quick 14) invitation from the first walker, in turn.
FLOOD_INVITATION = (wire.quick(10, wire.text(str(WALKERS[0][0]))) +
                    wire.quick(14, wire.text(str(WALKERS[0][0]))))
# A full furniture list (13,2): as many chairs as one field holds, each list replacing the last.
FLOOD_ROOM_ITEMS = 28
FLOOD_ROOM = wire.keyword(13, 2) + wire.field(
    b"".join(bytes([k]) + wire.c2val(7) + bytes([8 * (k % 12) + 8, 8 * (k % 16) + 8, 16, 16, 0, EQUIPPED])
             for k in range(1, FLOOD_ROOM_ITEMS + 1)) + b"\0")
# The player's items (3,11) as a list of one potion, each list replacing the last on the open item screen.
FLOOD_INVENTORY = wire.item_records(3, 11, [wire.item_record(1, 1, "POTION", "", 1, 9, 3, 0)])
FLOOD_UNITS = {"invitations": FLOOD_INVITATION, "rooms": FLOOD_ROOM, "inventories": FLOOD_INVENTORY}


class Flood:
    """The packets of one --flood kind, and when the next is due. Says "flood KIND sending" with the first packet
    and, every second from then on, "flood KIND N packets, slowest answer S s" over the answers since the first."""

    def __init__(self, kind, world, period=FLOOD_PERIOD):
        self.kind = kind
        self.world = world
        self.period = period
        self.due = None
        self.packets = 0
        self.report_due = 0.0

    def arm(self):
        """The first world entry has been sent: the flood begins after the settling time."""
        if self.due is None and self.kind != "inventories":
            self.due = time.monotonic() + FLOOD_SETTLE

    def take(self, messages):
        """The client's messages: its first request for the items (4,2), from the item screen, begins the inventories
        flood after the settling time."""
        if self.kind == "inventories" and self.due is None and any((g, n) == (4, 2) for g, n, _ in messages):
            print("flood inventories asked", flush=True)
            self.due = time.monotonic() + FLOOD_SETTLE

    def ready(self):
        return self.due is not None and time.monotonic() >= self.due

    def packet(self):
        if self.kind == "items":
            return wire.received_item(*FLOOD_ITEM) * FLOOD_ITEMS
        if self.kind == "chat":
            return FLOOD_CHAT_LINE * FLOOD_CHAT_LINES
        if self.kind in FLOOD_UNITS:
            unit = FLOOD_UNITS[self.kind]
            return unit * (wire.MAX_PACKET // len(unit))
        # Each packet walks the levels from a new one; the player is placed on the last, at its spawn.
        ids = sorted(self.world.levels)
        named = [ids[(self.packets + k) % len(ids)] for k in range(FLOOD_MAPS)]
        self.world.level = self.world.levels[named[-1]]
        self.world.place = (named[-1], *self.world.level.spawn, DOWN)
        self.world.armed = False
        return b"".join(wire.new_map(m) for m in named[:-1]) + \
            self.world.level_packet(named[-1], *self.world.level.spawn, DOWN)

    def send(self, session):
        """The next packet, lock-step; returns the messages of its answer."""
        if self.packets == 0:
            print(f"flood {self.kind} sending", flush=True)
            session.slowest_answer = 0.0
            self.report_due = time.monotonic() + 1.0
        packet = self.packet()
        self.packets += 1
        self.due = time.monotonic() + self.period
        messages = session.exchange(packet, limit=wire.MAX_PACKET)
        self.report(session)
        return messages

    def report(self, session):
        if self.packets and time.monotonic() >= self.report_due:
            self.report_due += 1.0
            print(f"flood {self.kind} {self.packets} packets, slowest answer {session.slowest_answer:.3f} s",
                  flush=True)


START_PLACES = ("ice", "secret-door")


def parse_start(text):
    if text in START_PLACES:
        return text
    try:
        values = tuple(int(v) for v in text.split(","))
    except ValueError:
        values = ()
    if len(values) != 4:
        raise argparse.ArgumentTypeError(f"--start takes map,column,row,direction or one of {', '.join(START_PLACES)}")
    return values


def start_beside(levels, place):
    """The cell left of the ice patch or of the secret door, facing right, on the first level that has one."""
    for map_id, level in sorted(levels.items()):
        if place == "ice" and level.ice:
            return map_id, level.ice[0] - 1, level.ice[1], RIGHT
        door = next((t for t in level.traps if t.product == SECRET_DOOR), None)
        if place == "secret-door" and door:
            return map_id, door.col - 1, door.row, RIGHT
    raise ScenarioFailed(f"no level of the manifest has the {place}")


def scenario_world(session, start_place=None):
    """The levels, doors and lanes of the --content folder's manifest: the log-in, map 1, walkers, a chat line, doors.

    Greets; logs in on (1,1) or (1,4), or unasked after two seconds with --unasked-login; on (1,5) (held back
    --world-delay seconds), or a second after the log-in with --unasked-world, orders the start level (--start, else
    map 1 at its spawn) from the manifest of the --content folder, and a later (1,5) (the title's CONTINUE after the
    developer keys replayed the show) the level where the player stands, at the cell of his last position; two seconds
    after that first world entry it sends one chat line, saying "chat sending" first, and a later entry arms none of
    the first one's work again (the chat line, the move offered, the invitation, the flood, the hostile turn). Two walkers pace each level's lane by UDP; the level's traps come in
    its snapshot. A client position newly on a door after the last passage report orders the door's target level, the
    player on the door that leads back; positions resting on a secret door or a hole for two seconds order map 3 the
    same way. A token completion (3,9) is answered with the token list, that token at 1. The contacts asked (4,3)
    and a friend code added (6,1) are answered with the contacts (4,10). The player's inventory answers (4,2), the
    currencies (9,15), and a recycle (9,14) removes the item and pays 2 gold and 1 blue with its reward (8,7); with
    --props the manifest's props come in their level's snapshot. With --flood, the first
    world entry starts the flood of that kind; with --hostile-after, that many seconds after it the server turns to
    hostile packets, most led by the open screens' messages, and with --hostile-on-cue it turns once it has had
    SIGUSR1 after it. With --new-player the player mask lacks a character, and the new
    character's action token 1 gives the player's own entity its product and skin, and token 4 orders the start
    level. The exchange after the first world entry sends the player's inventory (3,11), then the player's four moves
    (4,3) (one of MP 0) and three radio stations (4,16), unless a flood runs; (4,2) is answered with the inventory as
    (4,2) and (3,11), and an item's use (12,2), toss (12,1) or wear (12,3) changes it and is answered with the new
    (3,11). The sheet's request (4,6) is answered with KIM's profile (4,1), the radio's (4,17) with the stations. Without a manifest it only logs in and keeps the connection."""
    levels = manifest_levels(session.options)
    world = (NewPlayer if getattr(session.options, "new_player", False) else World)(session, levels)
    play_world(session, world, start_of(session.options, levels, 1, start_place))


def manifest_levels(options):
    """The levels of the --content folder's manifest; none without one."""
    content = getattr(options, "content", None)
    return read_manifest(manifest_path(content)) if content and os.path.exists(manifest_path(content)) else {}


def start_of(options, levels, default_map, start_place=None):
    """--start (a place beside the ice or the secret door, or map,column,row,direction), else start_place, else the
    default map at its spawn facing down; None without that level."""
    start = getattr(options, "start", None) or start_place
    if isinstance(start, str):
        start = start_beside(levels, start)
    if not start and default_map in levels:
        start = (default_map, *levels[default_map].spawn, DOWN)
    if start and start[0] not in levels:
        raise ScenarioFailed(f"no level {start[0]} in the manifest of {getattr(options, 'content', None)!r}")
    return start


def play_world(session, world, start):
    """The log-in and the walk through the levels that the world and story scenarios share."""
    options = session.options
    unasked = getattr(options, "unasked_login", False)
    unasked_world = getattr(options, "unasked_world", False)
    answers = LoginAnswers(options)
    login_due = time.monotonic() + LOGIN_WAIT
    logged_in, world_due, chat_due, offer_due, invite_due = False, None, None, None, None
    offered_move = getattr(options, "offer_move", None)
    kind = getattr(options, "flood", None)
    flood = Flood(kind, world, getattr(options, "flood_period", FLOOD_PERIOD)) if kind else None
    match_after = getattr(options, "match", None)
    match = (Match(world, match_after, getattr(options, "match_special", 0), getattr(options, "match_rounds", 2),
                   getattr(options, "match_moves", ()), getattr(options, "matches", 1)) if match_after is not None else None)
    hostile_after, hostile_due, rng = getattr(options, "hostile_after", None), None, random.Random(2411)
    pending = greet(session, mask=answers.mask)
    while session.time_left() > 0:
        if hostile_due is not None and (time.monotonic() >= hostile_due or HOSTILE_CUE.is_set()):
            print("hostile sending", flush=True)
            while session.time_left() > 0:
                send_hostile(session, screen_hostile_packet(rng))
            return
        reply, login_sent = b"", False
        for group, number, values in pending:
            answer = answers.answer(group, number, values, session.cid)
            if answer:
                reply += answer
                login_sent |= answer.startswith(wire.logged_in())
            if (group, number) == (1, 5):
                print("continue asked", flush=True)
                world_due = time.monotonic() + getattr(options, "world_delay", 0.0)
        if not logged_in and not login_sent and unasked and time.monotonic() >= login_due:
            reply += acceptance(answers.mask)
            login_sent = True
        if login_sent and not logged_in:
            logged_in = True
            if unasked_world:
                world_due = min(world_due or float("inf"), time.monotonic() + WORLD_WAIT)
        reply += world.answer(pending)
        if flood:
            flood.take(pending)
        if match:
            match.take(pending)
        if world.entry_asked():
            world_due = time.monotonic() + getattr(options, "world_delay", 0.0)
        if reply:
            pending = session.exchange(reply)
            if login_sent:
                print("logged in", flush=True)
            continue
        door = world.door_taken()
        back_down = world.elevator.exit_order() if world.elevator else None
        if back_down:
            pending = world.order(*back_down)
        elif door:
            pending = world.order(*world.arrival(door.target, world.level.id))
        elif world.fallen():
            print(f"world secret door {world.level.id} at {world.fall[0]},{world.fall[1]}", flush=True)
            pending = world.order(*world.arrival(SECRET_DOOR_TARGET, world.level.id))
        elif world.level is not None and world_due is not None and time.monotonic() >= world_due:
            # A later entry (the title's CONTINUE after the developer keys replayed the show) finds the player where
            # he stands; the first entry's one-time work is not armed again.
            world_due = None
            pending = world.order(*world.place)
        elif start and world_due is not None and time.monotonic() >= world_due:
            world_due = None
            pending = world.order(*start)
            chat_due = time.monotonic() + CHAT_WAIT
            if offered_move:
                offer_due = time.monotonic() + OFFER_WAIT
            if getattr(options, "invite", None) == "trade":
                invite_due = time.monotonic() + INVITE_WAIT
            if flood:
                flood.arm()
            if hostile_after is not None:
                hostile_due = time.monotonic() + hostile_after
            elif getattr(options, "hostile_on_cue", False):
                hostile_due = float("inf")
        elif match and match.ready():
            pending = match.send(session)
        elif match and (round_events := match.round_due()):
            pending = session.exchange(round_events)
        elif match and match.ended():
            pending = match.level_again()
        elif invite_due is not None and time.monotonic() >= invite_due:
            invite_due = None
            print("trade inviting", flush=True)
            pending = session.exchange(world.trade.invitation())
        elif not flood and (inventory := world.inventory_due()):
            pending = session.exchange(inventory)
        elif not flood and (records := world.records_due()):
            pending = session.exchange(records)
        elif chat_due is not None and time.monotonic() >= chat_due:
            chat_due = None
            print("chat sending", flush=True)
            pending = session.exchange(wire.chat_message(*CHAT_LINE))
        elif world.shop and (due := world.shop.due()):
            pending = session.exchange(due)
        elif offer_due is not None and time.monotonic() >= offer_due:
            offer_due = None
            print(f"move offered {offered_move}", flush=True)
            pending = session.exchange(wire.quick(18, wire.text(offered_move)))
        elif flood and flood.ready():
            pending = flood.send(session)
        else:
            pending = session.heartbeat()
            if flood:
                flood.report(session)


scenario_default = scenario_world


def scenario_traps(session):
    """The world scenario started beside the ice patch of the trap yard, unless --start names another place."""
    scenario_world(session, start_place="ice")


# The story scenario: the opening of the story over the manifest's levels, its characters where the sequences look
# for them.
STORY_TOKENS = (1, 2, 3)  # the ride, the walk to the rest home, the grandmother indoors
TRUCK_MAP, OPEN_WORLD_MAP, REST_HOME_MAP = 5, 1, 3
CAST_IDS = 500  # a character's temporary id is this plus its place among its level's characters
ZAV_CHIP, ZAV_CHIP_COLOURS = 53, (0, 62480, 63217, 63999)  # a chip's second colour names it
# The seconds a story's walk rests on a door before the order: its story still pauses and starts the passage there,
# and a level ordered before that would load under it.
STORY_DOOR_REST = 1.0


class Story(World):
    """The world as the story's opening wants it: no walkers, each level's characters from the manifest, and the
    token list ahead of every level. Token 1's completion orders map 1 at its spawn; map 3 is ordered with token 2
    completed, since the walk to the rest home ends at its door; it keeps no inventory."""

    SENDS_INVENTORY = False

    def __init__(self, session, levels):
        super().__init__(session, levels)
        self.tokens = {token: 0 for token in STORY_TOKENS}
        self.resting = None  # the door a walk ended on, and since when

    def door_taken(self):
        """The door a walk ended on, once the player has rested there STORY_DOOR_REST seconds."""
        door = super().door_taken()
        if door:
            self.resting = (door, time.monotonic())
        if self.resting and not (self.last_position and self.on_door(*self.last_position, self.resting[0])):
            self.resting = None
        if self.resting and time.monotonic() - self.resting[1] >= STORY_DOOR_REST:
            door, self.resting = self.resting[0], None
            return door
        return None

    def lane(self, level):
        return None

    def characters(self, level):
        records = []
        for k, (col, row, product, colour, name) in enumerate(level.cast):
            colours4 = (ZAV_CHIP_COLOURS[0], colour, *ZAV_CHIP_COLOURS[2:]) if product == ZAV_CHIP else None
            records.append(wire.entity_record(CAST_IDS + k, product=product, x=col * CELL, y=row * CELL,
                                              direction=DOWN, name=name, colours4=colours4))
        return records

    def on_door(self, x, y, door):
        """A door is taken where a walk ends on it: the sequences walk the player onto a door before they pass it."""
        return (x, y) == (door.col * CELL, door.row * CELL)

    def token_list(self):
        return wire.world_tokens(sorted(self.tokens.items()))

    def order_packet(self, map_id, col, row, direction):
        if map_id == REST_HOME_MAP:
            self.tokens[2] = 1
        return self.token_list() + super().order_packet(map_id, col, row, direction)

    def answer(self, messages):
        """Passage reports as the world takes them; a completion is answered with the new list, and the ride's first
        completion with map 1 as well."""
        reply = super().answer([m for m in messages if m[:2] != (3, 9)])
        for _, _, values in (m for m in messages if m[:2] == (3, 9) and m[2]):
            token = wire.field_int(values[0])
            first = self.tokens.get(token) != 1
            self.tokens[token] = 1
            print(f"story token {token} completed", flush=True)
            if token == 1 and first:
                reply += self.order_packet(OPEN_WORLD_MAP, *self.levels[OPEN_WORLD_MAP].spawn, DOWN)
            else:
                reply += self.token_list()
        return reply


def scenario_story(session):
    """The opening of the story over the --content folder's manifest: the truck ride, then maps 1 and 3.

    Logs in as the world scenario does, then orders map 5 (or --start) with tokens 1, 2 and 3 at status 0. The ride's
    completion (3,9) [1] brings a new list and map 1 at its spawn; the rest-home door brings map 3 with token 2
    completed; other completions bring the new list. Each level carries the characters the manifest lists for it (the
    professor and the three chips in the lab, the grandfather in the rest home, the guards by their rectangles); no
    walkers pace."""
    levels = manifest_levels(session.options)
    missing = [m for m in (TRUCK_MAP, OPEN_WORLD_MAP, REST_HOME_MAP) if m not in levels]
    if missing:
        raise ScenarioFailed(f"the story needs levels {missing} in the manifest")
    play_world(session, Story(session, levels), start_of(session.options, levels, TRUCK_MAP))


def hostile_packet(rng):
    """Random, truncated and malformed packets made of plausible pieces."""
    pieces = [
        lambda: wire.keyword(rng.randrange(0, 20), rng.randrange(0, 40), rng.randrange(0, 25)),
        lambda: wire.byte(rng.randrange(256)),
        lambda: wire.i32(rng.randrange(-2**31, 2**31)),
        lambda: wire.text(bytes(rng.randrange(1, 256) for _ in range(rng.randrange(0, 60)))),
        lambda: bytes([rng.randrange(256)]),
        lambda: bytes(rng.randrange(256) for _ in range(rng.randrange(1, 40))),
        lambda: wire.field(bytes(rng.randrange(256) for _ in range(rng.randrange(0, 256)))),
    ]
    packet = b"".join(rng.choice(pieces)() for _ in range(rng.randrange(1, 12)))
    if rng.random() < 0.2:
        packet = packet[:rng.randrange(1, len(packet) + 1)]
    return packet[:1400] or b"\0"


# The messages the open screens take, which --hostile-after leads most of its packets with: totals, inventories,
# goods, a wallet, a reward, the world tokens the trivia album lists, the profile, moves, wallet card and stations,
# and quick messages 0 (the station chosen) and 10 to 12.
SCREEN_KEYWORDS = ((3, 10), (3, 11), (4, 2), (4, 10), (8, 7), (4, 8), (4, 1), (4, 3), (4, 15), (4, 16))
SCREEN_QUICK = (0, 10, 11, 12)


def screen_hostile_packet(rng):
    """A hostile packet, as a rule led by a keyword an open screen takes and followed by random pieces."""
    pick = rng.random()
    if pick < 0.6:
        lead = wire.keyword(*rng.choice(SCREEN_KEYWORDS))
    elif pick < 0.8:
        lead = wire.keyword(14, 2, rng.choice(SCREEN_QUICK))
    else:
        return hostile_packet(rng)
    return (lead + hostile_packet(rng))[:1400]


def send_hostile(session, packet):
    """Sends a packet unless it would terminate the client, and takes whatever answer comes within half a second."""
    if wire.keyword(14, 2, 5) in packet:
        return
    session.conn.sendall(packet)
    session.transcript.add("S>C", packet)
    ready, _, _ = select.select([session.conn], [], [], 0.5)
    if ready:
        data = session.conn.recv(65536)
        if not data:
            raise ClientClosed()
        session.transcript.add("C>S", data)


def scenario_hostile(session):
    """Greets, then sends random and malformed packets until the time is up (never a terminate message)."""
    greet(session)
    rng = random.Random(2411)
    while session.time_left() > 0:
        send_hostile(session, hostile_packet(rng))


# A flood of sides updates (10,4), each naming the most fighters a count byte can, every fighter eleven empty
# fields: what a client keeps of them must stay bounded, and it must answer every packet.
SIDES_FLOOD_PACKETS = 150
SIDES_FLOOD_FIGHTERS = 255


def scenario_sides_flood(session):
    """Logs in, then sends a flood of sides updates (10,4) lock-step, each naming 255 fighters.

    Says "sides_flood ready" and heartbeats for two seconds (the test takes the client's memory then), then sends the
    flood, side 1 and side 2 in turn, each packet answered with the bare id; says "sides_flood done N" with the
    packets answered."""
    greet(session)
    session.exchange(wire.logged_in())
    print("sides_flood ready", flush=True)
    session.idle(2.0)
    answered = 0
    for n in range(SIDES_FLOOD_PACKETS):
        packet = wire.sides_update(1000 + n, 1 + n % 2, SIDES_FLOOD_FIGHTERS,
                                   wire.field(b"") * (11 * SIDES_FLOOD_FIGHTERS))
        session.conn.sendall(packet)  # larger than send() allows; loopback delivers it whole
        session.transcript.add("S>C", packet)
        data = session.answer_bytes()
        if data != wire.i32(session.cid):
            raise ScenarioFailed(f"packet {n + 1} of the sides flood answered {data.hex(' ')}")
        answered += 1
    print(f"sides_flood done {answered}", flush=True)
    session.idle(session.time_left())


SCENARIOS = {name[len("scenario_"):]: fn for name, fn in globals().items() if name.startswith("scenario_")}


class UdpPeer(threading.Thread):
    """Receives the client's position datagrams; keeps the last one and a bounded queue of all of them. With a lane
    set, it also walks the lane walkers one cell a step with records sent to the client's address."""

    WALK_STEP = 0.4  # seconds a walker takes per cell

    def __init__(self, sock, transcript, stop):
        super().__init__(daemon=True)
        self.sock = sock
        self.transcript = transcript
        self.stop = stop
        self.last = None
        self.count = 0
        self.lock = threading.Lock()
        self.positions = collections.deque(maxlen=1000)
        self.address = None
        self.lane = None
        self.walk = 0
        self.next_step = 0.0

    def run(self):
        while not self.stop.is_set():
            ready, _, _ = select.select([self.sock], [], [], 0.05)
            if ready:
                self.receive()
            if time.monotonic() >= self.next_step:
                self.next_step = time.monotonic() + self.WALK_STEP
                self.step_walkers()

    def receive(self):
        data, address = self.sock.recvfrom(2048)
        self.transcript.add("UDP C>S", data)
        self.count += 1
        try:
            position = wire.position_datagram(data)
        except ValueError:
            return
        with self.lock:
            self.last = position
            self.address = address
            self.positions.append(position)

    def take_positions(self):
        """The positions received since the last call, oldest first."""
        with self.lock:
            out = list(self.positions)
            self.positions.clear()
        return out

    def set_lane(self, lane):
        """The lane (column, row, length) of the level now ordered; None stops the walkers."""
        with self.lock:
            self.lane = lane
            self.walk = 0

    def step_walkers(self):
        """The first walker goes along the lane and back from its left end, the second from its right end."""
        with self.lock:
            lane, address = self.lane, self.address
            self.walk += 1
            walk = self.walk
        if not lane or lane[2] < 1 or not address:
            return
        col, row, length = lane
        cells = lane_cells(lane)
        records = []
        for k, (temp_id, _, _) in enumerate(WALKERS):
            phase = (walk + k * (length - 1)) % len(cells)
            ahead = cells[(phase + 1) % len(cells)]
            x = (col + cells[phase]) * CELL
            records.append((temp_id, RIGHT if ahead > cells[phase] else LEFT, x, row * CELL))
        datagram = wire.positions(records)
        self.sock.sendto(datagram, address)
        self.transcript.add("UDP S>C", datagram)


def bound(sock, kind, port):
    """Whether sock took the loopback port; when not (another server has it), one line naming the port."""
    try:
        sock.bind((HOST, port))
        return True
    except OSError as e:
        print(f"server.py: cannot listen on {kind} port {port} of {HOST}: {e.strerror}", file=sys.stderr)
        return False


def serve(args, out=sys.stdout):
    """Serves the scenario until --seconds have passed (or the first connection ends, with --once); returns the exit
    status: 0, 1 when a scenario failed, 2 when a port could not be had."""
    tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    tcp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    if not (bound(tcp, "tcp", args.tcp_port) and bound(udp, "udp", args.udp_port)):
        tcp.close()
        udp.close()
        return 2
    tcp.listen(4)
    print(f"tcp {tcp.getsockname()[1]} udp {udp.getsockname()[1]}", file=out, flush=True)

    sink = open(args.transcript, "w") if args.transcript else None
    transcript = Transcript(sink)
    stop = threading.Event()
    udp_peer = UdpPeer(udp, transcript, stop)
    udp_peer.start()
    deadline = time.monotonic() + args.seconds
    failed = False
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([tcp], [], [], min(0.2, max(deadline - time.monotonic(), 0)))
            if not ready:
                continue
            conn, _ = tcp.accept()
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            session = Session(conn, transcript, deadline, udp_peer, args)
            try:
                SCENARIOS[args.scenario](session)
            except TimeUp:
                pass  # the run's own end, as when a scenario's loop reaches it between two answers
            except ScenarioFailed as e:
                failed = True
                print(f"scenario {args.scenario} failed: {e}", file=sys.stderr)
                print("\n".join(transcript.lines[-40:]), file=sys.stderr)
            except (ClientClosed, ConnectionResetError, BrokenPipeError):
                # A client that quits with bytes still unread resets the connection: a normal end as well.
                print("the client closed the connection", file=sys.stderr)
            except OSError as e:
                print(f"connection ended: {e}", file=sys.stderr)
            finally:
                conn.close()
            if args.once:
                break
    finally:
        stop.set()
        udp_peer.join(timeout=1)
        tcp.close()
        udp.close()
        if sink:
            sink.close()
    return 1 if failed else 0


def scenario_list():
    """The scenarios for --help, one a line: the first line of each one's description; an alias names its scenario."""
    lines = []
    for name, fn in sorted(SCENARIOS.items()):
        own = fn.__name__[len("scenario_"):]
        lines.append(f"  {name:<13} {fn.__doc__.splitlines()[0] if own == name else 'the same as ' + own}")
    return "scenarios:\n" + "\n".join(lines)


def option_parser():
    """The server's options; scripts/run reads its options with it before the build."""
    parser = argparse.ArgumentParser(prog="server.py", description=__doc__, epilog=scenario_list(),
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scenario", default="default", choices=sorted(SCENARIOS), metavar="NAME",
                        help="one of the scenarios below (default: default, which is world)")
    parser.add_argument("--tcp-port", type=int, default=1997, metavar="N",
                        help="the TCP port (default: %(default)s, as config/server.ini says; the client takes 1 to 9999; "
                             "0 picks a free one)")
    parser.add_argument("--udp-port", type=int, default=1995, metavar="N",
                        help="the UDP port (default: %(default)s, as config/server.ini says; the client takes 1 to 9999; "
                             "0 picks a free one)")
    parser.add_argument("--seconds", type=float, default=24 * 3600, help="stop after this long")
    parser.add_argument("--transcript", help="write every byte both ways to this file")
    parser.add_argument("--once", action="store_true", help="stop after the first connection ends")
    parser.add_argument("--remembered-hash", help="first_answer: the hash the client's first answer must carry")
    parser.add_argument("--banner", help="idle: a top banner text the greeting carries (\\n for a line feed)")
    parser.add_argument("--refuse", type=int,
                        help="world, traps, story: answer the first (1,1) log-in with this code (quick 6)")
    parser.add_argument("--hash",
                        help="world, traps, story: send this new remembered hash (quick 3) with the acceptance")
    parser.add_argument("--startup-key", type=lambda v: int(v, 0), default=ciphers.STARTUP_KEY,
                        help="the key of the remembered hash's block (default: the client's built-in default)")
    parser.add_argument("--content", metavar="FOLDER",
                        help="world, traps, story: the program folder whose base/manifest.tsv holds the levels "
                             "(build after scripts/run); a folder without it is refused")
    parser.add_argument("--start", type=parse_start,
                        help="world, traps, story: the start as map,column,row,direction, or beside the ice or "
                             "secret-door")
    parser.add_argument("--unasked-login", action="store_true",
                        help="world, story: log in two seconds after the greeting when the client has not asked")
    parser.add_argument("--unasked-world", action="store_true",
                        help="world, story: order the start level a second after the log-in when not asked")
    parser.add_argument("--world-delay", type=float, default=0.0,
                        help="world, story: hold the start level back this many seconds after (1,5)")
    parser.add_argument("--neighbours", action="store_true",
                        help="world: a shopkeeper right of the start who opens his shop, lists goods and sells them; "
                             "a bag left of the start, picked up when asked; BERTHOLD1 below the start, whose "
                             "wallet card is followed by his trade invitation; and a cat above the start")
    parser.add_argument("--talk-text", action="append", metavar="TEXT",
                        help="world, with --neighbours: the shopkeeper answers a talk with a speech (8,1) of this text "
                             "instead of his shop (\\xNN for any byte, \\n for a line feed); given again, the talks "
                             "are answered with the texts in turn")
    parser.add_argument("--album", action="store_true",
                        help="world: the trivia album (type 5, id 76) in the inventory; tokens 4 and 9 at status 1 "
                             "sent at entry and kept in the (3,9) answers, and (4,7) answered with the same (4,8)")
    parser.add_argument("--offer-move", type=offered_move, metavar="NAME",
                        help="world: quick 18 offers the move, one the player does not know, three seconds after the "
                             "world entry; (4,4) is answered with the player's four moves in (4,3)")
    parser.add_argument("--match", type=float, metavar="SECONDS",
                        help="world, traps: a match that long after the first passage report")
    parser.add_argument("--match-special", type=int, default=0, metavar="N", help="the match start's special byte")
    parser.add_argument("--match-rounds", type=int, default=2, metavar="N",
                        help="the rounds of the match, each asking for the player's choice")
    parser.add_argument("--matches", type=int, default=1, metavar="N",
                        help="with --match: N matches, each armed by the passage report after the level that ended "
                             "the one before")
    parser.add_argument("--match-moves", type=match_moves, default=(), metavar="LIST",
                        help="move animations opening the match: ids and ranges (1-31), each aimed at the opponent at "
                             "position 0, or ID:SIDE:POS")
    parser.add_argument("--invite", choices=("trade",),
                        help="world: two seconds after the first world entry the lane's first walker invites the "
                             "player to trade (quick 10), and the trade is answered from the player's inventory")
    parser.add_argument("--new-player", action="store_true",
                        help="world: a player without a character; action token 1 makes it, token 4 enters the world")
    parser.add_argument("--elevator", action="store_true",
                        help="world: an elevator where the map paints its doors, above map 1's spawn whatever the "
                             "start, whose GO UP enters a 12 x 16 room with four pieces of furniture; leaving it orders "
                             "the spawn")
    parser.add_argument("--props", action="store_true",
                        help="world: the manifest's props (radio, message board, map, recycler) in their level")
    parser.add_argument("--hostile-after", type=float, metavar="SECONDS",
                        help="world, traps, story: this long after the first world entry, turn to hostile packets, "
                             "most led by the open screens' messages")
    parser.add_argument("--hostile-on-cue", action="store_true",
                        help="world, traps, story: turn to hostile packets as --hostile-after does, once the server "
                             "has had SIGUSR1 after the first world entry")
    parser.add_argument("--flood", choices=FLOOD_KINDS,
                        help=f"world, traps, story: from {FLOOD_SETTLE:g} s after the first world entry, every "
                             f"{FLOOD_PERIOD:g} s a packet of one kind: items, {FLOOD_ITEMS} received items; maps, "
                             f"{FLOOD_MAPS} map changes; chat, {FLOOD_CHAT_LINES} over-long chat lines; invitations, "
                             f"trade and spar invitations in turn; rooms, full furniture lists; inventories, one-item "
                             f"inventories, from {FLOOD_SETTLE:g} s after the item screen's first request")
    parser.add_argument("--flood-period", type=float, default=FLOOD_PERIOD, metavar="SECONDS",
                        help=f"with --flood: the seconds from one packet of the flood to the next, heartbeats between "
                             f"(default {FLOOD_PERIOD:g}); 0 sends one at every exchange the client makes")
    return parser


def main(argv=None):
    args = option_parser().parse_args(argv)
    if args.content and not os.path.exists(manifest_path(args.content)):
        # As the client refuses a program folder without its content: one line, before anything listens.
        print(f"server.py: no content in {args.content} ({manifest_path(args.content)} is missing): a build makes "
              "it, so build the program (scripts/run in the repository's folder) and give its build folder",
              file=sys.stderr)
        return 2
    signal.signal(signal.SIGUSR1, lambda *_: HOSTILE_CUE.set())
    # An interrupt ends the server at once and quietly, as SIGTERM does, even where whoever started it
    # ignores interrupts, as a shell does for what it starts in the background.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    return serve(args)


if __name__ == "__main__":
    sys.exit(main())
