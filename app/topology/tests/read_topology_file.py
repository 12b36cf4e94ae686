#!/usr/bin/env python3
"""Reads a topology file byte by byte from the file layout and prints it as
JSON, for the view tests to check what a save wrote.

Usage: read_topology_file.py FILE
Prints a list of topologies: {"id", "title", "canvas": [width, height],
"nodes": [{"kind", "x", "y", "ip", "mac", "stations": [[x, y], ...]}],
"lines": [[left, top, right, bottom, colour, dotted, kind], ...]}.
The layout is in docs/topology.md.
"""
import json
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.next = 1
        self.objects = {}

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += struct.calcsize("<" + fmt)
        return values

    def text(self):
        (n,) = self.take("B")
        if n == 0xFF:
            (n,) = self.take("H")
            if n == 0xFFFE:
                raise ValueError("wide text at %d" % self.pos)
            if n == 0xFFFF:
                (n,) = self.take("I")
        raw = self.data[self.pos:self.pos + n]
        self.pos += n
        return raw.decode("ascii")

    def count(self):
        (n,) = self.take("H")
        if n == 0xFFFF:
            (n,) = self.take("I")
        return n

    def tag(self, cls):
        """Returns (index, True) for a new object, (index, False) for a
        reference to one read before."""
        (t,) = self.take("H")
        if t == 0xFFFF:
            _schema, length = self.take("HH")
            name = self.data[self.pos:self.pos + length].decode("ascii")
            self.pos += length
            if name != cls:
                raise ValueError("class %s where %s was due" % (name, cls))
            self.next += 1
        elif not t & 0x8000:
            return t, False
        index = self.next
        self.next += 1
        return index, True

    def station(self):
        index, new = self.tag("CTopStation")
        if not new:
            return self.objects[index]
        numbers = self.take("7i")
        self.take("2d")
        texts = [self.text() for _ in range(8)]
        record = [numbers[5], numbers[6]]
        self.objects[index] = record
        return record

    def node(self):
        self.tag("CTopComponent")
        numbers = self.take("12i")
        self.take("2d")
        texts = [self.text() for _ in range(12)]
        stations = [self.station() for _ in range(self.count())]
        return {"kind": numbers[5], "x": numbers[6], "y": numbers[7], "ip": texts[3], "mac": texts[2],
                "stations": stations}

    def shape(self):
        self.tag("CDrawRect")
        left, top, right, bottom = self.take("4i")
        self.take("H")
        _style, _wx, _wy, colour = self.take("iiiI")
        self.take("H")
        self.take("iIi")
        kind, dotted = self.take("HH")
        self.take("ii")
        return [left, top, right, bottom, colour, dotted, kind]

    def view(self):
        self.tag("CTopView")
        ident, _subnets, _grid, _auto, _ruler = self.take("5i")
        _description, title, _picture = self.text(), self.text(), self.text()
        _fit, height, width = self.take("3i")
        nodes = [self.node() for _ in range(self.count())]
        lines = [self.shape() for _ in range(self.count())]
        return {"id": ident, "title": title, "canvas": [width, height], "nodes": nodes, "lines": lines}


def main():
    with open(sys.argv[1], "rb") as f:
        reader = Reader(f.read())
    views = [reader.view() for _ in range(reader.count())]
    if reader.pos != len(reader.data):
        raise ValueError("%d bytes left over" % (len(reader.data) - reader.pos))
    json.dump(views, sys.stdout)


if __name__ == "__main__":
    main()
