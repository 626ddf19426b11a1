"""The test server's wire encoders against the worked byte examples."""
import unittest

import wire


class WireTest(unittest.TestCase):
    def test_c2val_examples(self):
        for n, hexbytes in [(0, "00 00"), (253, "fd 00"), (254, "00 01"), (1000, "ee 03"), (65023, "fd ff")]:
            self.assertEqual(wire.c2val(n).hex(" "), hexbytes)
            self.assertEqual(wire.c2val_value(wire.c2val(n)), n)

    def test_c2val_p_examples(self):
        for n, hexbytes in [(1, "01 00 00 00"), (65023, "00 00 01 00"), (100000, "b3 89 01 00")]:
            self.assertEqual(wire.c2val_p(n).hex(" "), hexbytes)
        for n in (0, 65022, 65023, 123456789, 4228055551):
            self.assertEqual(wire.c2val_p_value(wire.c2val_p(n)), n)

    def test_fields(self):
        self.assertEqual(wire.keyword(1, 2).hex(" "), "03 01 02 00")
        self.assertEqual(wire.text("2411").hex(" "), "05 32 34 31 31 00")
        self.assertEqual(wire.i32(1000).hex(" "), "04 e8 03 00 00")
        self.assertEqual(wire.i32(-1).hex(" "), "04 ff ff ff ff")
        self.assertEqual(wire.text("").hex(" "), "01 00")
        with self.assertRaises(ValueError):
            wire.field(bytes(256))

    def test_split_and_truncation(self):
        self.assertEqual(wire.split(bytes.fromhex("03 04 0F 00 04 E8 03 00 00")),
                         [bytes([4, 15, 0]), bytes([0xE8, 3, 0, 0])])
        self.assertEqual(wire.split(bytes.fromhex("00 02 41")), [b""])
        self.assertEqual(wire.split(b""), [])

    def test_keyword_test_reads_the_group_signed(self):
        self.assertTrue(wire.is_keyword(bytes([0x11, 0x1F, 0])))
        self.assertFalse(wire.is_keyword(bytes([0x12, 0x00, 0])))
        self.assertFalse(wire.is_keyword(bytes([0xFF, 0x00, 0])))
        self.assertFalse(wire.is_keyword(bytes([0x01])))

    def test_first_server_packet_example(self):
        packet = wire.connection_id(7) + wire.player_mask(0x20) + wire.clock(1, 1, 1, 12, 0)
        self.assertEqual(packet.hex(" "), "03 0e 02 02 01 07 03 0e 02 08 01 20 03 0e 02 01 06 01 01 01 0c 00 00")

    def test_client_entity_fields_in_order(self):
        packet = wire.client_entity(41, 2, 37, 70, "KIM", 203, -2, (1, 254, 0, 65023))
        self.assertEqual(packet.hex(" "),
                         "03 03 01 00 04 29 00 00 00 01 02 04 25 00 00 00 04 46 00 00 00 04 4b 49 4d 00 "
                         "04 cb 00 00 00 01 fe 08 01 00 00 01 00 00 fd ff")

    def test_first_client_answer_parses(self):
        cid, fields = wire.answer(bytes.fromhex(
            "04 00 00 00 00 03 01 02 00 05 32 34 31 31 00 03 01 02 00 05 32 34 31 31 00"))
        self.assertEqual(cid, 0)
        msgs = wire.messages(fields)
        self.assertEqual([(g, n, [wire.field_text(f) for f in v]) for g, n, v in msgs],
                         [(1, 2, ["2411"]), (1, 2, ["2411"])])

    def test_udp_examples(self):
        self.assertEqual(wire.position_datagram(bytes.fromhex("07 00 00 00 00 02 40 00 60 00")), (7, 0, 2, 64, 96))
        self.assertEqual(wire.position_record(1001, 3, 80, 64).hex(" "), "09 ef 03 00 00 03 50 00 40 00")

    def test_world_builders(self):
        self.assertEqual(wire.new_map(3, channel=4).hex(" "), "03 0b 01 00 01 04 04 03 00 00 00")
        self.assertEqual(wire.entity_record(301, product=12, x=80, y=128, name="ed", friend_code=1).hex(" "),
                         "03 02 02 00 04 2d 01 00 00 03 02 05 00 02 0c 00 03 02 08 00 04 50 00 00 00 "
                         "03 02 09 00 04 80 00 00 00 03 02 03 00 08 01 00 00 00 00 00 00 00 03 02 04 00 03 65 64 00")
        self.assertEqual(wire.entity_record(7, direction=3, remove=True).hex(" "),
                         "03 02 02 00 04 07 00 00 00 03 02 0c 00 01 03 03 02 0d 00")
        self.assertEqual(wire.snapshot([wire.entity_record(7)]).hex(" "),
                         "03 02 01 00 01 01 03 02 02 00 04 07 00 00 00")
        with self.assertRaises(ValueError):
            wire.snapshot([wire.entity_record(n) for n in range(128)])
        self.assertEqual(wire.world_tokens([(12, 1)]).hex(" "), "03 04 08 00 04 01 00 00 00 04 0c 00 00 00 01 01")
        self.assertEqual(wire.positions([(1001, 3, 80, 64), (7, 4, 300, 65)]).hex(" "),
                         "09 ef 03 00 00 03 50 00 40 00 09 07 00 00 00 04 2e 01 41 00")
        self.assertEqual(wire.chat_message(62400, "AL", "HI").hex(" "),
                         "03 0e 05 00 04 c0 f3 00 00 03 41 4c 00 03 48 49 00")
        self.assertEqual(wire.received_item("CAP", 4, 2).hex(" "), "03 0c 01 00 04 43 41 50 00 02 04 02")
        self.assertEqual(wire.contacts([(0, 123456789012, "al", 2)]).hex(" "),
                         "03 04 0a 00 01 01 04 00 00 00 00 08 14 1a 99 be 1c 00 00 00 03 61 6c 00 01 02")
        self.assertEqual(wire.item_records(3, 11, [wire.item_record(700, 4, "P", "S\nT", 2, 9, 3, 0x10)]).hex(" "),
                         "03 03 0b 00 01 01 04 bc 02 00 00 04 04 00 00 00 02 50 00 04 53 0a 54 00 04 00 00 00 00 "
                         "04 00 00 00 00 05 02 09 03 10 00")

    def test_record_builders(self):
        profile = wire.split(wire.profile("KIM", level=9, types=(5, 6), sp=7, max_sp=120, xp=345))
        self.assertEqual(len(profile), 27)  # the keyword and 26 fields
        self.assertEqual((profile[2], wire.field_int(profile[12]), profile[14:16], profile[25:]),
                         (b"KIM\0", 9, [bytes([120]), bytes([7])], [bytes([5]), bytes([6])]))
        for points, left in ((None, "0a"), ([0], "00")):
            self.assertEqual(wire.moves(["EMBER"], points).hex(" "),
                             "03 04 03 00 01 01 01 01 06 45 4d 42 45 52 00 01 00 01 4e 01 0a 01 " + left +
                             " 01 08 01 00")
        self.assertEqual(wire.moves(["GUARD"], ranges=[1]).hex(" "),
                         "03 04 03 00 01 01 01 01 06 47 55 41 52 44 00 01 00 01 4e 01 0a 01 0a 01 01 01 00")
        self.assertEqual(wire.options([(3, "PASS")]).hex(" "),
                         "03 04 09 00 01 01 01 03 01 00 05 50 41 53 53 00 01 00 01 00")
        self.assertEqual(wire.options([]).hex(" "), "03 04 09 00 01 00")
        self.assertEqual(wire.channels([(180, 10), (190, -1)]).hex(" "),
                         "03 04 10 00 01 02 03 01 b4 0a 03 02 be ff")
    def test_match_builders(self):
        self.assertEqual(wire.start_match(1), bytes.fromhex("03 0a 01 00 01 01"))
        self.assertEqual(wire.match_event(2, 23, (2, 0), "HI"),
                         bytes.fromhex("03 0a 03 00 04 02 00 00 00 01 17 01 02 01 02 01 00 01 02 03") + b"HI\0")
        self.assertEqual(wire.match_event(3, 6), bytes.fromhex("03 0a 03 00 04 03 00 00 00 01 06 01 00 01 00"))
        fighter = wire.fighter(5001, 106, "H", 50, 60, 1, (0, 0, 0, 0))
        self.assertEqual(wire.split(fighter)[:3], [wire.i32(5001)[1:], wire.i32(106)[1:], b"H\0"])
        self.assertEqual([f for f in wire.split(fighter)[4:8]], [b"\0", b"\x3c", b"\x32", b"\x01"])
        self.assertEqual(wire.sides_update(1, 2, 1, fighter),
                         wire.keyword(10, 4) + wire.i32(1) + wire.byte(2) + wire.byte(1) + fighter)

    def test_client_answers_read_by_count_not_by_the_keyword_test(self):
        passage = wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(2512) + wire.i32(1536)
        self.assertTrue(wire.is_keyword(wire.text(b"\x02")[1:]) and wire.is_keyword(wire.i32(1536)[1:]))
        cases = [
            ("passage report, then a token completion", passage + wire.keyword(3, 9) + wire.i32(12),
             [(14, 3, [b"\x02\0", wire.i32(2512)[1:], wire.i32(1536)[1:]]), (3, 9, [wire.i32(12)[1:]])]),
            ("int token with its text", wire.keyword(14, 3) + wire.i32(6) + wire.text("b") + wire.keyword(1, 3),
             [(14, 3, [wire.i32(6)[1:], b"b\0"]), (1, 3, [])]),
            ("byte token with its text", wire.keyword(14, 3) + wire.byte(6) + wire.text(b"\x02\x00"),
             [(14, 3, [b"\x06", b"\x02\x00\0"])]),
            ("a text token alone", wire.keyword(14, 3) + wire.text(b"\x05") + wire.keyword(1, 5) + wire.byte(1),
             [(14, 3, [b"\x05\0"]), (1, 5, [b"\x01"])]),
            ("halting at y 1536", wire.keyword(2, 24) + wire.byte(1) + wire.i32(2512) + wire.i32(1536),
             [(2, 24, [b"\x01", wire.i32(2512)[1:], wire.i32(1536)[1:]])]),
            ("an unknown keyword takes fields up to the next keyword", wire.keyword(7, 9) + wire.i32(300) +
             wire.byte(9) + wire.keyword(1, 3), [(7, 9, [wire.i32(300)[1:], b"\x09"]), (1, 3, [])]),
            ("a field before any keyword", wire.byte(200) + wire.keyword(1, 3), [(None, None, [b"\xc8"]), (1, 3, [])]),
            ("a note whose text passes the keyword test", wire.keyword(3, 5) + wire.text(b"\x06\x04") +
             wire.keyword(1, 3), [(3, 5, [b"\x06\x04\0"]), (1, 3, [])]),
            ("contact codes and an erased position", wire.keyword(6, 4) + wire.i64(123456789012) +
             wire.keyword(6, 10) + wire.byte(2) + wire.keyword(6, 1) + wire.i64(100000000001),
             [(6, 4, [wire.i64(123456789012)[1:]]), (6, 10, [b"\x02"]), (6, 1, [wire.i64(100000000001)[1:]])]),
            ("a recycle's index", wire.keyword(9, 14) + wire.byte(3) + wire.keyword(4, 2) + wire.keyword(9, 15),
             [(9, 14, [b"\x03"]), (4, 2, []), (9, 15, [])]),
            ("a cut passage report", wire.keyword(14, 3) + wire.text(b"\x02") + wire.i32(80),
             [(14, 3, [b"\x02\0", wire.i32(80)[1:]])]),
            ("item use, toss and wear take their index byte, which may pass the keyword test",
             wire.keyword(12, 2) + wire.byte(3) + wire.keyword(12, 1) + wire.byte(6) + wire.keyword(12, 3) +
             wire.byte(1), [(12, 2, [b"\x03"]), (12, 1, [b"\x06"]), (12, 3, [b"\x01"])]),
            ("the wallet, (4,6) and the goods take their value", wire.keyword(4, 8) + wire.i32(7) + wire.keyword(4, 6) +
             wire.i64(5) + wire.keyword(4, 11) + wire.i32(222) + wire.keyword(4, 2),
             [(4, 8, [wire.i32(7)[1:]]), (4, 6, [wire.i64(5)[1:]]), (4, 11, [wire.i32(222)[1:]]), (4, 2, [])]),
        ]
        for name, data, expected in cases:
            with self.subTest(name):
                self.assertEqual(wire.client_messages(wire.split(data)), expected)
        self.assertEqual([wire.action_token(f) for f in (b"\x02\0", wire.i32(7)[1:], b"\x06", b"")], [2, 7, 6, None])


if __name__ == "__main__":
    unittest.main()
