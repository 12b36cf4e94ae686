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

// The notes of one scan as one status text: those not empty, in order.
inline QString JoinScanNotes(QStringList notes)
{
    notes.removeAll(QString());
    return notes.join(QLatin1Char(' '));
}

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
