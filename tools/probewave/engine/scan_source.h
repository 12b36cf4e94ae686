#pragma once

#include "tools/probewave/engine/bss_entry.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// A wireless interface the scanner can use.
struct AdapterEntry
{
    QString serviceName;   // the interface name ("wlan0")
    QString description;   // the driver's name, or the interface name
};

// A scan's note is a status text: its first line is the message, any lines
// after it are details the message points to (the networks left out of the
// scan, one per line).

// The notes of one scan as one: the messages of those not empty joined in
// order on the first line, then all their details.
QString JoinScanNotes(const QStringList &notes);
// The note for the networks left out of one scan (each reason names one
// network): empty for none; one reason as it stands; for more, a message
// that counts them, with every reason as a detail below it.
QString LeftOutNote(const QStringList &reasons);
// The message of a note: its first line.
QString ScanNoteMessage(const QString &note);

// Where scans come from: the kernel's nl80211 interface, or a recorded
// capture. A scan runs on the event loop and ends in ScanFinished, emitted
// later (never from within StartScan).
class IScanSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Why no scan can run on this system, or empty.
    virtual QString Unavailable() const = 0;
    virtual QList<AdapterEntry> Adapters() const = 0;
    // False while a scan is in flight (none is started then).
    virtual bool StartScan(const QString &serviceName) = 0;
    virtual bool Busy() const = 0;

signals:
    // The entries of the finished scan; `note` says once why the scan read
    // older results (no right to trigger a scan), or why it failed.
    void ScanFinished(const BssList &entries, const QString &note);
};
