#pragma once

struct SnmpVarEntry;

// The system group with full instance OIDs and the interfaces' MAC
// addresses, read with one get: what the discovery asks an address and what
// the poll asks a device. Entry 7 is never sent; the poll carries the MAC
// address it expects in it.
const SnmpVarEntry *SystemGroupTable();

enum SystemGroupEntry {
    SysObjectId = 1,
    SysLocation = 5,
    SysPhysAddress = 6,
    SystemGroupEntryCount = 8
};
