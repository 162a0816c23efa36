#!/usr/bin/env python3
"""Checks the PNG icons that the build rendered from the SVG.

Usage: check_icons.py ICON_DIR APP_ID SIZE...

ICON_DIR/NxN/APP_ID.png is, for each SIZE, a valid PNG of SIZE x SIZE pixels with an alpha
channel, transparent in its corner and opaque at its centre (the SVG drawn, not an empty or a
filled square), that holds nothing but pixels: no date (tIME), no text (tEXt, zTXt, iTXt), no
Exif, so that two builds give the same bytes.
"""
import struct
import sys
import zlib

ALLOWED = {b"IHDR", b"PLTE", b"tRNS", b"bKGD", b"gAMA", b"cHRM", b"sRGB", b"IDAT", b"IEND"}


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in {kind!r}")
        yield kind, body
        at += 12 + length


def alpha_at(width, rows, x, y):
    return rows[y][x * 4 + 3]


def unfilter(width, raw):
    stride = width * 4
    rows, prev, at = [], bytearray(stride), 0
    while at < len(raw):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return rows


def check(path, size):
    try:
        with open(path, "rb") as f:
            found = list(chunks(f.read()))
    except (OSError, ValueError, struct.error) as error:
        return f"{path}: {error}"
    kinds = [kind for kind, _ in found]
    extra = sorted({kind.decode() for kind in kinds} - {kind.decode() for kind in ALLOWED})
    if extra:
        return f"{path}: holds {', '.join(extra)} besides the pixels"
    width, height, depth, colour = struct.unpack(">IIBB", found[0][1][:10])
    if (width, height) != (size, size):
        return f"{path}: {width}x{height}, not {size}x{size}"
    if (depth, colour) != (8, 6):
        return f"{path}: bit depth {depth}, colour type {colour}, not 8-bit RGBA"
    rows = unfilter(width, zlib.decompress(b"".join(body for kind, body in found if kind == b"IDAT")))
    if alpha_at(width, rows, 0, 0) != 0 or alpha_at(width, rows, size // 2, size // 2) != 255:
        return f"{path}: not the icon (corner alpha {alpha_at(width, rows, 0, 0)}, centre alpha " \
               f"{alpha_at(width, rows, size // 2, size // 2)})"
    return None


def main():
    icon_dir, app_id, *sizes = sys.argv[1:]
    problems = [p for p in (check(f"{icon_dir}/{s}x{s}/{app_id}.png", int(s)) for s in sizes) if p]
    for problem in problems:
        print(problem)
    print(f"{len(sizes) - len(problems)} of {len(sizes)} icons as they should be")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
