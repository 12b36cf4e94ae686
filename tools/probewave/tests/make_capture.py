#!/usr/bin/env python3
"""Writes a pcap capture of nl80211 scan dumps, as tcpdump on an nlmon
interface would, from a JSON description on standard input:

  {"linktype": 253, "scans": [[BSS, ...], ...], "done": [true, ...],
   "packed": false}

BSS: {"bssid": "00:11:22:33:44:55", "mhz": 2437, "cap": 1, "mbm": -5000,
      "ssid": "office", "rates": [2, 4, 11, 22], "elements": [[id, [bytes]]]}

Each scan is a request, the results-ready event, one message per BSS and
NLMSG_DONE (unless its "done" entry is false). "packed" puts a scan's
messages into one packet, as a dump's receive buffer holds several.
"""
import json
import struct
import sys

FAMILY = 0x1C
NLMSG_DONE = 3
NLM_F_MULTI = 0x2
NLM_F_REQUEST = 0x1
NLM_F_DUMP = 0x300
CMD_GET_SCAN = 32
CMD_NEW_SCAN_RESULTS = 34
ATTR_IFINDEX = 3
ATTR_BSS = 47
BSS_BSSID, BSS_FREQUENCY, BSS_CAPABILITY, BSS_IES, BSS_SIGNAL_MBM = 1, 2, 5, 6, 7


def pad(b):
    return b + b"\0" * (-len(b) % 4)


def attr(kind, payload):
    return pad(struct.pack("<HH", 4 + len(payload), kind) + payload)


def message(kind, flags, payload):
    return pad(struct.pack("<IHHII", 16 + len(payload), kind, flags, 1, 0) + payload)


def genl(cmd, flags, attrs):
    return message(FAMILY, flags, struct.pack("<BBH", cmd, 1, 0) + b"".join(attrs))


def elements(bss):
    out = b""
    if "ssid" in bss:
        ssid = bss["ssid"].encode("latin-1")
        out += bytes([0, len(ssid)]) + ssid
    if "rates" in bss:
        out += bytes([1, len(bss["rates"])]) + bytes(bss["rates"])
    for ident, body in bss.get("elements", []):
        out += bytes([ident, len(body)]) + bytes(body)
    return out


def bss_message(bss):
    mac = bytes(int(x, 16) for x in bss["bssid"].split(":"))
    inner = [attr(BSS_BSSID, mac), attr(BSS_FREQUENCY, struct.pack("<I", bss.get("mhz", 2437))),
             attr(BSS_CAPABILITY, struct.pack("<H", bss.get("cap", 1))),
             attr(BSS_SIGNAL_MBM, struct.pack("<i", bss.get("mbm", -5000))),
             attr(BSS_IES, elements(bss))]
    return genl(CMD_NEW_SCAN_RESULTS, NLM_F_MULTI,
                [attr(ATTR_IFINDEX, struct.pack("<I", 3)), attr(ATTR_BSS | 0x8000, b"".join(inner))])


def main():
    spec = json.load(sys.stdin)
    packets = []
    for i, scan in enumerate(spec["scans"]):
        packets.append(genl(CMD_GET_SCAN, NLM_F_REQUEST | NLM_F_DUMP, [attr(ATTR_IFINDEX, struct.pack("<I", 3))]))
        packets.append(genl(CMD_NEW_SCAN_RESULTS, 0, [attr(ATTR_IFINDEX, struct.pack("<I", 3))]))
        dump = [bss_message(b) for b in scan]
        if spec.get("done", [True] * len(spec["scans"]))[i]:
            dump.append(message(NLMSG_DONE, NLM_F_MULTI, struct.pack("<i", 0)))
        packets += [b"".join(dump)] if spec.get("packed") else dump
    out = [struct.pack("<IHHiIII", 0xA1B2C3D4, 2, 4, 0, 0, 65535, spec.get("linktype", 253))]
    for n, p in enumerate(packets):
        out.append(struct.pack("<IIII", 1700000000 + n, 0, len(p), len(p)) + p)
    open(sys.argv[1], "wb").write(b"".join(out))


if __name__ == "__main__":
    main()
