/*
 * Formats directory entries as text lines for the client. LongLine joins permissions, a fixed link
 * count of 1, owner, group, size, date and name; NameLine gives the name alone. The caller passes
 * in the current time, so all lines of a listing can be measured against the same moment.
 */
#include "platform/ftp_listing_p.h"

#include <QFile>

namespace FtpListing {

namespace {

// "ls -l" shows the time of day for entries of the last half year and the
// year for older ones.
constexpr qint64 kRecentSeconds = 182LL * 24 * 3600;

// A file of mode 0640 gives "-rw-r-----". isDir() follows links, so a link to a folder is shown
// with "d".
QString Permissions(const QFileInfo &entry)
{
    const QFile::Permissions p = entry.permissions();
    QString text = entry.isDir() ? QStringLiteral("d") : QStringLiteral("-");
    const QFile::Permission bits[] = {QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner,
                                      QFile::ReadGroup, QFile::WriteGroup, QFile::ExeGroup,
                                      QFile::ReadOther, QFile::WriteOther, QFile::ExeOther};
    // Letters and bits are matched by index, so both must keep the same order.
    const char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        text += p.testFlag(bits[i]) ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return text;
}

// Month names in English whatever the locale, as clients parse them.
QString Stamp(const QDateTime &modified, const QDateTime &now)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = modified.date();
    // The day is padded to two places, so "Mar  5" is as wide as "Mar 15".
    const QString day = QStringLiteral("%1 %2")
                            .arg(QLatin1String(months[date.month() - 1]))
                            .arg(date.day(), 2);
    // The limit is 15,724,800 seconds in either direction, so a date far in the future also shows
    // its year.
    if (qAbs(modified.secsTo(now)) < kRecentSeconds)
        return day + modified.toString(QStringLiteral(" hh:mm"));
    // Two blanks and a four-digit year fill the same six places as a blank and hh:mm.
    return day + QStringLiteral("  %1").arg(date.year());
}

QString OwnerName(const QString &name, uint id)
{
    // An id without a name on this system is shown as its number.
    return name.isEmpty() ? QString::number(id) : name;
}

} // namespace

QByteArray LongLine(const QFileInfo &entry, const QDateTime &now)
{
    const QLatin1Char blank(' ');
    // Padding only widens: an owner name of more than 8 characters is kept whole and pushes the
    // later columns to the right.
    const QString line = Permissions(entry) + QStringLiteral(" 1 ")
                         + OwnerName(entry.owner(), entry.ownerId()).leftJustified(8) + blank
                         + OwnerName(entry.group(), entry.groupId()).leftJustified(8) + blank
                         + QString::number(entry.size()).rightJustified(12) + blank
                         + Stamp(entry.lastModified(), now) + blank + entry.fileName()
                         + QStringLiteral("\r\n");
    return line.toUtf8();
}

QByteArray NameLine(const QString &name)
{
    return (name + QStringLiteral("\r\n")).toUtf8();
}

} // namespace FtpListing
