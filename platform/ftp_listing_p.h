#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>

// The lines of LIST and NLST. LIST gives the "ls -l" form that clients and
// people read; NLST the bare names. Every line ends in CR LF.
namespace FtpListing {

QByteArray LongLine(const QFileInfo &entry, const QDateTime &now);
QByteArray NameLine(const QString &name);

} // namespace FtpListing
