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


if __name__ == "__main__":
    unittest.main()
