#pragma once

#include "platform/message_window.h"
#include "plugins/trv6830/tests/build_under_test.h"
#include "plugins/trv4610/tests/trv4610_test_support.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class CFTPServer;
class QMainWindow;

// What the TRV-6830 tests share beyond the family's host support
// (trv4610_test_support.h, built here for this plug-in and its simulated
// model).
namespace trv6830test {

using Lines = QList<QPair<QString, QString>>;

// One object of a device as net-snmp's snmpget reads it (value only).
QString SnmpGet(int port, const QString &ip, const QString &oid);
// The CNVException code a call throws (0: none).
int CodeOf(const std::function<void()> &call);
// The lines of a configuration file; *crlf tells whether any line ends with CR LF.
Lines ReadLines(const QString &path, bool *crlf = nullptr);
// Writes key=value lines with that line end.
void WriteLines(const QString &path, const Lines &lines, const char *lineEnd = "\n");
QStringList Keys(const Lines &lines);
// The keys an export of these groups writes, in order.
QStringList ExpectedKeys(int groups);
// The object's values a device took over SNMP, by OID.
QHash<QString, QString> SetValues(const QList<apsim::SetRecord> &sets);
QByteArray Path(const QString &path);

// Opens the plug-in's window as a host does (PlugInit with `server` lent or
// null, individual mode, PlugShow); the window, null when none showed.
QMainWindow *OpenWindow(CFTPServer *server = nullptr);
// Whether any page of the window has a request out.
bool AnyPageBusy(const QMainWindow *frame);

} // namespace trv6830test
