#pragma once

// Internal to the SNMP layer: its status numbers and how net-snmp's statuses
// are brought to them.

#include <QString>

// net-snmp reports failures in its own numbering (library errors SNMPERR_*,
// negative; PDU error statuses 1 to 18). The suite's codes and texts are kept
// in the numbering of the SNMP library the suite was first written against
// (see MapSnmpStatus in message_table.h); these functions bring net-snmp's
// statuses to that numbering. docs/snmp.md has the whole table.

// Status numbers of that numbering that the SNMP layer raises itself.
namespace SnmpStatus {
constexpr int Success = 0;
constexpr int OperationFailed = -1;
constexpr int ResourceUnavailable = -2;
constexpr int InternalError = -3;
constexpr int Timeout = -5;
constexpr int Notification = -7;       // a trap or inform was received
constexpr int SessionClosed = -8;      // session ended with calls outstanding
constexpr int InvalidPdu = -11;
constexpr int InvalidTarget = -12;
constexpr int InvalidOid = -17;
constexpr int InvalidAddress = -18;
constexpr int TransportInUse = -21;
constexpr int TransportFailed = -22;
constexpr int UsmUnsupportedAuthProtocol = 1412;
constexpr int UsmUnsupportedPrivProtocol = 1413;
// Outside every family: MapSnmpStatus gives -528 "Unknown error code".
constexpr int Unknown = -100000;
} // namespace SnmpStatus

// A net-snmp library error (SNMPERR_*, 0 or negative) in the suite's
// numbering; SnmpStatus::Unknown for a number net-snmp does not define.
int SnmpStatusFromNetSnmp(int netsnmpError);

// A PDU error status (0 to 18) in the suite's numbering (the same numbers);
// SnmpStatus::Unknown for any other value.
int SnmpStatusFromPduError(long errorStatus);

// MapSnmpStatus of SnmpStatusFromNetSnmp: program code and text in one step.
QString MapNetSnmpStatus(int netsnmpError, int *code);
