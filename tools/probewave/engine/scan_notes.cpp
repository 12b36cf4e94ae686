#include "tools/probewave/engine/scan_source.h"

#include "tools/probewave/engine/ap_record.h"

namespace {

constexpr QChar kScanNoteLineEnd = QLatin1Char('\n');

} // namespace

QString ScanNoteMessage(const QString &note)
{
    return note.section(kScanNoteLineEnd, 0, 0);
}

QString JoinScanNotes(const QStringList &notes)
{
    QStringList messages;
    QStringList details;
    for (const QString &note : notes) {
        if (note.isEmpty())
            continue;
        messages << ScanNoteMessage(note);
        const qsizetype end = note.indexOf(kScanNoteLineEnd);
        if (end >= 0)
            details << note.mid(end + 1);
    }
    QString joined = messages.join(QLatin1Char(' '));
    if (!details.isEmpty())
        joined += kScanNoteLineEnd + details.join(kScanNoteLineEnd);
    return joined;
}

QString LeftOutNote(const QStringList &reasons)
{
    if (reasons.size() <= 1)
        return reasons.value(0);
    // One sentence per network would run off the status bar from the second
    // on: the message counts them and leaves the naming to the details.
    const QString message =
        QStringLiteral("%1 networks are left out of the scan: none is on a channel of %2 (the tool tip names them).")
                                .arg(reasons.size())
                                .arg(KnownBandsText());
    return message + kScanNoteLineEnd + reasons.join(kScanNoteLineEnd);
}
