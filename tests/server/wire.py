"""The game's wire format, written from its byte tables for the test server.

Kept apart from the client's C++ packet code on purpose: an encoding fault on one side shows up on the other.
"""
import struct

MAX_PACKET = 40000


def c2val(n):
    """Two bytes, base 254: low digit first."""
    return bytes([n % 254, (n // 254) & 0xFF])


def c2val_value(b):
    return b[1] * 254 + b[0]


def c2val_p(n):
    """Four bytes: c2val of n mod 65,023, then c2val of n div 65,023."""
    return c2val(n % 65023) + c2val(n // 65023)


def c2val_p_value(b):
    return (c2val_value(b[2:4]) * 65023 + c2val_value(b[0:2])) & 0xFFFFFFFF


def field(payload):
    payload = bytes(payload)
    if len(payload) > 255:
        raise ValueError("a field holds at most 255 bytes")
    return bytes([len(payload)]) + payload


def byte(v):
    return field([v & 0xFF])


def i32(v):
    return field(struct.pack("<i", v) if v < 0x80000000 else struct.pack("<I", v))


def i64(v):
    return field(struct.pack("<q", v))


def text(s):
    data = s.encode("latin-1") if isinstance(s, str) else bytes(s)
    return field(data + b"\0")


def keyword(group, number, sub=0):
    """A keyword is a three-byte text field; received bit and quick messages carry a sub-code in byte 3."""
    return field([group, number, sub])


def colours(c0, c1, c2, c3):
    return field(c2val(c0) + c2val(c1) + c2val(c2) + c2val(c3))


def split(data):
    """Fields of a packet, in order; a last field that claims more than arrived is dropped."""
    fields, pos = [], 0
    while pos < len(data):
        n = data[pos]
        if pos + 1 + n > len(data):
            break
        fields.append(bytes(data[pos + 1:pos + 1 + n]))
        pos += 1 + n
    return fields


def is_keyword(f):
    return len(f) >= 2 and 0 <= struct.unpack("b", f[0:1])[0] <= 17 and f[1] <= 31


def messages(fields):
    """Groups fields into (group, number, [value fields]); fields before the first keyword are returned under None."""
    out = []
    current = None
    for f in fields:
        if is_keyword(f):
            current = (f[0], f[1], [])
            out.append(current)
        elif current is None:
            out.append((None, None, [f]))
        else:
            current[2].append(f)
    return out


def field_int(f):
    return struct.unpack("<i", f[:4].ljust(4, b"\0"))[0]


def field_text(f):
    return f.split(b"\0", 1)[0].decode("latin-1")


def answer(data):
    """A client answer: the connection id (a 4-byte field) and the queued fields after it."""
    fields = split(data)
    if not fields or len(fields[0]) != 4:
        raise ValueError(f"an answer begins with the connection id field: {data.hex(' ')}")
    return field_int(fields[0]), fields[1:]


def position_datagram(data):
    """The client's 10-byte UDP datagram: (cid, expression, direction, x, y)."""
    if len(data) != 10:
        raise ValueError(f"a position datagram has 10 bytes, not {len(data)}")
    return c2val_p_value(data[0:4]), data[4], data[5], c2val_value(data[6:8]), c2val_value(data[8:10])


def position_record(temp_id, direction, x, y):
    """One server-to-client UDP record: a field of [c2val_p id, dir, c2val x, c2val y]."""
    return field(c2val_p(temp_id) + bytes([direction]) + c2val(x & 0xFFFF) + c2val(y & 0xFFFF))


# Messages the test server sends, named after what they do.
def quick(sub, value_field):
    return keyword(14, 2, sub) + value_field


def bit(sub):
    return keyword(14, 1, sub)


HEARTBEAT = bit(0)


def connection_id(cid):
    return quick(2, byte(cid))


def player_mask(mask):
    return quick(8, byte(mask))


def clock(year, month, day, hour, minute):
    """Five raw bytes sent as a text field, so with a terminator."""
    return quick(1, text(bytes([year, month, day, hour, minute])))


def terminate(code):
    return quick(5, byte(code))


def auth_error(code):
    return quick(6, byte(code))


def currencies(money, gold, blue):
    return keyword(3, 10) + i32(money) + i32(gold) + i32(blue)


def client_entity(temp_id, direction, x, y, nickname, product, wear, colours4):
    """The player's own entity: id, facing, position, nickname, product (0: none yet), worn item, colours."""
    return (keyword(3, 1) + i32(temp_id) + byte(direction) + i32(x) + i32(y) + text(nickname) + i32(product) +
            byte(wear) + colours(*colours4))


def logged_in():
    """Bit 1 needs a field after it; a heartbeat serves."""
    return bit(1) + HEARTBEAT
