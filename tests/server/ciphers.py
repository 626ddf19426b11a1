"""The password cipher, written from its description for the test server, with the client's constants.

The constants are read from the one header that defines them for the client, so both sides always agree.
"""
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "norvane", "file_formats",
                      "cipher_constants.h")


def read_constants(path=HEADER):
    pattern = re.compile(r"^inline constexpr unsigned int (NVL_\w+) = (0x[0-9A-Fa-f]+|\d+)u?;", re.M)
    with open(path) as f:
        return {name: int(value, 0) for name, value in pattern.findall(f.read())}


CONSTANTS = read_constants()
MASK = 0xFFFFFFFF


def _rotl(v, r):
    return ((v << r) | (v >> (32 - r))) & MASK


def _round(half, key, i):
    subkey = key ^ ((i * CONSTANTS["NVL_FEISTEL_KEY_SCHEDULE"]) & MASK)
    return (_rotl(half, CONSTANTS["NVL_FEISTEL_ROTATION"]) + (half ^ subkey)) & MASK


def _block(data, key, decipher):
    left, right = int.from_bytes(data[0:4], "big"), int.from_bytes(data[4:8], "big")
    rounds = range(CONSTANTS["NVL_FEISTEL_ROUNDS"])
    if decipher:
        for i in reversed(rounds):
            left, right = right ^ _round(left, key, i), left
    else:
        for i in rounds:
            left, right = right, left ^ _round(right, key, i)
    return left.to_bytes(4, "big") + right.to_bytes(4, "big")


def encrypt_password(data, key):
    """24 bytes as three 8-byte blocks, each enciphered alone under the same key."""
    data = bytes(data).ljust(24, b"\0")[:24]
    return b"".join(_block(data[i:i + 8], key, False) for i in range(0, 24, 8))


def decrypt_password(data, key):
    return b"".join(_block(bytes(data[i:i + 8]), key, True) for i in range(0, 24, 8))


def startup_key():
    return CONSTANTS["NVL_STARTUP_KEY_DEFAULT"]
