"""The test server's password cipher agrees with the client's pinned vectors."""
import unittest

import ciphers


class CiphersTest(unittest.TestCase):
    def test_pinned_vectors(self):
        cases = [
            (b"abcdefgh12345678ABCDEFGH", ciphers.startup_key(), "b132f9503345cae38ee118694b07af9f5700aecab0f7ccd6"),
            (b"", 0, "45e502afbfaad3fe45e502afbfaad3fe45e502afbfaad3fe"),
            (b"0123456789abcdef", 0xDEADBEEF, "14395844a9d504f85571c997c6938b61597d5714aa17cfc0"),
        ]
        for text, key, expected in cases:
            enciphered = ciphers.encrypt_password(text, key)
            self.assertEqual(enciphered.hex(), expected)
            self.assertEqual(ciphers.decrypt_password(enciphered, key), text.ljust(24, b"\0"))

    def test_another_key_does_not_decipher(self):
        enciphered = ciphers.encrypt_password(b"SERIAL000001", 7)
        self.assertNotEqual(ciphers.decrypt_password(enciphered, 8)[:12], b"SERIAL000001")


if __name__ == "__main__":
    unittest.main()
