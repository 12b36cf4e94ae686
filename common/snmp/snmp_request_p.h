#pragma once

// Internal to the SNMP layer: what the parts of the request object share
// (snmp_request_values.cpp, snmp_request_keys.cpp, snmp_request_exchange.cpp,
// snmp_request.cpp, snmp_async_request.cpp), and the request ready to send.

#include "common/snmp/snmp_engine_p.h"
#include "common/snmp/snmp_request.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CNVException;

// A request ready to send: the agent, the PDU type and its bindings.
struct CSnmpRequestBase::Outgoing
{
    snmpengine::AgentSpec agent;
    int command = SNMP_MSG_GET;
    QList<SnmpVarBind> bindings;
    QList<int> entries;   // the entry of each binding
};

namespace snmprequest {

constexpr int kIpv4Octets = 4;

// The value texts of a missing value and of a column past the table's end.
inline const QString kNull = QString::fromLatin1(kNullValueText);
inline const QString kNotDone = QString::fromLatin1(kNotDoneValueText);

// The exception of a status in the suite's numbering (MapSnmpStatus).
CNVException StatusError(int status);

// The value texts that values and instance keys read and write alike.
// A decimal integer read like strtoll (blanks, sign, digits); 0 for none.
qint64 ReadInteger(const QString &text);
// As ReadInteger, unsigned; a negative number wraps round.
quint64 ReadUnsigned64(const QString &text);
// The first four octets dotted; empty for fewer.
QString DottedIpv4(const QByteArray &octets);
// The four octets of a dotted IPv4 text; false for any other text.
bool Ipv4Octets(const QString &text, QByteArray *octets);
// "%f".
QString DoubleText(double value);
quint64 BitsOfDouble(double value);
double DoubleOfBits(quint64 bits);
// DateAndTime in 11 octets, or 8 (read with the zone +0:0); empty for
// anything else.
QString DateAndTimeText(QByteArray octets);
// The OLE date of a "%Y/%m/%d %H:%M:%S %p" text; false for an invalid date.
bool OleDateOf(const QString &text, double *oleDate);

} // namespace snmprequest
