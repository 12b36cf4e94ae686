#pragma once

#include "common/common_export.h"

#include <QString>
#include <QtGlobal>

// How to reach one agent and speak to it: the record the session's defaults
// hold and every request carries (CSnmpRequestBase derives from it, so its
// fields are the request's own). SetDefaults copies the whole record from the
// session; retries, agentTag and getNext are the request's and stay.
struct SnmpAgentSettings
{
    QString agentAddress;      // IPv4 address or DNS name
    quint16 port = 0;
    QString contextEngineId;   // upper-case hexadecimal; empty: the agent's engine
    QString contextName;
    int version = 0;           // 0 SNMPv1, 1 SNMPv2c, 3 SNMPv3
    QString readCommunity;
    QString writeCommunity;
    int securityModel = 0;
    int securityLevel = 0;     // 1 noAuthNoPriv, 2 authNoPriv, 3 authPriv
    QString securityName;
    QString authPassword;
    QString privPassword;
    int authProtocol = 0;      // 1 none, 2 HMAC-MD5, 3 HMAC-SHA
    int privProtocol = 0;      // 1 none, 2 DES, 4 or 19 AES-128
    int timeout = 0;           // hundredths of a second
};

// What the suite's options say about every agent it asks: the SNMP port, the
// read and write communities and the time-out. The main program takes them
// from its profile (SNMPPort, PublicString, PrivateString,
// SNMPResponseTimeOut), a plug-in from PlugSetSnmpParameter.
struct SnmpAgentOptions
{
    int port = 161;
    QString readCommunity;
    QString writeCommunity;
    int timeout = 500;         // hundredths of a second
};

// Aims `settings` at `agent` with the options: the address, the port (its low
// 16 bits: a value beyond 65535 wraps, as the profile's value always has),
// both communities and the time-out, taken as they stand. Everything else
// stays as `settings` hold it, normally a session's defaults: the SNMP
// version, the SNMPv3 identity and security, the context, and on a request
// its retries.
AWCOMMON_EXPORT void ApplyAgentOptions(SnmpAgentSettings *settings, const QString &agent,
                                       const SnmpAgentOptions &options);
