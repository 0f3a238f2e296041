#!/usr/bin/env python3
"""The two committed icon files: what their source art draws, and each a
group of nine square 32-bit images whose rounded corners are transparent."""

import os
import struct
import subprocess
import sys
import unittest
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ICON_DIR = os.path.join(ROOT, "resources", "icons")
ICONS = ("fernwhistle-app.ico", "fernwhistle-tray.ico")
SIZES = [16, 20, 24, 32, 40, 48, 64, 128, 256]


def read_icon(path):
    """Returns [(size, bit_count, top_left_alpha, centre_alpha)] from the file."""
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), path
    images = []
    for i in range(count):
        width, height, _colours, _r, _planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        width, height = width or 256, height or 256
        assert width == height, path
        blob = data[offset:offset + length]
        assert len(blob) == length, path
        images.append((width, bits) + corner_and_centre_alpha(blob, width))
    return images


def corner_and_centre_alpha(blob, size):
    if blob.startswith(b"\x89PNG\r\n\x1a\n"):
        pos, idat = 8, b""
        while pos < len(blob):
            length, kind = struct.unpack_from(">I4s", blob, pos)
            if kind == b"IDAT":
                idat += blob[pos + 8:pos + 8 + length]
            pos += 12 + length
        raw = zlib.decompress(idat)
        stride = 1 + 4 * size
        assert all(raw[row * stride] == 0 for row in range(size)), "unfiltered rows expected"
        alpha = lambda x, y: raw[y * stride + 1 + 4 * x + 3]
    else:
        header_size, width, height, _planes, bits = struct.unpack_from("<IiiHH", blob, 0)
        assert (width, height, bits) == (size, 2 * size, 32)
        # Bottom-up rows of BGRA after the header.
        alpha = lambda x, y: blob[header_size + ((size - 1 - y) * size + x) * 4 + 3]
    return alpha(0, 0), alpha(size // 2, size // 2)


class IconFiles(unittest.TestCase):
    def test_icons_are_what_the_art_draws(self):
        result = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make-icons.py"), "--check"],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_group_has_nine_square_32_bit_sizes(self):
        for name in ICONS:
            images = read_icon(os.path.join(ICON_DIR, name))
            self.assertEqual([size for size, *_ in images], SIZES, name)
            for size, bits, corner, centre in images:
                self.assertEqual(bits, 32, "%s %d" % (name, size))
                self.assertEqual(corner, 0, "%s %d: the rounded corner is transparent" % (name, size))
                self.assertEqual(centre, 255, "%s %d: the square is opaque" % (name, size))


if __name__ == "__main__":
    unittest.main(verbosity=2)
