#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <array>

// One BSS as a scan reports it, with the fields the scanner reads.
struct BssEntry
{
    enum Mode : quint32 { AdHoc = 0, Infrastructure = 1, Automatic = 2 };
    static constexpr int kMaxSsidBytes = 32;
    static constexpr int kRateSlots = 16;

    std::array<quint8, 6> bssid{};
    QByteArray ssid;          // at most 32 bytes
    bool privacy = false;     // encryption required
    qint32 rssi = 0;          // dBm
    quint32 dsConfig = 0;     // centre frequency in kHz (some drivers: a channel number)
    quint32 mode = Infrastructure;
    // In units of 500 kb/s, bit 7 marks a basic rate; a 0 byte ends the list.
    std::array<quint8, kRateSlots> rates{};
    bool highThroughput = false;   // an element showed 802.11n

    bool operator==(const BssEntry &) const = default;
};

using BssList = QList<BssEntry>;
