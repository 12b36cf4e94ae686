#!/usr/bin/env python3
"""The topology editor's ".top" file, read and written from its layout alone
(python3 struct), as an oracle for the program's own reader and writer.

  top_file.py fixtures DIR   writes the fixture files into DIR
  top_file.py read FILE      prints the document as JSON (texts as GBK hex
                             and as text), or "error" and exit status 1
"""
import json
import struct
import sys

NEW_CLASS = 0xFFFF
CLASS_TAG = 0x8000
BIG_TAG = 0x7FFF
BIG_CLASS = 0x80000000

NODE_FIELDS = [("id", "i"), ("parentId", "i"), ("kind", "i"), ("level", "i"),
               ("column", "d"), ("row", "d"), ("ip", "s"), ("mask", "s"),
               ("model", "s"), ("version", "s"), ("location", "s")]
PAGE_FIELDS = [("id", "i"), ("networkCount", "i"), ("showGrid", "i"), ("showRulers", "i"),
               ("tooltip", "s"), ("label", "s"), ("imagePath", "s"), ("imageMode", "i"),
               ("canvasHeight", "i"), ("canvasWidth", "i")]
COMPONENT_FIELDS = [("id", "i"), ("parentId", "i"), ("level", "i"), ("type", "i"),
                    ("layoutX", "i"), ("layoutY", "i"), ("x", "d"), ("y", "d"),
                    ("ip", "s"), ("description", "s"), ("mask", "s")]

NODE_DEFAULTS = {"id": 0, "parentId": 0, "kind": 2, "level": 0, "column": 0.0, "row": 0.0,
                 "ip": "192.168.1.1", "mask": "255.255.255.0",
                 "model": "Norvale Wireless Access Point", "version": "V1.0R01", "location": "local"}
PAGE_DEFAULTS = {"id": 0, "networkCount": 0, "showGrid": 1, "showRulers": 1, "tooltip": "",
                 "label": "All", "imagePath": "", "imageMode": 32772, "canvasHeight": 0,
                 "canvasWidth": 0}
COMPONENT_DEFAULTS = {"id": 0, "parentId": 0, "level": 0, "type": 0, "layoutX": 0, "layoutY": 0,
                      "x": 0.0, "y": 0.0, "ip": "192.168.1.1",
                      "description": "network device for Norvale", "mask": "255.255.255.0"}


class Writer:
    def __init__(self):
        self.out = bytearray()
        self.classes = {}
        self.next_index = 1

    def word(self, v):
        self.out += struct.pack("<H", v)

    def text(self, t):
        b = t.encode("gbk") if isinstance(t, str) else bytes(t)
        n = len(b)
        if n < 255:
            self.out += struct.pack("<B", n)
        elif n < 0xFFFE:
            self.out += struct.pack("<BH", 0xFF, n)
        else:
            self.out += struct.pack("<BHI", 0xFF, 0xFFFF, n)
        self.out += b

    def count(self, n):
        if n < 0xFFFF:
            self.word(n)
        else:
            self.out += struct.pack("<HI", 0xFFFF, n)

    def index_tag(self, index, is_class):
        if index < BIG_TAG:
            self.word((CLASS_TAG | index) if is_class else index)
        else:
            self.out += struct.pack("<HI", BIG_TAG, (BIG_CLASS | index) if is_class else index)

    def tag(self, name):
        if name in self.classes:
            self.index_tag(self.classes[name], True)
        else:
            raw = name.encode("ascii")
            self.out += struct.pack("<HHH", NEW_CLASS, 0, len(raw)) + raw
            self.classes[name] = self.next_index
            self.next_index += 1
        self.next_index += 1

    def fields(self, spec, defaults, values):
        for name, kind in spec:
            v = values.get(name, defaults[name])
            if kind == "i":
                self.out += struct.pack("<i", v)
            elif kind == "d":
                self.out += struct.pack("<d", v)
            else:
                self.text(v)

    def document(self, doc):
        self.count(len(doc["nodes"]))
        for node in doc["nodes"]:
            self.tag("CTopNode")
            self.fields(NODE_FIELDS, NODE_DEFAULTS, node)
        self.count(len(doc["pages"]))
        for page in doc["pages"]:
            self.tag("CTopView")
            self.fields(PAGE_FIELDS, PAGE_DEFAULTS, page)
            components = page.get("components", [])
            self.count(len(components))
            for c in components:
                self.tag("CTopComponent")
                self.fields(COMPONENT_FIELDS, COMPONENT_DEFAULTS, c)
        return bytes(self.out)


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0
        self.entries = [None]   # index -> ("class", name) or ("object", class name)

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > len(self.data):
            raise ValueError("ends early at %d" % self.at)
        v = struct.unpack_from(fmt, self.data, self.at)
        self.at += size
        return v if len(v) > 1 else v[0]

    def text(self):
        n = self.take("<B")
        if n == 0xFF:
            n = self.take("<H")
            if n == 0xFFFF:
                n = self.take("<I")
        if self.at + n > len(self.data):
            raise ValueError("text past the end at %d" % self.at)
        b = self.data[self.at:self.at + n]
        self.at += n
        return b

    def count(self):
        n = self.take("<H")
        return self.take("<I") if n == 0xFFFF else n

    def tag(self, name):
        t = self.take("<H")
        if t == NEW_CLASS:
            schema, length = self.take("<HH")
            raw = self.data[self.at:self.at + length]
            self.at += length
            if raw.decode("ascii") != name or schema != 0:
                raise ValueError("class %r where %s belongs" % (raw, name))
            self.entries.append(("class", name))
        else:
            if t == BIG_TAG:
                v = self.take("<I")
                is_class, index = bool(v & BIG_CLASS), v & ~BIG_CLASS
            else:
                is_class, index = bool(t & CLASS_TAG), t & ~CLASS_TAG
            if not is_class or index >= len(self.entries) or self.entries[index] != ("class", name):
                raise ValueError("bad tag %x" % t)
        self.entries.append(("object", name))

    def fields(self, spec):
        out = {}
        for name, kind in spec:
            if kind == "i":
                out[name] = self.take("<i")
            elif kind == "d":
                out[name] = self.take("<d")
            else:
                b = self.text()
                out[name] = b.hex()
                out[name + "Text"] = b.decode("gbk")
        return out

    def document(self):
        doc = {"nodes": [], "pages": []}
        for _ in range(self.count()):
            self.tag("CTopNode")
            doc["nodes"].append(self.fields(NODE_FIELDS))
        for _ in range(self.count()):
            self.tag("CTopView")
            page = self.fields(PAGE_FIELDS)
            page["components"] = []
            for _ in range(self.count()):
                self.tag("CTopComponent")
                page["components"].append(self.fields(COMPONENT_FIELDS))
            doc["pages"].append(page)
        # Bytes after the page list are not part of the document.
        return doc


GBK_LABEL = "一楼会议室"
GBK_DESCRIPTION = "无线接入点（二楼）"

FIXTURES = {
    "empty": {"nodes": [], "pages": []},
    "new": {"nodes": [], "pages": [{}]},
    "image": {"nodes": [], "pages": [{"id": 3, "label": "Hall", "tooltip": "Ground floor",
                                      "imagePath": "/srv/plans/hall.jpg", "imageMode": 39321,
                                      "canvasHeight": 600, "canvasWidth": 800, "showGrid": 0}]},
    "network": {
        "nodes": [{"id": 0, "kind": 0, "ip": "172.18.210.35", "location": "Office"},
                  {"id": 1, "parentId": 0, "kind": 1, "level": 1, "column": 1.5, "row": -2.25,
                   "ip": "172.18.210.1"},
                  {"id": 2, "parentId": 1, "level": 2, "column": 3.0, "row": 4.0,
                   "location": GBK_LABEL}],
        "pages": [{"id": 0, "networkCount": 2, "canvasHeight": 700, "canvasWidth": 900,
                   "components": [{"id": 1, "type": 1, "x": 10.5, "y": 20.25, "ip": "10.0.0.1"},
                                  {"id": 2, "parentId": 1, "level": 1, "type": 2, "layoutX": 40,
                                   "layoutY": 80, "x": 100.0, "y": 200.0,
                                   "description": GBK_DESCRIPTION}]},
                  {"id": 1, "label": GBK_LABEL, "tooltip": GBK_DESCRIPTION,
                   "components": [{"id": 3, "type": 4}]}]},
    "text254": {"nodes": [], "pages": [{"tooltip": "t" * 254}]},
    "text255": {"nodes": [], "pages": [{"tooltip": "u" * 255}]},
    "text65533": {"nodes": [], "pages": [{"tooltip": "v" * 65533}]},
    "text65534": {"nodes": [], "pages": [{"tooltip": "w" * 65534}]},
    "gbklong": {"nodes": [], "pages": [{"label": "楼" * 200}]},
    # Enough objects of one class that indices pass 0x7FFF.
    "many": {"nodes": [{"id": i, "level": 1} for i in range(40000)],
             "pages": [{"components": [{"id": i} for i in range(3)]}]},
    # A thousand nodes below the root, the last claiming level two billion.
    "levels": {"nodes": [{"id": 0, "kind": 0, "ip": "10.0.0.1"}]
                        + [{"id": i, "level": 1, "ip": "10.0.%d.%d" % (i // 250, i % 250 + 1)}
                           for i in range(1, 999)]
                        + [{"id": 999, "level": 2000000000, "ip": "10.9.9.9"}],
               "pages": [{}]},
    # Two nodes each the other's parent, one its own.
    "cycle": {"nodes": [{"id": 0, "kind": 0, "ip": "10.0.0.1"},
                        {"id": 1, "parentId": 2, "level": 1, "ip": "10.0.0.11"},
                        {"id": 2, "parentId": 1, "level": 1, "ip": "10.0.0.12"},
                        {"id": 3, "parentId": 3, "level": 2, "ip": "10.0.0.13"}],
              "pages": [{}]},
    # Each node one level below the one before, as deep as it is long.
    "chain": {"nodes": [{"id": 0, "kind": 0, "ip": "10.0.0.1"}]
                       + [{"id": i, "parentId": i - 1, "level": i, "ip": "10.%d.%d.%d" % (i // 62500, i // 250 % 250, i % 250 + 1)}
                          for i in range(1, 60000)],
              "pages": [{}]},
    "nancolumn": {"nodes": [{"id": 0, "column": float("nan")}], "pages": []},
    "infrow": {"nodes": [{"id": 0, "row": float("-inf")}], "pages": []},
    "infy": {"nodes": [], "pages": [{"components": [{"id": 1, "y": float("inf")}]}]},
    "hugecolumn": {"nodes": [{"id": 0, "kind": 0}, {"id": 1, "level": 1, "ip": "10.0.0.7", "column": 1e300}],
                   "pages": [{}]},
}


def main():
    if sys.argv[1] == "fixtures":
        for name, doc in FIXTURES.items():
            with open("%s/%s.top" % (sys.argv[2], name), "wb") as f:
                f.write(Writer().document(doc))
        return 0
    with open(sys.argv[2], "rb") as f:
        data = f.read()
    try:
        doc = Reader(data).document()
    except (ValueError, UnicodeDecodeError, struct.error) as e:
        print("error: %s" % e)
        return 1
    json.dump(doc, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
