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
    // The channel of the frequency, or kNoChannel.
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

// What ChannelOfFrequency gives a frequency that is on no channel.
inline constexpr int kNoChannel = -1;
// The channel whose centre is `kHz`, in the bands the scanner knows: 2.4 GHz
// channels 1 to 13 (2412 to 2472 MHz) and 14 (2484 MHz); 4.9 GHz channels
// 182 to 196 (4910 to 4980 MHz, numbered from 4000 MHz); 5 GHz channels 7 to
// 16 (5035 to 5080 MHz) and 32 to 177 (5160 to 5885 MHz, numbered from
// 5000 MHz); each band in steps of 5 MHz. Any other frequency (between the
// channels, outside the bands, not a whole MHz) gives kNoChannel: a
// network there cannot be listed with a channel.
int ChannelOfFrequency(quint32 kHz);
// The text that names the bands ChannelOfFrequency knows.
QString KnownBandsText();
// RSSI in dBm as a figure of 0 to 100 (a negative result shows 5).
int DisplayedRssiOf(qint32 dbm);
