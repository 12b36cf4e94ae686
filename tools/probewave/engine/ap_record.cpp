#include "tools/probewave/engine/ap_record.h"

namespace {

constexpr quint32 kApChannel14Khz = 2484000;
constexpr quint32 kApBase24Khz = 2407000;
constexpr quint32 kApBase5Khz = 5000000;
constexpr quint32 kApChannelStepKhz = 5000;
constexpr quint32 kApHighBandKhz = 4000000;   // above it: 5 GHz
constexpr int kApRateMask = 0x7f;
constexpr int kApOfdmRates[] = {12, 18, 24, 36, 48, 72, 96, 108};
constexpr int kApCckRates[] = {2, 4, 11, 22};

} // namespace

quint32 FrequencyOfDsConfig(quint32 dsConfig)
{
    if (dsConfig <= 13)
        return dsConfig * kApChannelStepKhz + kApBase24Khz;
    if (dsConfig == 14)
        return kApChannel14Khz;
    if (dsConfig <= 199)
        return dsConfig * kApChannelStepKhz + kApBase5Khz;
    return dsConfig;
}

int ChannelOfFrequency(quint32 kHz)
{
    const int mhz = int(kHz / 1000);
    if (mhz >= 5000)
        return (mhz - 5000) / 5;
    if (mhz > 4000)
        return (mhz - 4000) / 5;   // the 4.9 GHz band numbers from 4000 MHz
    if (mhz == 2484)
        return 14;
    return (mhz - 2407) / 5;
}

int DisplayedRssiOf(qint32 dbm)
{
    const qint64 figure = 2 * qint64(dbm) + 190;
    if (figure > 100)
        return 100;
    if (figure < 0)
        return 5;
    return int(figure);
}

QString CApRecord::GetSsid() const
{
    QString text;
    for (const char c : m_entry.ssid.left(BssEntry::kMaxSsidBytes)) {
        if (c == 0)
            break;
        text += QChar(ushort(uchar(c)));
    }
    return text;
}

quint32 CApRecord::GetFrequency() const
{
    return FrequencyOfDsConfig(m_entry.dsConfig);
}

int CApRecord::GetChannel() const
{
    return ChannelOfFrequency(GetFrequency());
}

bool CApRecord::HasRate(int rate) const
{
    for (const quint8 r : m_entry.rates) {
        if (r == 0)
            break;
        if ((r & kApRateMask) == rate)
            return true;
    }
    return false;
}

bool CApRecord::Is5GHz() const
{
    return GetFrequency() > kApHighBandKhz;
}

bool CApRecord::IsOfdm24() const
{
    if (GetFrequency() >= kApHighBandKhz)
        return false;
    for (const int rate : kApOfdmRates) {
        if (HasRate(rate))
            return true;
    }
    return false;
}

bool CApRecord::HasCck() const
{
    if (GetFrequency() >= kApHighBandKhz)
        return false;
    for (const int rate : kApCckRates) {
        if (HasRate(rate))
            return true;
    }
    return false;
}

ApBand CApRecord::Band() const
{
    if (Is5GHz())
        return {QStringLiteral(" 11A"), 1};
    if (IsOfdm24())
        return {QStringLiteral(" 11G"), 0};
    if (HasCck())
        return {QStringLiteral(" 11G"), 2};
    if (HighThroughput())
        return {QStringLiteral(" 11N"), 3};
    return {};
}

int CApRecord::DisplayedRssi() const
{
    return DisplayedRssiOf(m_entry.rssi);
}

QString CApRecord::MacText() const
{
    const auto &m = m_entry.bssid;
    return QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
}

QString CApRecord::Key() const
{
    return MacText() + Band().text;
}
