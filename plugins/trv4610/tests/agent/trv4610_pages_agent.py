#!/usr/bin/env python3
"""A pass_persist extension of net-snmp's snmpd that serves a few objects of
the TRV-4610's private MIB (1.3.6.1.4.1.38517.10.37.25), an agent independent
of the suite's simulator for the page tests: the Information page's system
objects, the Grouping page's (writable), the Stats page's counters and a few
of the Wireless page's, with every object its Apply writes. Each object of
the wireless tables (P.2.1.3.3) takes a set of any type; with AW_AGENT_SET_LOG in its environment every accepted
set is appended to that file as "OID TYPE VALUE", strings and octet strings
as "octets" and their bytes in lower-case hexadecimal.
"""
import os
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

# What the Wireless page's Apply writes, as a device starts: per radio the
# radio table's SSID, broadcast, channel, auto channel scan and AP mode, the
# security table, eight WDS partners and four WEP keys; the accounting.
for r in (1, 2):
    for c, kind, value in ((2, "string", "snmpd"), (3, "integer", "1"), (4, "string", "6"),
                           (25, "integer", "0"), (29, "integer", "1")):
        VALUES.setdefault(oid(2, 1, 3, 3, 1, 1, 1, c, r), [kind, value])
    for c, kind, value in ((2, "integer", "1"), (3, "integer", "0"), (4, "integer", "1"), (5, "string", ""),
                           (6, "integer", "1"), (7, "integer", "3600"), (8, "integer", "2"),
                           (9, "string", "0.0.0.0"), (10, "integer", "1812"), (11, "string", ""),
                           (12, "integer", "0")):
        VALUES.setdefault(oid(2, 1, 3, 3, 2, 1, 1, c, r), [kind, value])
    for n in range(1, 9):
        VALUES.setdefault(oid(2, 1, 3, 3, 1, 2, 1, 2, r, n), ["octet", "00 00 00 00 00 00"])
    for k in range(1, 5):
        VALUES.setdefault(oid(2, 1, 3, 3, 2, 2, 1, 2, r, k), ["string", ""])
for c, kind, value in ((2, "integer", "0"), (3, "ipaddress", "0.0.0.0"), (4, "integer", "1813")):
    VALUES.setdefault(oid(2, 1, 3, 3, 3, 1, 1, c, 1), [kind, value])

ORDER = sorted(VALUES)
WIRELESS = oid(2, 1, 3, 3)
SET_LOG = os.environ.get("AW_AGENT_SET_LOG")


def parse(text):
    return tuple(int(p) for p in text.strip().strip(".").split(".") if p)


def dotted(o):
    return "." + ".".join(str(p) for p in o)


def logged_value(kind, value):
    """The type and value of a set as the log keeps them."""
    value = value.strip()
    if kind in ("string", "octet"):
        text = value
        if kind == "octet":
            data = bytes(int(part, 16) for part in text.split())
        else:
            data = text.encode("latin-1")
        return "octets", data.hex()
    return kind, value


def log_set(o, kind, value):
    if not SET_LOG:
        return
    kind, value = logged_value(kind, value)
    with open(SET_LOG, "a", encoding="ascii") as log:
        log.write("%s %s %s\n" % (".".join(str(p) for p in o), kind, value))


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
            if o[:len(WIRELESS)] == WIRELESS and o in VALUES:
                # The wireless tables take what the page sends.
                if kind in ("string", "octet") and len(value) >= 2 and value[0] == value[-1] == '"':
                    value = value[1:-1]
                VALUES[o] = [kind, value]
                log_set(o, kind, value)
                reply("DONE")
            elif o not in WRITABLE:
                reply("not-writable")
            elif kind != "integer":
                reply("wrong-type")
            else:
                VALUES[o][1] = value
                log_set(o, kind, value)
                reply("DONE")


main()
