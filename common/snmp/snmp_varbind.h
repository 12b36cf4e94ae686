#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One variable binding as the SNMP layer hands it on; net-snmp's own stays
// inside the layer.
struct AWCOMMON_EXPORT SnmpVarBind
{
    enum Type : int {
        Integer = 0x02, BitString = 0x03, OctetString = 0x04, Null = 0x05, ObjectId = 0x06,
        IpAddress = 0x40, Counter = 0x41, Gauge = 0x42, TimeTicks = 0x43, Opaque = 0x44,
        NsapAddress = 0x45, Counter64 = 0x46, UInteger = 0x47,
        NoSuchObject = 0x80, NoSuchInstance = 0x81, EndOfMibView = 0x82,
    };

    QString oid;          // dotted
    int type = Null;      // the SNMP tag of the value
    qint64 integer = 0;   // Integer (signed); Counter, Gauge, TimeTicks, UInteger (0 .. 2^32-1)
    quint64 counter64 = 0;
    QByteArray octets;    // strings, bits, opaque, addresses (IpAddress: 4 octets)
    QString objectId;     // ObjectId, dotted

    // True when the binding carries no value (null, or one of the v2 exceptions).
    bool IsEmpty() const;
};

// The printable form of a value as trap variables and messages show it:
// numbers in decimal, OIDs and addresses dotted, octets as text when every
// octet is printable, else as upper-case hexadecimal pairs separated by
// blanks.
AWCOMMON_EXPORT QString PrintableValue(const SnmpVarBind &vb);
