/*
 * Decodes one netlink message into one BssEntry in nested steps: message header, generic netlink
 * header, top-level attributes, the attributes of the BSS and, inside those, the beacon elements.
 * SplitMessages cuts a buffer into messages beforehand; ParseMessage takes one at a time. A
 * netlink length that does not fit makes the message Malformed, while a beacon element that does
 * not fit just ends the element walk. Checks on whether the BSSID and the frequency came wait
 * until the BSS walk is over, so the order of the attributes does not matter.
 */
#include "tools/probewave/engine/nl80211_parser.h"

#include "tools/probewave/engine/ap_record.h"

#include <linux/genetlink.h>
#include <linux/netlink.h>
#include <linux/nl80211.h>

#include <QtEndian>

#include <cstring>
#include <functional>
#include <limits>

namespace {

constexpr int kNlaHeaderBytes = 4;
constexpr quint16 kNlaTypeMask = 0x3fff;   // without the nested and byte-order flags
constexpr int kMbmPerDbm = 100;
constexpr quint32 kKhzPerMhz = 1000;
constexpr quint16 kCapabilityEss = 0x0001;
constexpr quint16 kCapabilityIbss = 0x0002;
constexpr quint16 kCapabilityPrivacy = 0x0010;

// Elements of a beacon the scanner reads.
constexpr quint8 kElementSsid = 0;
constexpr quint8 kElementRates = 1;
constexpr quint8 kElementErp = 42;
constexpr quint8 kElementHtCapabilities = 45;
constexpr quint8 kElementExtendedRates = 50;
constexpr quint8 kElementHtOperation = 61;
constexpr quint8 kElementVendor = 221;
constexpr quint8 kHtVendorOui[] = {0x00, 0x90, 0x4c};
constexpr quint8 kHtVendorCapabilities = 0x33;
constexpr quint8 kHtVendorOperation = 0x34;
constexpr int kErpRateSlot = 4;
constexpr quint8 kErpAddedRate = 24;   // 12 Mb/s

template <typename T>
T NlHostValue(QByteArrayView bytes)
{
    // Copied, not cast, because the bytes may not be aligned for T. The caller makes sure that
    // `bytes` holds at least sizeof(T) bytes.
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// Walks netlink attributes; false (with the reason) when one does not fit.
bool WalkNlAttributes(QByteArrayView data, const std::function<bool(quint16, QByteArrayView)> &visit,
                      QString *problem)
{
    qsizetype at = 0;
    while (at < data.size()) {
        const qsizetype left = data.size() - at;
        if (left < kNlaHeaderBytes) {
            *problem = QStringLiteral("%1 bytes after the last attribute are no attribute").arg(left);
            return false;
        }
        const auto length = NlHostValue<quint16>(data.sliced(at, 2));
        const auto type = quint16(NlHostValue<quint16>(data.sliced(at + 2, 2)) & kNlaTypeMask);
        // The length counts the 4-byte header, so anything below 4 is refused; a length of 0 would
        // also keep the walk on the same spot for ever.
        if (length < kNlaHeaderBytes || length > left) {
            *problem = QStringLiteral("Attribute %1 claims %2 bytes, %3 are left").arg(type).arg(length).arg(left);
            return false;
        }
        // A visitor that stops the walk sets `problem` itself.
        if (!visit(type, data.sliced(at + kNlaHeaderBytes, length - kNlaHeaderBytes)))
            return false;
        // Attributes start at multiples of 4: a length of 10 moves on by 12. If the last one has
        // no padding, `at` passes the end and the loop stops.
        at += NLA_ALIGN(length);
    }
    return true;
}

bool NeedBytes(QByteArrayView value, qsizetype size, const char *what, QString *problem)
{
    if (value.size() == size)
        return true;
    *problem = QStringLiteral("The %1 has %2 bytes, not %3").arg(QLatin1String(what)).arg(value.size()).arg(size);
    return false;
}

// `count` runs on from one rates element to the next, so 8 rates and then 4 extended ones fill
// slots 0 to 11. Rates past the sixteenth are dropped.
void AppendRates(QByteArrayView body, BssEntry *entry, int *count)
{
    for (const char rate : body) {
        if (*count >= BssEntry::kRateSlots)
            return;
        entry->rates[std::size_t((*count)++)] = quint8(rate);
    }
}

bool IsHtVendorElement(QByteArrayView body)
{
    // The size test covers the three OUI bytes and also the type byte read after them.
    if (body.size() < 4 || std::memcmp(body.data(), kHtVendorOui, sizeof kHtVendorOui) != 0)
        return false;
    const auto type = quint8(body.at(3));
    return type == kHtVendorCapabilities || type == kHtVendorOperation;
}

// A BSS as its attributes are read: the entry, and what the checks after
// the walk need.
struct BssReading
{
    BssEntry entry;
    bool haveBssid = false;
    bool haveFrequency = false;
    quint32 frequencyMhz = 0;
};

bool ReadBssAttribute(quint16 type, QByteArrayView value, BssReading *reading, QString *problem)
{
    BssEntry *entry = &reading->entry;
    switch (type) {
    case NL80211_BSS_BSSID:
        if (!NeedBytes(value, 6, "BSSID", problem))
            return false;
        std::memcpy(entry->bssid.data(), value.data(), 6);
        reading->haveBssid = true;
        return true;
    case NL80211_BSS_FREQUENCY:
        if (!NeedBytes(value, 4, "frequency", problem))
            return false;
        reading->haveFrequency = true;
        // Kept in MHz beside the kHz value, so that the text about a network left out can give the
        // figure as received, even from 4294968 MHz on, where the kHz do not fit.
        reading->frequencyMhz = NlHostValue<quint32>(value);
        // A frequency whose kHz do not fit the 32-bit DS value is on no
        // channel: 0 stands for it until the check after the walk.
        entry->dsConfig = reading->frequencyMhz <= std::numeric_limits<quint32>::max() / kKhzPerMhz
                              ? reading->frequencyMhz * kKhzPerMhz
                              : 0;
        return true;
    case NL80211_BSS_CAPABILITY: {
        if (!NeedBytes(value, 2, "capability", problem))
            return false;
        const auto capability = NlHostValue<quint16>(value);
        entry->privacy = (capability & kCapabilityPrivacy) != 0;
        // With both bits set, ESS wins. Neither bit gives Automatic, which CApScanner keeps, as it
        // drops only AdHoc.
        entry->mode = (capability & kCapabilityEss)    ? BssEntry::Infrastructure
                      : (capability & kCapabilityIbss) ? BssEntry::AdHoc
                                                       : BssEntry::Automatic;
        return true;
    }
    case NL80211_BSS_SIGNAL_MBM:
        if (!NeedBytes(value, 4, "signal", problem))
            return false;
        // The kernel gives hundredths of a dBm; the division cuts toward zero, so -5550 gives -55.
        entry->rssi = NlHostValue<qint32>(value) / kMbmPerDbm;
        return true;
    case NL80211_BSS_INFORMATION_ELEMENTS:
        Nl80211Parser::ReadElements(value, entry);
        return true;
    default:
        return true;
    }
}

// Why a BSS read whole cannot be listed: without a frequency, or on one
// that is no channel of the bands the scanner knows, it would be recorded
// on a channel that does not exist.
QString ImpossibleFrequency(const BssReading &reading)
{
    const CApRecord record(reading.entry);
    // Tested before the channel: with no frequency the DS value is still 0, which is no channel
    // either, and the text would then speak of 0 MHz.
    if (!reading.haveFrequency)
        return QStringLiteral("The network %1 is left out of the scan: it gives no frequency.").arg(record.MacText());
    if (record.GetChannel() != kNoChannel)
        return {};
    return QStringLiteral("The network %1 is left out of the scan: its frequency of %2 MHz is on no channel of %3.")
        .arg(record.MacText())
        .arg(reading.frequencyMhz)
        .arg(KnownBandsText());
}

} // namespace

namespace Nl80211Parser {

// Expects a fresh entry: the rate count starts at 0 here, so a second call on the same entry would
// write over the rates of the first.
void ReadElements(QByteArrayView elements, BssEntry *entry)
{
    int rateCount = 0;
    // Only noted during the walk, because the rates may follow the ERP element and the test at the
    // end needs the finished list.
    bool erp = false;
    bool haveSsid = false;
    qsizetype at = 0;
    while (elements.size() - at >= 2) {
        const auto id = quint8(elements.at(at));
        const auto length = quint8(elements.at(at + 1));
        // An element is an id byte, a length byte and the body. What was read before a body that
        // runs past the end is kept.
        if (length > elements.size() - at - 2)
            break;
        const QByteArrayView body = elements.sliced(at + 2, length);
        // The first SSID element counts, even an empty one.
        if (id == kElementSsid && !haveSsid) {
            entry->ssid = body.first(qMin(body.size(), qsizetype(BssEntry::kMaxSsidBytes))).toByteArray();
            haveSsid = true;
        } else if (id == kElementRates || id == kElementExtendedRates) {
            AppendRates(body, entry, &rateCount);
        } else if (id == kElementErp) {
            erp = true;
        } else if (id == kElementHtCapabilities || id == kElementHtOperation
                   || (id == kElementVendor && IsHtVendorElement(body))) {
            entry->highThroughput = true;
        }
        at += 2 + length;
    }
    // An ERP access point that lists four rates or fewer is still OFDM.
    if (erp && entry->rates[kErpRateSlot] == 0)
        entry->rates[kErpRateSlot] = kErpAddedRate;
}

// Writes `entry` for Bss alone, and `problem` for Malformed and Dropped; with the other outcomes
// both stay as they were.
Outcome ParseMessage(QByteArrayView message, BssEntry *entry, QString *problem)
{
    if (message.size() < qsizetype(NLMSG_HDRLEN)) {
        *problem = QStringLiteral("A netlink message of %1 bytes has no header").arg(message.size());
        return Outcome::Malformed;
    }
    const auto header = NlHostValue<nlmsghdr>(message);
    // A message shorter than its header claims is refused. In a longer one, the bytes past
    // nlmsg_len are left unread.
    if (header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > quint32(message.size())) {
        *problem = QStringLiteral("A netlink message claims %1 bytes, %2 are there")
                       .arg(header.nlmsg_len)
                       .arg(message.size());
        return Outcome::Malformed;
    }
    // NLMSG_DONE is itself below NLMSG_MIN_TYPE, so it must be tested before the control messages
    // are sorted out.
    if (header.nlmsg_type == NLMSG_DONE)
        return Outcome::Done;
    if (header.nlmsg_type < NLMSG_MIN_TYPE)
        return Outcome::NotBss;
    const QByteArrayView payload = message.sliced(NLMSG_HDRLEN, header.nlmsg_len - NLMSG_HDRLEN);
    if (payload.size() < qsizetype(GENL_HDRLEN)) {
        *problem = QStringLiteral("A generic netlink message of %1 bytes has no header").arg(payload.size());
        return Outcome::Malformed;
    }
    if (quint8(payload.at(0)) != NL80211_CMD_NEW_SCAN_RESULTS)
        return Outcome::NotBss;

    QByteArrayView bss;
    const bool walked = WalkNlAttributes(
        payload.sliced(GENL_HDRLEN),
        [&](quint16 type, QByteArrayView value) {
            if (type == NL80211_ATTR_BSS)
                bss = value;
            return true;
        },
        problem);
    if (!walked)
        return Outcome::Malformed;
    // Null means that no BSS attribute came. An empty one still points into the message, so it
    // goes on and is refused for want of a BSSID.
    if (bss.isNull())
        return Outcome::NotBss;   // the event that results are ready

    BssReading read;
    if (!WalkNlAttributes(
            bss, [&](quint16 type, QByteArrayView value) { return ReadBssAttribute(type, value, &read, problem); },
            problem))
        return Outcome::Malformed;
    if (!read.haveBssid) {
        *problem = QStringLiteral("A BSS without a BSSID");
        return Outcome::Malformed;
    }
    const QString impossible = ImpossibleFrequency(read);
    if (!impossible.isEmpty()) {
        *problem = impossible;
        return Outcome::Dropped;
    }
    *entry = read.entry;
    return Outcome::Bss;
}

// The views point into `buffer`, which must outlive them. On false, the messages split off before
// the bad one stay in the list.
bool SplitMessages(QByteArrayView buffer, QList<QByteArrayView> *messages, QString *problem)
{
    qsizetype at = 0;
    while (at < buffer.size()) {
        const qsizetype left = buffer.size() - at;
        if (left < qsizetype(NLMSG_HDRLEN)) {
            *problem = QStringLiteral("%1 bytes after the last netlink message are no message").arg(left);
            return false;
        }
        const auto length = NlHostValue<quint32>(buffer.sliced(at, 4));
        if (length < NLMSG_HDRLEN || length > quint64(left)) {
            *problem = QStringLiteral("A netlink message claims %1 bytes, %2 are left").arg(length).arg(left);
            return false;
        }
        messages->append(buffer.sliced(at, length));
        // Messages start at multiples of 4: a length of 21 moves on by 24.
        at += qsizetype(NLMSG_ALIGN(length));
    }
    return true;
}

} // namespace Nl80211Parser
