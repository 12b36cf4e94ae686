/*
 * Gives the tests a device's values over SNMP, configuration files as ordered key and value pairs,
 * and the plug-in's window. WriteLines makes a file for an import. ReadLines takes an export apart
 * again, and Keys reduces its lines to a list that ExpectedKeys can be compared with, order
 * included. OpenWindow drives the plug-in through init, individual mode and show, and the window
 * it finds is what AnyPageBusy takes.
 */
#include "plugins/trv6830/tests/trv6830_test_support.h"

#include "common/nv_exception.h"

#include "common/controls/settings_page.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QProcess>

namespace trv6830test {

QString SnmpGet(int port, const QString &ip, const QString &oid)
{
    QProcess process;
    process.start(QStringLiteral("snmpget"), {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"),
                                              QStringLiteral("-Oqv"), QStringLiteral("-t"), QStringLiteral("2"),
                                              QStringLiteral("%1:%2").arg(ip).arg(port), oid});
    process.waitForFinished(10000);
    // Every double quote goes, also one inside the value. With nothing on standard output the
    // result is an empty string.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().remove(QLatin1Char('"'));
}

int CodeOf(const std::function<void()> &call)
{
    // Other exception types pass through to the caller.
    try {
        call();
    } catch (const CNVException &e) {
        return e.GetCode();
    }
    return 0;
}

Lines ReadLines(const QString &path, bool *crlf)
{
    QFile file(path);
    // EXPECT rather than ASSERT, which needs a function returning void; a file that did not open
    // reads as empty and gives no lines.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.isEmpty() || content.endsWith('\n'));
    if (crlf)
        *crlf = content.contains("\r\n");
    Lines lines;
    // The LF at the end leaves an empty last piece, which is skipped like a blank line.
    for (QByteArray line : content.split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.endsWith('\r'))
            line.chop(1);
        // Only the first equals sign splits: "password=pa=ss word" gives the value "pa=ss word". A
        // line without one gets an empty key and is kept whole as the value.
        const qsizetype equals = line.indexOf('=');
        lines.append({QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1))});
    }
    return lines;
}

void WriteLines(const QString &path, const Lines &lines, const char *lineEnd)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed when it goes out of scope, so the caller can read it at once.
    for (const auto &[key, value] : lines)
        file.write((key + QLatin1Char('=') + value).toUtf8() + lineEnd);
}

QStringList Keys(const Lines &lines)
{
    QStringList keys;
    for (const auto &line : lines)
        keys << line.first;
    return keys;
}

namespace {

QStringList Prefixed(const char *prefix, const QStringList &names)
{
    QStringList keys;
    for (const QString &name : names)
        keys << QLatin1String(prefix) + name;
    return keys;
}

} // namespace

QStringList ExpectedKeys(int groups)
{
    const QStringList radio = {QStringLiteral("ssid"), QStringLiteral("ssid_broadcast"), QStringLiteral("channel"),
                               QStringLiteral("rate"), QStringLiteral("beacon_interval"), QStringLiteral("dtim"),
                               QStringLiteral("frag_threshold"), QStringLiteral("rts_threshold"),
                               QStringLiteral("radio_wave")};
    const QStringList security = {
        QStringLiteral("auth_type"), QStringLiteral("wep_status"), QStringLiteral("active_key_index"),
        QStringLiteral("passphrase"), QStringLiteral("cipher_type"), QStringLiteral("group_key_update_interval"),
        QStringLiteral("keytype"), QStringLiteral("radius_server"), QStringLiteral("radius_port"),
        QStringLiteral("radius_secret"), QStringLiteral("key1"), QStringLiteral("key2"), QStringLiteral("key3"),
        QStringLiteral("key4")};
    QStringList keys;
    if (groups & kPlugConfigSystem)
        keys << QStringLiteral("mask") << QStringLiteral("gateway") << QStringLiteral("username")
             << QStringLiteral("password") << QStringLiteral("telnet_option") << QStringLiteral("telnet_timeout");
    // Both channel lists come before the first radio's keys: 2 + 2 * 9 = 20 keys, and 54 with all
    // three groups.
    if (groups & kPlugConfigWireless)
        keys << QStringLiteral("80211a_channel_list") << QStringLiteral("80211g_channel_list")
             << Prefixed("80211a_", radio) << Prefixed("80211g_", radio);
    if (groups & kPlugConfigSecurity)
        keys << Prefixed("80211a_", security) << Prefixed("80211g_", security);
    return keys;
}

QHash<QString, QString> SetValues(const QList<apsim::SetRecord> &sets)
{
    // The order of the sets is lost and a later set of an OID replaces the earlier one: 0 and then
    // 1 leaves 1.
    QHash<QString, QString> values;
    for (const apsim::SetRecord &set : sets)
        values.insert(set.oid, set.value);
    return values;
}

QByteArray Path(const QString &path)
{
    // Callers that pass constData() of the result must use it within the same expression, as the
    // temporary ends there.
    return QFile::encodeName(path);
}

QMainWindow *OpenWindow(CFTPServer *server)
{
    const trvtest::PluginApi &plugin = trvtest::Plugin();
    EXPECT_EQ(plugin.init("", 0, 0, server), 0);
    EXPECT_EQ(plugin.setAsIndividual(), 0);
    EXPECT_EQ(plugin.show(), 0);
    // A hidden window of the same name is passed over.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
            return qobject_cast<QMainWindow *>(widget);
    }
    return nullptr;
}

bool AnyPageBusy(const QMainWindow *frame)
{
    // The search covers nested pages too; the frame must not be null, which OpenWindow can return.
    for (CSettingsPage *page : frame->findChildren<CSettingsPage *>()) {
        if (page->IsBusy())
            return true;
    }
    return false;
}

} // namespace trv6830test
