"""Packs a release folder into an archive whose bytes depend only on the
files' names, contents and executable bits: entries in name order, every
time SOURCE_DATE_EPOCH, no owner, fixed modes, a gzip header without a
name or time.

    release-pack.py zip ARCHIVE FOLDER   # FOLDER's contents at the top
    release-pack.py tar ARCHIVE FOLDER   # FOLDER itself at the top (.tar.gz)
"""

import gzip
import os
import sys
import tarfile
import time
import zipfile

# Of the 218 MB of tables, level 9 makes 89 MB in 190 s, 6 94 MB in 32 s,
# 3 99 MB in 10 s: the last few megabytes are not worth the minutes.
LEVEL = 3


def entries(folder):
    """(archive name, path, is folder) of everything under FOLDER, in name order."""
    found = []
    for parent, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(parent, name)
            found.append((os.path.relpath(path, folder).replace(os.sep, "/"), path, os.path.isdir(path)))
    return sorted(found)


def mode(path, is_folder):
    return 0o755 if is_folder or os.access(path, os.X_OK) else 0o644


def pack_zip(archive, folder, epoch):
    stamp = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(archive, "w") as out:
        for name, path, is_folder in entries(folder):
            if is_folder:
                continue
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 3
            info.external_attr = (0o100000 | mode(path, False)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as data:
                out.writestr(info, data.read(), compresslevel=LEVEL)


def pack_tar(archive, folder, epoch):
    top = os.path.basename(os.path.normpath(folder))
    with open(archive, "wb") as raw, \
            gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=LEVEL) as packed, \
            tarfile.open(fileobj=packed, mode="w", format=tarfile.USTAR_FORMAT) as out:
        for name, path, is_folder in [("", folder, True)] + entries(folder):
            info = tarfile.TarInfo(top + ("/" + name if name else ""))
            info.mtime = epoch
            info.mode = mode(path, is_folder)
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            if is_folder:
                info.type = tarfile.DIRTYPE
                out.addfile(info)
            else:
                info.size = os.path.getsize(path)
                with open(path, "rb") as data:
                    out.addfile(info, data)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("zip", "tar") or "SOURCE_DATE_EPOCH" not in os.environ:
        print("usage: SOURCE_DATE_EPOCH=SECONDS release-pack.py zip|tar ARCHIVE FOLDER", file=sys.stderr)
        return 2
    kind, archive, folder = sys.argv[1:]
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    (pack_zip if kind == "zip" else pack_tar)(archive, folder, epoch)
    return 0


if __name__ == "__main__":
    sys.exit(main())
