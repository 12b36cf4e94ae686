#pragma once

#include "tools/probewave/engine/bss_entry.h"

#include <QString>

// An access point's band as the scanner classifies it.
struct ApBand
{
    static constexpr int kNone = -1;   // no rule matched: no band text

    QString text;   // " 11A", " 11G", " 11N" or empty
    int code = kNone;   // 0 11g by OFDM rates, 1 11a, 2 11g by CCK rates only, 3 11n
};

// One access point of one scan: the entry that created it (later sightings
// of it in the same scan add nothing).
class CApRecord
{
public:
    explicit CApRecord(const BssEntry &entry) : m_entry(entry) {}

    const BssEntry &Entry() const { return m_entry; }
    const std::array<quint8, 6> &GetMac() const { return m_entry.bssid; }
    // Each SSID byte one character, up to the first 0 byte.
    QString GetSsid() const;
    quint32 GetFrequency() const;   // kHz
    int GetChannel() const;
    qint32 GetRssi() const { return m_entry.rssi; }
    bool AnyPrivacy() const { return m_entry.privacy; }
    // Whether `rate` (500 kb/s units, basic-rate bit ignored) is listed.
    bool HasRate(int rate) const;
    bool Is5GHz() const;
    bool IsOfdm24() const;
    bool HasCck() const;
    bool HighThroughput() const { return m_entry.highThroughput; }

    ApBand Band() const;
    int DisplayedRssi() const;
    QString MacText() const;
    // MAC text followed by the band text: names the access point across
    // scans, in the selection and in survey files.
    QString Key() const;

private:
    BssEntry m_entry;
};

// The DS configuration value as kHz: small values are channel numbers.
quint32 FrequencyOfDsConfig(quint32 dsConfig);
int ChannelOfFrequency(quint32 kHz);
// RSSI in dBm as a figure of 0 to 100 (a negative result shows 5).
int DisplayedRssiOf(qint32 dbm);
