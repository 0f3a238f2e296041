"""The executable's version block says the release's version: in its fixed
part, as the four numbers Explorer reads, and in its strings.

    python3 version_block_test.py Fernwhistle.exe
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from version_block import fixed_part, string_value as utf16_value  # noqa: E402

VERSION = "1.0.0"

config = {}


class VersionBlock(unittest.TestCase):
    def setUp(self):
        with open(config["exe"], "rb") as f:
            self.data = f.read()

    def test_fixed_part_holds_the_version(self):
        file_ms, file_ls, product_ms, product_ls = fixed_part(self.data)[2:6]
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
