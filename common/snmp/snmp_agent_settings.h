#pragma once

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
