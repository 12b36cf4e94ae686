#!/usr/bin/env python3
"""A pass_persist extension of net-snmp's snmpd that serves a few objects of
the TRV-4610's private MIB (1.3.6.1.4.1.38517.10.37.25), an agent independent
of the suite's simulator for the page tests: the Information page's system
objects, the Grouping page's (writable), the Stats page's counters and a few
of the Wireless page's.
"""
import sys

P = (1, 3, 6, 1, 4, 1, 38517, 10, 37, 25)


def oid(*parts):
    return P + tuple(parts)


VALUES = {
    oid(1, 3, 0): ["timeticks", "8640000"],
    oid(1, 8, 0): ["string", "TRV-9150"],
    oid(1, 9, 0): ["string", "v3.21r0002"],
    oid(1, 10, 0): ["ipaddress", "127.0.0.1"],
    oid(1, 11, 0): ["string", "2010/01/02 03:04:05"],
    oid(3, 2, 1, 1, 2, 1): ["integer", "0"],
    oid(3, 2, 1, 1, 3, 1): ["integer", "17"],
    oid(3, 2, 1, 1, 4, 1): ["integer", "1"],
}
WRITABLE = {oid(3, 2, 1, 1, c, 1) for c in (2, 3, 4)}
# Counter c of radio r: 1000 * r + c.
for r in (1, 2):
    for c in range(2, 20):
        VALUES[oid(5, 2, 2, 1, 1, 1, c, r)] = ["counter", str(1000 * r + c)]

# The Rogue AP page's survey filters (writable): BSS type, band and
# security masks.
for c, v in ((1, "2"), (2, "9"), (3, "3")):
    VALUES[oid(3, 4, c, 0)] = ["integer", v]
    WRITABLE.add(oid(3, 4, c, 0))

# The Wireless page's encodings: a WDS partner (MAC address), the secondary
# accounting server (IP address) and port (integer), the secondary RADIUS
# server (a text).
VALUES[oid(2, 1, 3, 3, 1, 2, 1, 2, 1, 1)] = ["octet", "00 A0 C9 12 34 56"]
VALUES[oid(2, 1, 3, 3, 3, 2, 1, 3, 1)] = ["ipaddress", "127.0.0.9"]
VALUES[oid(2, 1, 3, 3, 3, 2, 1, 4, 1)] = ["integer", "1645"]
VALUES[oid(2, 1, 3, 3, 2, 1, 1, 15, 1)] = ["string", "127.0.0.8"]

ORDER = sorted(VALUES)


def parse(text):
    return tuple(int(p) for p in text.strip().strip(".").split(".") if p)


def dotted(o):
    return "." + ".".join(str(p) for p in o)


def reply(*lines):
    sys.stdout.write("".join(line + "\n" for line in lines))
    sys.stdout.flush()


def main():
    while True:
        command = sys.stdin.readline()
        if not command:
            return
        command = command.strip()
        if command == "PING":
            reply("PONG")
        elif command == "get":
            o = parse(sys.stdin.readline())
            if o in VALUES:
                reply(dotted(o), *VALUES[o])
            else:
                reply("NONE")
        elif command == "getnext":
            o = parse(sys.stdin.readline())
            following = [k for k in ORDER if k > o]
            if following:
                reply(dotted(following[0]), *VALUES[following[0]])
            else:
                reply("NONE")
        elif command == "set":
            o = parse(sys.stdin.readline())
            kind, _, value = sys.stdin.readline().strip().partition(" ")
            if o not in WRITABLE:
                reply("not-writable")
            elif kind != "integer":
                reply("wrong-type")
            else:
                VALUES[o][1] = value
                reply("DONE")


main()
