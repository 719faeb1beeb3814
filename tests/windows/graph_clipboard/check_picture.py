#!/usr/bin/env python3
"""Checks a picture taken from the clipboard: check_picture.py png|svg FILE. A PNG is decoded
(chunks and their checksums, the header, the inflated rows against the header's size); an SVG is
parsed as XML and must have an svg root with a width and height. Prints what it found."""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib


def check_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG signature")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            sys.exit("bad checksum of chunk %r" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        sys.exit("no IHDR")
    width, height, depth, colour = header[:4]
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    rows = zlib.decompress(idat)
    stride = 1 + (width * channels * depth + 7) // 8
    if len(rows) != height * stride:
        sys.exit("image data of %d bytes for %dx%d" % (len(rows), width, height))
    print("png %dx%d" % (width, height))


def check_svg(data):
    root = ET.fromstring(data)
    if not root.tag.endswith("svg") or "width" not in root.attrib or "height" not in root.attrib:
        sys.exit("no svg root with its size: %s" % root.tag)
    print("svg %s elements" % ("with" if len(list(root.iter())) > 10 else "without"))


kind, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    {"png": check_png, "svg": check_svg}[kind](f.read())
