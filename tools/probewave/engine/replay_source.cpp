/*
 * Turns a captured pcap file into a list of scans and plays them back as if an adapter had made
 * them. Read loads the whole file, walks its packet records in order and hands each packet to the
 * message parser, whose outcomes build up the scans and the reasons for networks left out. Scans
 * and reasons run in parallel, one entry each per scan, and this pairing by index carries on into
 * the notes that CReplaySource sends along. The first bad record or message ends the reading, and
 * the caller then gets no scans at all.
 */
#include "tools/probewave/engine/replay_source.h"

#include "tools/probewave/engine/nl80211_parser.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtEndian>

namespace {

constexpr quint32 kPcapMagicMicro = 0xa1b2c3d4;
constexpr quint32 kPcapMagicNano = 0xa1b23c4d;
constexpr int kPcapHeaderBytes = 24;
constexpr int kPcapLinkTypeAt = 20;
constexpr int kPcapRecordBytes = 16;
constexpr int kPcapCapturedAt = 8;

// The pcap header's numbers in the writer's byte order.
struct ReplayByteOrder
{
    bool swapped = false;

    // Reads the four bytes as little-endian whatever the host is, then swaps them for a big-endian
    // file. The bytes d4 c3 b2 a1 give 0xa1b2c3d4 with no swap; a1 b2 c3 d4 give 0xd4c3b2a1, which
    // ReplayParse takes as the sign to swap. The caller checks that four bytes are there.
    quint32 At(const QByteArray &bytes, qsizetype at) const
    {
        const auto value = qFromLittleEndian<quint32>(bytes.constData() + at);
        return swapped ? qbswap(value) : value;
    }
};

// The scans read so far, each with the networks it left out; `open` while
// the last one's dump has not ended.
struct ReplayScans
{
    QList<BssList> scans;
    QList<QStringList> dropped;
    bool open = false;

    // Starts a scan unless one is open, so the messages of a dump spread over several packets land
    // in one scan. Both lists grow together to keep their indexes paired.
    void OpenScan()
    {
        if (!open) {
            scans.append(BssList());
            dropped.append(QStringList());
        }
        open = true;
    }
};

// Files one captured packet's messages into the scans: a new-scan-results
// message adds to the current dump, NLMSG_DONE closes it.
bool ReplayTakePacket(QByteArrayView packet, ReplayScans *read, QString *problem)
{
    QList<QByteArrayView> messages;
    if (!Nl80211Parser::SplitMessages(packet, &messages, problem))
        return false;
    for (const QByteArrayView message : messages) {
        BssEntry entry;
        QString why;
        switch (Nl80211Parser::ParseMessage(message, &entry, &why)) {
        case Nl80211Parser::Outcome::Bss:
            read->OpenScan();
            read->scans.last().append(entry);
            break;
        // A dump whose networks are all left out still counts as a scan, an empty one with its
        // reasons.
        case Nl80211Parser::Outcome::Dropped:
            read->OpenScan();
            read->dropped.last().append(why);
            break;
        case Nl80211Parser::Outcome::Done:
            read->open = false;
            break;
        case Nl80211Parser::Outcome::NotBss:
            break;
        case Nl80211Parser::Outcome::Malformed:
            *problem = why;
            return false;
        }
    }
    return true;
}

bool ReplayParse(const QByteArray &bytes, ReplayScans *read, QString *problem)
{
    if (bytes.size() < kPcapHeaderBytes) {
        *problem = QStringLiteral("it is no pcap file (%1 bytes)").arg(bytes.size());
        return false;
    }
    ReplayByteOrder order;
    const quint32 magic = order.At(bytes, 0);
    order.swapped = magic == qbswap(kPcapMagicMicro) || magic == qbswap(kPcapMagicNano);
    if (magic != kPcapMagicMicro && magic != kPcapMagicNano && !order.swapped) {
        *problem = QStringLiteral("it is no pcap file");
        return false;
    }
    const quint32 linkType = order.At(bytes, kPcapLinkTypeAt) & 0xffff;
    if (linkType != ReplayFile::kLinkTypeNetlink) {
        *problem = QStringLiteral("its link type is %1, not NETLINK (%2): capture on an nlmon interface")
                       .arg(linkType)
                       .arg(ReplayFile::kLinkTypeNetlink);
        return false;
    }
    qsizetype at = kPcapHeaderBytes;
    while (at < bytes.size()) {
        if (bytes.size() - at < kPcapRecordBytes) {
            *problem = QStringLiteral("the packet record at byte %1 is cut short").arg(at);
            return false;
        }
        const quint32 captured = order.At(bytes, at + kPcapCapturedAt);
        at += kPcapRecordBytes;
        // `at` now stands at the packet's data and cannot be past the end, so the difference is
        // never negative. In a file of 100 bytes the first packet starts at 24 + 16 = 40 and may
        // claim up to 60.
        if (captured > quint64(bytes.size() - at)) {
            *problem = QStringLiteral("the packet at byte %1 claims %2 bytes, %3 are left")
                           .arg(at)
                           .arg(captured)
                           .arg(bytes.size() - at);
            return false;
        }
        QString why;
        if (!ReplayTakePacket(QByteArrayView(bytes).sliced(at, captured), read, &why)) {
            *problem = QStringLiteral("the packet at byte %1: %2").arg(at).arg(why);
            return false;
        }
        at += captured;
    }
    return true;
}

} // namespace

namespace ReplayFile {

bool Read(const QString &path, QList<BssList> *scans, QString *problem, QStringList *notes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("The scan recording \"%1\" cannot be opened: %2.").arg(path, file.errorString());
        return false;
    }
    ReplayScans read;
    QString why;
    if (!ReplayParse(file.readAll(), &read, &why)) {
        *problem = QStringLiteral("The scan recording \"%1\" cannot be used: %2.").arg(path, why);
        return false;
    }
    *scans = read.scans;
    if (notes) {
        notes->clear();
        // One note per scan, empty ones too, or later notes would go to the wrong scan.
        for (const QStringList &dropped : std::as_const(read.dropped))
            notes->append(LeftOutNote(dropped));
    }
    return true;
}

} // namespace ReplayFile

CReplaySource::CReplaySource(const QString &path, QList<BssList> scans, QStringList notes, QObject *parent)
    : IScanSource(parent), m_path(path), m_scans(std::move(scans)), m_notes(std::move(notes))
{
}

QString CReplaySource::Unavailable() const
{
    return m_scans.isEmpty() ? QStringLiteral("The scan recording \"%1\" holds no scan.").arg(m_path) : QString();
}

QList<AdapterEntry> CReplaySource::Adapters() const
{
    return {{QString::fromLatin1(kAdapterName),
             QStringLiteral("Recorded scans (%1)").arg(QFileInfo(m_path).fileName())}};
}

bool CReplaySource::StartScan(const QString &)
{
    // Without a scan there is no index to read, and the wrap-around below would divide by zero.
    if (m_busy || m_scans.isEmpty())
        return false;
    m_busy = true;
    const BssList scan = m_scans.at(m_next);
    const QString note = m_notes.value(m_next);
    m_next = (m_next + 1) % m_scans.size();
    QTimer::singleShot(0, this, [this, scan, note] {
        // Cleared before the signal, so a slot may start the next scan at once.
        m_busy = false;
        emit ScanFinished(scan, note);
    });
    return true;
}
