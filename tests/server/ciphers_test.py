"""The test server's password cipher against the client's pinned vectors and its own inverse."""
import unittest

import ciphers


class CiphersTest(unittest.TestCase):
    def test_constants_come_from_the_client_header(self):
        self.assertEqual(ciphers.C["NVL_FEISTEL_ROUNDS"], 16)
        self.assertIn("NVL_STARTUP_KEY_DEFAULT", ciphers.C)

    def test_pinned_vectors_of_the_client(self):
        for text, key, expected in [
            (b"abcdefgh12345678ABCDEFGH", ciphers.STARTUP_KEY, "b132f9503345cae38ee118694b07af9f5700aecab0f7ccd6"),
            (b"", 0, "45e502afbfaad3fe45e502afbfaad3fe45e502afbfaad3fe"),
            (b"0123456789abcdef", 0xDEADBEEF, "14395844a9d504f85571c997c6938b61597d5714aa17cfc0"),
        ]:
            self.assertEqual(ciphers.encrypt_password(text, key).hex(), expected)
            self.assertEqual(ciphers.decrypt_password(bytes.fromhex(expected), key), text.ljust(24, b"\0"))

    def test_round_trip_and_text(self):
        block = ciphers.encrypt_password(b"0123456789abcdef0123", 0x12345678)
        self.assertEqual(len(block), 24)
        self.assertNotEqual(block[:8], b"01234567")
        self.assertEqual(ciphers.password_text(block, 0x12345678), "0123456789abcdef0123")
        self.assertNotEqual(ciphers.password_text(block, 0x12345679), "0123456789abcdef0123")


if __name__ == "__main__":
    unittest.main()
