"""The version block of a Windows executable, read from the image's bytes:
the fixed part's numbers and flags, and the strings of its StringFileInfo.
Of tables that are not the verified published files the block says so in
its SpecialBuild string, with the special-build flag set."""

import struct

FIXED_SIGNATURE = struct.pack("<I", 0xFEEF04BD)
VS_FF_SPECIALBUILD = 0x20

# SpecialBuild by the tables' origin, as `soi-table source` names it.
SPECIAL_BUILDS = {
    "published": None,
    "published, unverified": "Embeds tables converted from files that did not match the published checksums",
    "stand-in": "Embeds synthetic stand-in tables in place of the published statistics",
}


def fixed_part(image):
    """The thirteen numbers of VS_FIXEDFILEINFO, from its signature on."""
    return struct.unpack_from("<13I", image, image.index(FIXED_SIGNATURE))


def special_build_flag(image):
    """Whether FILEFLAGS has VS_FF_SPECIALBUILD (FileFlags, masked)."""
    numbers = fixed_part(image)
    return bool(numbers[7] & numbers[6] & VS_FF_SPECIALBUILD)


def string_value(image, name):
    """The String NAME of the block, or None: its key, NUL, padding to 32
    bits, then a NUL-ended value, all UTF-16LE."""
    key = (name + "\0").encode("utf-16-le")
    at = image.find(key)
    if at < 0:
        return None
    at += len(key)
    at += -at % 4
    end = at
    while image[end:end + 2] != b"\0\0":
        end += 2
    return image[at:end].decode("utf-16-le")
