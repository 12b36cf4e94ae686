/*
 * Turns one scan entry into the figures the scanner lists: frequency, channel, band, signal and
 * key. The channel and the band tests start from GetFrequency, which accepts the DS value as a
 * channel number or as kHz. Band tries its rules in a fixed order and Key appends the band text,
 * so a change to a rule can change the key that names an access point.
 */
#include "tools/probewave/engine/ap_record.h"

namespace {

constexpr quint32 kApChannel14Khz = 2484000;
constexpr quint32 kApKhzPerMhz = 1000;
constexpr quint32 kApChannel14Mhz = 2484;
constexpr int kApChannel14 = 14;
constexpr quint32 kApChannelStepMhz = 5;

// The channels of a band: centres from `firstMhz` to `lastMhz` in steps of
// 5 MHz, channel n at `baseMhz` + 5 n.
struct ApChannelBand
{
    quint32 firstMhz;
    quint32 lastMhz;
    quint32 baseMhz;
};
constexpr ApChannelBand kApChannelBands[] = {
    {2412, 2472, 2407},   // 2.4 GHz, channels 1 to 13
    {4910, 4980, 4000},   // 4.9 GHz, channels 182 to 196
    {5035, 5080, 5000},   // 5 GHz, channels 7 to 16
    {5160, 5885, 5000},   // 5 GHz, channels 32 to 177
};
constexpr quint32 kApBase24Khz = 2407000;
constexpr quint32 kApBase5Khz = 5000000;
constexpr quint32 kApChannelStepKhz = 5000;
constexpr quint32 kApHighBandKhz = 4000000;   // above it: 5 GHz
constexpr int kApRateMask = 0x7f;
constexpr int kApOfdmRates[] = {12, 18, 24, 36, 48, 72, 96, 108};
constexpr int kApCckRates[] = {2, 4, 11, 22};

} // namespace

// Up to 199 the value is a channel number: 6 gives 2437000 kHz, 36 gives 5180000. From 200 on it
// is kHz already. 0 gives 2407000, which lies below channel 1 and so ends as kNoChannel.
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
    if (kHz % kApKhzPerMhz != 0)
        return kNoChannel;
    const quint32 mhz = kHz / kApKhzPerMhz;
    if (mhz == kApChannel14Mhz)
        return kApChannel14;
    // The range test comes first, so the unsigned subtraction cannot wrap. For 2437 MHz, 2437 -
    // 2407 = 30 gives channel 6.
    for (const ApChannelBand &band : kApChannelBands) {
        if (mhz >= band.firstMhz && mhz <= band.lastMhz && (mhz - band.baseMhz) % kApChannelStepMhz == 0)
            return int((mhz - band.baseMhz) / kApChannelStepMhz);
    }
    return kNoChannel;
}

QString KnownBandsText()
{
    return QStringLiteral("the 2.4 or 5 GHz band");
}

int DisplayedRssiOf(qint32 dbm)
{
    // Widened to 64 bits so that doubling an extreme value cannot overflow. -60 dBm gives 70.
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
        // Through uchar first: where char is signed, byte 0xe9 would otherwise become 0xffe9.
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
        // A listed 0x8c, basic-rate bit set, is compared as 12, which is 6 Mb/s.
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
    // An access point with both OFDM and CCK rates stops here with code 0. Code 2 is left for CCK
    // rates alone, and 11n for entries with neither.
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
