"""The password block cipher of the log-in blocks, for the test server to read what the client enciphers.

Its constants are read from the one header where the client defines them, never copied here.
"""
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "norvane", "file_formats",
                      "cipher_constants.h")
BLOCK = 8
PASSWORD = 24
MASK = 0xFFFFFFFF


def constants(path=HEADER):
    with open(path, encoding="utf-8") as f:
        found = re.findall(r"^inline constexpr unsigned int (NVL_\w+) = (0x[0-9A-Fa-f]+|\d+)u?;", f.read(), re.M)
    return {name: int(value, 0) for name, value in found}


C = constants()
STARTUP_KEY = C["NVL_STARTUP_KEY_DEFAULT"]


def _round(half, key, i):
    sub = key ^ ((i * C["NVL_FEISTEL_KEY_SCHEDULE"]) & MASK)
    rot = C["NVL_FEISTEL_ROTATION"]
    rotated = ((half << rot) | (half >> (32 - rot))) & MASK
    return (rotated + (half ^ sub)) & MASK


def _block(data, key, decrypt):
    left, right = int.from_bytes(data[:4], "big"), int.from_bytes(data[4:8], "big")
    rounds = range(C["NVL_FEISTEL_ROUNDS"])
    if decrypt:
        for i in reversed(rounds):
            left, right = right ^ _round(left, key, i), left
    else:
        for i in rounds:
            left, right = right, left ^ _round(right, key, i)
    return left.to_bytes(4, "big") + right.to_bytes(4, "big")


def encrypt_password(password, key):
    data = bytes(password).ljust(PASSWORD, b"\0")[:PASSWORD]
    return b"".join(_block(data[i:i + BLOCK], key, False) for i in range(0, PASSWORD, BLOCK))


def decrypt_password(block, key):
    if len(block) != PASSWORD:
        raise ValueError(f"a log-in block has {PASSWORD} bytes, not {len(block)}")
    return b"".join(_block(block[i:i + BLOCK], key, True) for i in range(0, PASSWORD, BLOCK))


def password_text(block, key):
    """The deciphered text up to its first zero byte."""
    return decrypt_password(block, key).split(b"\0", 1)[0].decode("latin-1")
