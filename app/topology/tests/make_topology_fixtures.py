#!/usr/bin/env python3
"""Writes topology files byte by byte from the file layout, for the file tests.

Usage: make_topology_fixtures.py FOLDER
Each fixture is FOLDER/<name>.top; the layout is in docs/topology.md.
"""
import struct
import sys
from pathlib import Path


def text(s):
    b = s.encode("ascii")
    n = len(b)
    if n < 0xFF:
        return struct.pack("<B", n) + b
    if n < 0xFFFE:
        return struct.pack("<BH", 0xFF, n) + b
    return struct.pack("<BHI", 0xFF, 0xFFFF, n) + b


def count(n):
    return struct.pack("<H", n) if n < 0xFFFF else struct.pack("<HI", 0xFFFF, n)


class Archive:
    """Numbers classes and objects together from 1, as the format does."""

    def __init__(self):
        self.next = 1
        self.classes = {}
        self.objects = {}

    def tag(self, key, cls):
        if key in self.objects:
            return struct.pack("<H", self.objects[key]), False
        if cls in self.classes:
            out = struct.pack("<H", 0x8000 | self.classes[cls])
        else:
            name = cls.encode("ascii")
            out = struct.pack("<HHH", 0xFFFF, 0, len(name)) + name
            self.classes[cls] = self.next
            self.next += 1
        self.objects[key] = self.next
        self.next += 1
        return out, True


def station(ar, key, n):
    out, new = ar.tag(key, "CTopStation")
    if not new:
        return out
    out += struct.pack("<7i", 100 + n, 7, 2, -60 + n, 1, 40 * n, 300)
    out += struct.pack("<2d", 1.5 * n, 2.0)
    out += text("Station %d" % n)
    for t in ("00112233445%d" % n, "10.0.0.%d" % (50 + n), "10.0.0.7", "802.11g",
              "WPA2-PSK", "Off", "Lab"):
        out += text(t)
    return out


def component(ar, key, n, stations=(), model="TRV-6830", remark=""):
    out, _ = ar.tag(key, "CTopComponent")
    out += struct.pack("<12i", 7 + n, 1, 1, 3600 * n, 1, 2, 30 + 100 * n, 130, 0, 1, 0, 0)
    out += struct.pack("<2d", float(n), 1.0)
    for t in (model, "AP %d" % n, "0011223344A%d" % n, "10.0.0.%d" % (7 + n), "255.255.255.0",
              "Hall", "v2.10r03", "admin", "6A3F11", remark, "", ""):
        out += text(t)
    out += count(len(stations))
    for sk, sn in stations:
        out += station(ar, sk, sn)
    return out


def shape(ar, key, kind, dotted):
    out, _ = ar.tag(key, "CDrawRect")
    out += struct.pack("<4i", 10, 20, 310 + kind, 220)
    out += struct.pack("<H", 1)
    out += struct.pack("<iiiI", 6, 2, 2, 0x000000FF)
    out += struct.pack("<H", 0)
    out += struct.pack("<iIi", 0, 0x00C0C0C0, 0)
    out += struct.pack("<HH", kind, dotted)
    out += struct.pack("<ii", 16, 16)
    return out


def view(ar, key, ident, title, description="", nodes=lambda: b"", node_count=0, shapes=lambda: b"", shape_count=0):
    """nodes and shapes are called after the topology's tag, so that the
    objects in its body are numbered after it."""
    out, _ = ar.tag(key, "CTopView")
    out += struct.pack("<5i", ident, 0, 1, 1, 1)
    out += text(description) + text(title) + text("/opt/airwarden/images/NorvaleLogo.jpg")
    out += struct.pack("<3i", 0, 600, 800)
    out += count(node_count) + nodes() + count(shape_count) + shapes()
    return out


def fixtures():
    yield "empty", count(0)

    ar = Archive()
    yield "one", count(1) + view(ar, "v1", 0, "All", "All devices")

    ar = Archive()
    body = view(ar, "v1", 0, "All", "All devices",
                lambda: component(ar, "c1", 1, [("s1", 1), ("s2", 2)]) + component(ar, "c2", 2), 2)
    body += view(ar, "v2", 3, "Hall", "", lambda: component(ar, "c3", 3), 1)
    yield "two", count(2) + body

    for length in (254, 255, 65534):
        ar = Archive()
        yield "text%d" % length, count(1) + view(ar, "v", 1, "x" * length, "d" * length,
                                                lambda: component(ar, "c", 1, remark="r" * length), 1)

    # One station under two devices (same address): stored once, then by index.
    ar = Archive()
    yield "shared", count(1) + view(ar, "v", 0, "All", "", lambda: component(ar, "c1", 1, [("shared", 1)])
                                    + component(ar, "c2", 2, [("shared", 1), ("own", 2)]), 2)

    ar = Archive()
    yield "shapes", count(1) + view(ar, "v", 2, "Lines", "", lambda: component(ar, "c", 1), 1,
                                    lambda: b"".join(shape(ar, "sh%d" % k, k, k == 3) for k in range(4)), 4)


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in fixtures():
        (folder / (name + ".top")).write_bytes(data)


if __name__ == "__main__":
    main()
