#pragma once

#include "common/controls/address_checks.h"

#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>

// A dotted address as a number with the first octet in the most significant
// byte; 0 for a text that is not four numbers of 0 to 255.
quint32 AddressNumber(const QString &text);
// True for exactly four dot-separated numbers of 0 to 255 and nothing else.
bool IsDottedIpv4(const QString &text);
QString AddressText(quint32 address);

// The last number of a host address counts up from a start address, so that
// several devices get consecutive addresses. Numbers that another device
// shows, and numbers already handed out, are skipped; after .254 comes .1.
class CAddressRange
{
public:
    // The highest host number handed out.
    static constexpr int kLastHost = 254;

    explicit CAddressRange(const QString &startIp);

    QString Prefix() const { return m_prefix; }
    // The next free address; `takenByOther` tells whether another device
    // shows a candidate. Empty when every number from 1 to 254 is taken.
    QString Next(const std::function<bool(const QString &)> &takenByOther);

private:
    QString m_prefix;   // with its closing dot
    int m_next = 1;
    QSet<int> m_handedOut;
};
