#!/usr/bin/env python3
"""Writes every wave of a sound archive (.dxw) to OUT_DIR/<Name>.wav for listening.

    python3 tools/xmcheck/split_sounds.py build/game/Data/Res/Sounds.dxw sounds/
    play sounds/Laser.wav

Each item stores its name before its RIFF image; the images are skipped whole
by their RIFF size, so sample bytes are never mistaken for item text.
"""
import os
import struct
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: split_sounds.py ARCHIVE.dxw OUT_DIR")
    data = open(sys.argv[1], "rb").read()
    os.makedirs(sys.argv[2], exist_ok=True)
    pos = 0
    while True:
        riff = data.find(b"RIFF", pos)
        if riff < 0:
            break
        size = struct.unpack_from("<I", data, riff + 4)[0]
        key = data.rfind(b"\x04Name\x06", pos, riff)
        if key < 0:
            sys.exit("no name before the wave at offset %d" % riff)
        length = data[key + 6]
        name = data[key + 7:key + 7 + length].decode("cp1251")
        path = os.path.join(sys.argv[2], os.path.basename(name) + ".wav")
        with open(path, "wb") as f:
            f.write(data[riff:riff + 8 + size])
        print(path)
        pos = riff + 8 + size


if __name__ == "__main__":
    main()
