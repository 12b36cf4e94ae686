#pragma once

#include "tools/probewave/engine/scan_source.h"

#include <QList>
#include <QString>

// The scans of a capture file: a pcap file of link type NETLINK (what
// `tcpdump -i nlmon0 -w FILE` writes). Each nl80211 scan dump in it (its
// new-scan-results messages up to NLMSG_DONE, or to the end of the file)
// is one scan.
namespace ReplayFile {

constexpr quint32 kLinkTypeNetlink = 253;

// The scans in file order; false with a message naming the file when it
// cannot be read, is no pcap file, has another link type or a malformed
// message. A network on a frequency no channel has is left out of its scan
// alone: `notes` (when given) holds one text per scan naming the networks
// it left out, empty where none was.
bool Read(const QString &path, QList<BssList> *scans, QString *problem, QStringList *notes = nullptr);

} // namespace ReplayFile

// Hands out the scans of a capture in order, starting again at the first
// after the last; each finishes on the next turn of the event loop, with
// its note from `notes` (the one of the same index, if any).
class CReplaySource : public IScanSource
{
    Q_OBJECT
public:
    static constexpr char kAdapterName[] = "replay";

    CReplaySource(const QString &path, QList<BssList> scans, QStringList notes = {}, QObject *parent = nullptr);

    QString Unavailable() const override;
    QList<AdapterEntry> Adapters() const override;
    bool StartScan(const QString &serviceName) override;
    bool Busy() const override { return m_busy; }

private:
    QString m_path;
    QList<BssList> m_scans;
    QStringList m_notes;
    qsizetype m_next = 0;
    bool m_busy = false;
};
