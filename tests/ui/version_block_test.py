"""The executable's version block says the release's version: in its fixed
part, as the four numbers Explorer reads, and in its strings.

    python3 version_block_test.py Fernwhistle.exe
"""

import struct
import sys
import unittest

VERSION = "1.0.0"
FIXED_SIGNATURE = struct.pack("<I", 0xFEEF04BD)

config = {}


def utf16_value(data, name):
    """The string after NAME in the block: a NUL-ended UTF-16 text, past the
    padding to a 32-bit boundary."""
    key = (name + "\0").encode("utf-16-le")
    at = data.index(key) + len(key)
    at += -at % 4
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


class VersionBlock(unittest.TestCase):
    def setUp(self):
        with open(config["exe"], "rb") as f:
            self.data = f.read()

    def test_fixed_part_holds_the_version(self):
        at = self.data.index(FIXED_SIGNATURE)
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", self.data, at + 8)
        numbers = tuple(int(n) for n in VERSION.split(".")) + (0,)
        expected = (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
        self.assertEqual((file_ms, file_ls), expected)
        self.assertEqual((product_ms, product_ls), expected)

    def test_strings_hold_the_version(self):
        self.assertEqual(utf16_value(self.data, "FileVersion"), VERSION)
        self.assertEqual(utf16_value(self.data, "ProductVersion"), VERSION)
        self.assertEqual(utf16_value(self.data, "ProductName"), "Fernwhistle")


if __name__ == "__main__":
    config["exe"] = sys.argv.pop(1)
    unittest.main()
