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


def field_i64(f):
    return struct.unpack("<q", f[:8].ljust(8, b"\0"))[0]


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


def wallet(friend_code, nickname, mask, money, product, chip_colour, skin_colour, worn_item, chip_item, *tickets):
    """(4,15): the wallet card of another player; eight tickets."""
    return (keyword(4, 15) + i64(friend_code) + text(nickname) + byte(mask) + b"".join(
        i32(v) for v in (money, product, chip_colour, skin_colour, worn_item, chip_item) + tuple(tickets)))


def item_list(group, number, items):
    """(4,2) goods: a one-byte count, then per item its temporary id, catalogue id, name, summary, price, coin and
    one field of type, stack size, stack, mask and coin type. items: (name, price, catalogue id)."""
    out = keyword(group, number) + byte(len(items))
    for k, (name, price, item_id) in enumerate(items):
        out += i32(k + 1) + i32(item_id) + text(name) + text("") + i32(price) + i32(0) + field([0, 1, 1, 0, 0])
    return out


def item_record(usci, item_id, name, summary, kind, stack_max, stack, mask):
    """One item of a (4,2) or (3,11) list in full: id, kind, name, summary, price and coin 0, and the field of type,
    stack size, stack, mask and coin type."""
    return (i32(usci) + i32(item_id) + text(name) + text(summary) + i32(0) + i32(0) +
            field([kind & 0xFF, stack_max & 0xFF, stack & 0xFF, mask & 0xFF, 0]))


def item_records(group, number, records):
    """A (4,2) or (3,11) list of item_record records."""
    return keyword(group, number) + byte(len(records)) + b"".join(records)


def recycle_reward(gold, blue):
    """(8,7): the gold count as a byte, then a field whose second byte is the blue count."""
    return keyword(8, 7) + byte(gold) + field([0, blue & 0xFF])


def moves(names, points=None, ranges=None):
    """(4,3) the player's moves: a one-byte count, then per move its id, name, summary, type letter, most and left
    points, range and priority. points: each move's left points out of 10 (all 10 without it); ranges: each move's
    targeting range (8, one of the other side, without it)."""
    out = keyword(4, 3) + byte(len(names))
    for k, name in enumerate(names):
        left = points[k] if points else 10
        reach = ranges[k] if ranges else 8
        out += byte(k + 1) + text(name) + text("") + byte(ord("N")) + byte(10) + byte(left) + byte(reach) + byte(0)
    return out


def options(entries):
    """(4,9) the fighter's options: a one-byte count, then per option its id, type, name, summary and priority.
    entries: (id, name) pairs."""
    out = keyword(4, 9) + byte(len(entries))
    for option_id, name in entries:
        out += byte(option_id) + byte(0) + text(name) + text("") + byte(0)
    return out


def client_entity(temp_id, direction, x, y, nickname, product, wear, colours4):
    """The player's own entity: id, facing, position, nickname, product (0: none yet), worn item, colours."""
    return (keyword(3, 1) + i32(temp_id) + byte(direction) + i32(x) + i32(y) + text(nickname) + i32(product) +
            byte(wear) + colours(*colours4))


def chat_message(colour, name, message):
    """(14,5): the name's colour id as an int, the sender's name, the message."""
    return keyword(14, 5) + i32(colour) + text(name) + text(message)


def start_match(special):
    """(10,1): the special byte, 0 an ordinary match."""
    return keyword(10, 1) + byte(special)


def match_event(event_id, kind, values=(), note=None):
    """(10,3): the event's id (the sides states it belongs to), its kind, a count and that many value bytes, then the
    text's length and the text, or a length of 0 and no text."""
    packet = keyword(10, 3) + i32(event_id) + byte(kind) + byte(len(values)) + b"".join(byte(v) for v in values)
    if note is None:
        return packet + byte(0)
    return packet + byte(len(note)) + text(note)


def fighter(usci, product, name, sp, max_sp, played, colours4, effects1=0, effects2=0, action=0, target=0):
    """One fighter of a sides update: eleven fields."""
    return (i32(usci) + i32(product) + text(name) + i32(effects1) + byte(effects2) + byte(max_sp) + byte(sp) +
            byte(played) + byte(action) + byte(target) + colours(*colours4))


def sides_update(update_id, side, count, fighters=b""):
    """(10,4): the update's id, the side (1 the client's team), the count of fighters, then their fields."""
    return keyword(10, 4) + i32(update_id) + byte(side) + byte(count) + fighters


def received_item(name, kind, mask):
    """(12,1): the item's name, then its type and mask bytes in one field."""
    return keyword(12, 1) + text(name) + field([kind, mask])


def logged_in():
    """Bit 1 needs a field after it; a heartbeat serves."""
    return bit(1) + HEARTBEAT


# The world: map changes, entity snapshots, world tokens and UDP positions.
def new_map(map_id, channel=0):
    """(11,1): the radio channel byte, then the map id."""
    return keyword(11, 1) + byte(channel) + i32(map_id)


def entity_record(temp_id, product=None, x=None, y=None, direction=None, name=None, friend_code=None, colours4=None,
                  remove=False):
    """One snapshot record: the (2,2) tag and the id, then a tag and its value fields per value given."""
    out = keyword(2, 2) + i32(temp_id)
    if product is not None:
        out += keyword(2, 5) + field(c2val(product))
    if colours4 is not None:
        out += keyword(2, 6) + colours(*colours4)
    if x is not None:
        out += keyword(2, 8) + i32(x)
    if y is not None:
        out += keyword(2, 9) + i32(y)
    if direction is not None:
        out += keyword(2, 12) + byte(direction)
    if friend_code is not None:
        out += keyword(2, 3) + i64(friend_code)
    if name is not None:
        out += keyword(2, 4) + text(name)
    if remove:
        out += keyword(2, 13)
    return out


def snapshot(records):
    """(2,1): the record count as one byte, then the records; the client reads nothing after it."""
    if len(records) > 127:
        raise ValueError("a snapshot holds at most 127 records")
    return keyword(2, 1) + byte(len(records)) + b"".join(records)


def world_tokens(tokens):
    """(4,8): an int count, then an int id and a byte status per token."""
    return keyword(4, 8) + i32(len(tokens)) + b"".join(i32(t) + byte(s) for t, s in tokens)


def contacts(entries):
    """A contacts message (4,10): the count, then each contact's player id, friend code, name and mask."""
    return keyword(4, 10) + byte(len(entries)) + b"".join(
        i32(usci) + i64(code) + text(name) + byte(mask) for usci, code, name, mask in entries)


def positions(records):
    """A server-to-client UDP datagram: position records back to back."""
    return b"".join(position_record(*r) for r in records)


# The player's records: the sheet's profile and the radio's stations.
def profile(name, level, types, sp, max_sp, xp=0, mask=0):
    """(4,1): friend code, name, mask, chip and bow ids with their names, product, two colours, effects, level,
    experience, then SP and MP (maximum before current), the seven statistics and the two zav types, one byte each."""
    return (keyword(4, 1) + i64(0) + text(name) + byte(mask) + byte(0) + text("") + byte(0) + text("") + i32(190) +
            i32(31118) + i32(45825) + i32(0) + i32(level) + i32(xp) + byte(max_sp) + byte(sp) + byte(30) + byte(30) +
            b"".join(byte(v) for v in (11, 12, 13, 14, 15, 16, 17)) + byte(types[0]) + byte(types[1]))


def channels(stations):
    """(4,16): a one-byte count, then one field of id, frequency byte and population byte per station. stations:
    (hz, population) pairs, the frequency in tenths above 70.0 MHz."""
    return keyword(4, 16) + byte(len(stations)) + b"".join(
        field([k + 1, hz, population & 0xFF]) for k, (hz, population) in enumerate(stations))


# The client's answers, read by what each keyword carries rather than by the keyword test: value fields such as the
# passage report's token text (02 00) or a y of 1536 (00 06 00 00) pass that test.
CLIENT_VALUE_COUNTS = {
    (1, 1): 2, (1, 2): 1, (1, 3): 0, (1, 4): 1, (1, 5): 1, (1, 6): 0,
    (2, 14): 1, (2, 19): 1, (2, 24): 3,
    (3, 4): 2, (3, 8): 1, (3, 9): 1,
    (4, 2): 0, (4, 3): 0, (4, 4): 0, (4, 6): 1, (4, 7): 0, (4, 8): 1, (4, 11): 1, (4, 17): 0,
    (7, 1): 1, (7, 2): 0, (7, 3): 0, (7, 4): 1,
    (9, 14): 1, (9, 15): 0, (10, 2): 0, (10, 3): 2, (10, 4): 2, (10, 5): 2,
    (12, 1): 1, (12, 2): 1, (12, 3): 1,
    (13, 1): 0, (13, 2): 0, (13, 3): 1, (13, 4): 1, (13, 5): 0, (13, 6): 1,
    (14, 4): 2,
    (3, 5): 1, (6, 1): 1, (6, 4): 1, (6, 5): 1, (6, 10): 1,
}
ACTION_TOKEN = (14, 3)
PASSAGE_TOKEN = 2


def action_token(f):
    """An action token sent as a byte, an int or a one-character text, told apart by the field's length."""
    if len(f) == 4:
        return field_int(f)
    return f[0] if f else None


def action_token_count(values):
    """Value fields of an action token: a text token 2 (the passage report) carries x and y; a text token alone is
    the title screen's; a byte or int token carries one text field."""
    if not values:
        return 0
    token = values[0]
    if len(token) in (1, 4):
        return 2
    return 3 if action_token(token) == PASSAGE_TOKEN else 1


def client_messages(fields):
    """Groups a client answer's fields into (group, number, [value fields]). A keyword the table does not know
    takes the fields up to the next field that passes the keyword test. Fields before the first keyword come under
    None."""
    out, pos = [], 0
    while pos < len(fields):
        f = fields[pos]
        if not is_keyword(f):
            out.append((None, None, [f]))
            pos += 1
            continue
        key = (f[0], f[1])
        rest = fields[pos + 1:]
        if key == ACTION_TOKEN:
            count = action_token_count(rest)
        elif key in CLIENT_VALUE_COUNTS:
            count = CLIENT_VALUE_COUNTS[key]
        else:
            count = next((i for i, g in enumerate(rest) if is_keyword(g)), len(rest))
        out.append((key[0], key[1], list(rest[:count])))
        pos += 1 + count
    return out
