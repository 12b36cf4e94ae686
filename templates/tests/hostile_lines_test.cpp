// Hostile configuration lines, one table for every reader that takes them:
// the model plug-ins' configuration-file imports against simulated devices
// (the file is refused with its line, key and value, and no device takes a
// set) and the template file import (refused with the line); a refused
// value of 70,000 characters shown in part, with its length, by the five
// models' readers and the import.

#include "common/config_text.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "common/snmp/snmp_session.h"
#include "plugins/shell/plugin_contract.h"
#include "templates/template_transfer.h"
#include "templates/tests/moldwork_test_support.h"
#include "tests/apsim/simulator_process.h"

#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>

namespace {

using namespace moldworktest;

constexpr int kAllGroups = kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity;
constexpr int kFileUnreadable = -10001;

// A configuration text: good lines around the hostile one, which is on
// line 3 (the last line when `last`).
struct HostileCase
{
    const char *what;
    QByteArray line;          // without its line end
    QStringList named;        // what the message must name besides the line
    bool last = false;        // the file ends with this line, unended
};

const QByteArray kBefore = "80211g_ssid=Lobby\r\nusername=admin\r\n";
const QByteArray kAfter = "80211g_dtim=3\r\n";
constexpr int kHostileLine = 3;

QList<HostileCase> Cases()
{
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    return {
        {"an unknown word for a label", "80211g_radio_wave=Onn", {s("80211g_radio_wave"), s("Onn")}},
        {"a word for the telnet switch", "telnet_option=Maybe", {s("telnet_option"), s("Maybe")}},
        {"a word cut short", "80211a_radio_wave=Of", {s("80211a_radio_wave"), s("\"Of\"")}},
        {"2^32 for a 32-bit number", "80211g_frag_threshold=4294967296", {s("80211g_frag_threshold"), s("4294967296")}},
        {"2^40 for a 32-bit number", "80211g_rts_threshold=1099511627776", {s("80211g_rts_threshold"), s("1099511627776")}},
        {"a word for a number", "80211g_radius_port=1812x", {s("80211g_radius_port"), s("1812x")}},
        {"a negative number beyond 32 bits for a list", "telnet_timeout=-4294967296", {s("telnet_timeout"), s("-4294967296")}},
        {"a number beyond the list", "80211g_active_key_index=4294967297", {s("80211g_active_key_index"), s("4294967297")}},
        {"a short MAC", "80211g_filter_mac_add1=0011223344", {s("80211g_filter_mac_add1"), s("0011223344")}},
        {"a MAC that is not hexadecimal", "80211g_filter_mac_add1=zz:11:22", {s("80211g_filter_mac_add1"), s("zz:11:22")}},
        {"an address that is none", "gateway=10.0.0.300", {s("gateway"), s("10.0.0.300")}},
        {"a key given twice", "username=root", {s("username"), s("second time")}},
        {"a line that is not UTF-8", "80211g_passphrase=caf\xe9-latin1", {s("UTF-8")}},
        {"a CR inside a value", "80211g_rate=5\r4", {s("80211g_rate"), s("5\\r4"), s("control character")}},
        {"a control character inside a secret", "80211g_passphrase=pass\x01word",
         {s("80211g_passphrase"), s("control character")}},
        {"a NUL in a line", QByteArray("80211g_passphrase=ab\0cd1234", 26), {s("NUL")}},
        {"an unended last line", "password=secret", {s("end the last line")}, true},
        {"a line cut short", "80211g_passph", {s("end the last line")}, true},
    };
}

QByteArray FileOf(const HostileCase &c)
{
    return c.last ? kBefore + c.line : kBefore + c.line + "\r\n" + kAfter;
}

QString Named(const HostileCase &c)
{
    return QString::fromUtf8(c.what);
}

// A template file holding the case's lines as its configuration: the
// hostile line is on line 2 + kHostileLine.
QByteArray TemplateOf(const HostileCase &c)
{
    const QByteArray head = "+++Template Name=hostile\r\nTemplate FilePathName=hostile.cfg\r\n";
    return c.last ? head + kBefore + c.line : head + FileOf(c) + "\r\n";
}

// Model plug-ins, each aimed at a simulated device of its model.
class PluginReaders : public ::testing::Test
{
protected:
    struct Model
    {
        const char *file;
        QString ip;
        void *module = nullptr;
        PlugConfigFileFn setConfigFile = nullptr;
    };

    // Each plug-in (its file) with the simulator's model of its device.
    void Start(const QList<QPair<const char *, QString>> &plugins)
    {
        // The plug-ins' synchronous requests wait on the host's event loop.
        EnsureGuiApp();
        QStringList simulated;
        for (const auto &[file, model] : plugins)
            simulated << model;
        apsim::SimulatorOptions options(int(plugins.size()), simulated);
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        for (qsizetype i = 0; i < plugins.size(); ++i)
            models.append({plugins[i].first, QStringLiteral("127.1.0.%1").arg(i + 1)});
        for (Model &model : models) {
            const QByteArray path = QFile::encodeName(QStringLiteral(AW_PLUGIN_DIR "/%1.plx").arg(QLatin1String(model.file)));
            model.module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(model.module, nullptr) << dlerror();
            auto setSnmp = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(model.module, kPlugSetSnmpParameterName));
            model.setConfigFile = reinterpret_cast<PlugConfigFileFn>(dlsym(model.module, kPlugSetConfigFileName));
            ASSERT_TRUE(setSnmp && model.setConfigFile) << model.file;
            setSnmp(htonl(QHostAddress(model.ip).toIPv4Address()), "public", "private", sim->SnmpPort(), 500);
            ASSERT_TRUE(sim->ClearSets(model.ip));
        }
    }

    // The code and text of an import of `bytes` by the model.
    QPair<int, QString> Import(const Model &model, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("hostile.dcf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        try {
            model.setConfigFile(model.ip.toLatin1().constData(), QFile::encodeName(path).constData(), kAllGroups);
        } catch (const CNVException &e) {
            return {e.GetCode(), e.GetErrorText()};
        }
        return {0, QString()};
    }

    QTemporaryDir dir;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    QList<Model> models;
};

// The TRV-6830, TRV-4610 and TRX-5720 plug-ins.
class HostileLines : public PluginReaders
{
protected:
    void SetUp() override
    {
        Start({{"trv6830", QStringLiteral("TRV-6830")},
               {"trv4610", QStringLiteral("TRV-4610")},
               {"trx5720", QStringLiteral("TRX-5720")}});
    }
};

// The five models' plug-ins.
class LongValues : public PluginReaders
{
protected:
    void SetUp() override
    {
        Start({{"trv6830", QStringLiteral("TRV-6830")},
               {"trv6840", QStringLiteral("TRV-6840")},
               {"trv4610", QStringLiteral("TRV-4610")},
               {"trv9150", QStringLiteral("TRV-9150")},
               {"trx5720", QStringLiteral("TRX-5720")}});
    }
};

// A refused value as a text, a label and a number take it, 70,000 bytes
// long (60,000 for the template import, whose lines end at 64 KiB): the
// message names the line and key and shows the value's beginning and its
// length, never the whole of it.
struct LongValueCase
{
    const char *what;
    const char *key;
    QByteArray value;
    // The template import refuses it too (it leaves lengths to the models).
    bool imported = true;
};

// The lines before the long one, which is line 3.
const QByteArray kLongBefore = "mask=255.255.255.0\r\nusername=admin\r\n";

QList<LongValueCase> LongValueCases(int kLong = 70000)
{
    // Letters that change along the value, so that a message showing more
    // than its beginning shows it.
    QByteArray letters;
    for (int i = 0; letters.size() < kLong; ++i)
        letters += char('a' + i % 26);
    return {
        {"an SSID", "80211g_ssid", letters, false},
        {"a label", "80211g_radio_wave", letters},
        {"a number", "80211g_radius_port", QByteArray(kLong, '7')},
        {"two-byte letters ending in a TAB", "80211g_ssid", QByteArray("\xC3\xA9").repeated(kLong / 2 - 1) + "\t"},
    };
}

// What every reader's message of a case holds: its key, the value's first
// characters followed by "...", the value's length in bytes; and its size
// stays that of a readable line, not of the value.
void ExpectBoundedRefusal(const LongValueCase &c, const QString &text, const std::string &where)
{
    const QString value = QString::fromUtf8(c.value);
    const QString piece = value.left(ConfigText::kRefusedValueShown);
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.key)))) << where;
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1...\" (%2 bytes)").arg(piece).arg(c.value.size()))) << where;
    EXPECT_FALSE(text.contains(value.left(ConfigText::kRefusedValueShown + 1))) << where;
    EXPECT_LT(text.size(), 1000) << where;
}

TEST_F(HostileLines, EveryModelRefusesTheFileWithItsLineAndSendsNothing)
{
    for (const HostileCase &c : Cases()) {
        for (const Model &model : std::as_const(models)) {
            const auto [code, text] = Import(model, FileOf(c));
            const std::string where = Named(c).toStdString() + " / " + model.file + ": " + text.toStdString();
            EXPECT_EQ(code, kFileUnreadable) << where;
            EXPECT_TRUE(text.contains(QStringLiteral("line %1").arg(kHostileLine))) << where;
            for (const QString &named : c.named)
                EXPECT_TRUE(text.contains(named)) << where << " lacks " << named.toStdString();
            EXPECT_TRUE(sim->Sets(model.ip).isEmpty()) << where;
        }
    }
}

// The same lines, well formed, go through: the table's files differ from a
// good one only in their hostile line.
TEST_F(HostileLines, TheGoodFileAroundThemIsTaken)
{
    for (const Model &model : std::as_const(models)) {
        const auto [code, text] = Import(model, kBefore + "80211g_radio_wave=On\r\n" + kAfter);
        EXPECT_EQ(code, 0) << model.file << ": " << text.toStdString();
        EXPECT_FALSE(sim->Sets(model.ip).isEmpty()) << model.file;
    }
}

// The TRX-5720 keeps holding its beacon interval and DTIM within their
// ranges, with its warning; the others refuse what a 32-bit object cannot
// hold.
TEST_F(HostileLines, BeaconIntervalsBeyondThirtyTwoBitsAreClampedOrRefusedByModel)
{
    const QByteArray file = "80211g_beacon_interval=99999999999\r\n";
    for (const Model &model : std::as_const(models)) {
        ASSERT_TRUE(sim->ClearSets(model.ip));
        const auto [code, text] = Import(model, file);
        if (QLatin1String(model.file) == QLatin1String("trx5720")) {
            EXPECT_TRUE(text.contains(QStringLiteral("Beacon Interval Out of Range"))) << text.toStdString();
            bool sentMax = false;
            for (const apsim::SetRecord &set : sim->Sets(model.ip))
                sentMax = sentMax || set.value == QStringLiteral("500");
            EXPECT_TRUE(sentMax);
        } else {
            EXPECT_EQ(code, kFileUnreadable) << model.file << ": " << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("99999999999"))) << text.toStdString();
            EXPECT_TRUE(sim->Sets(model.ip).isEmpty()) << model.file;
        }
    }
}

// The SNMP layer itself refuses a number its object cannot hold, for any
// caller: nothing leaves, where it used to wrap or go out as 0.
TEST_F(HostileLines, TheSnmpLayerRefusesNumbersTheObjectCannotHold)
{
    struct Case
    {
        int syntax;
        const char *value;
    };
    const Case cases[] = {
        {SyntaxInteger, "Onn"},        {SyntaxInteger, "2147483648"}, {SyntaxInteger, "99999999999"},
        {SyntaxInteger, ""},           {SyntaxGauge, "-1"},           {SyntaxGauge, "4294967296"},
        {SyntaxUInteger, "-5"},        {SyntaxCounter, "1099511627776"},
    };
    const QString ip = models[0].ip;
    for (const Case &c : cases) {
        CSnmpRequest request;
        request.agentAddress = ip;
        request.port = quint16(sim->SnmpPort());
        request.version = 1;
        request.writeCommunity = QStringLiteral("private");
        request.readCommunity = QStringLiteral("public");
        request.timeout = 500;
        request.varList.SetListType(MVT_SV);
        request.varList.Add(QStringLiteral("1.3.6.1.4.1.38517.10.37.32.2.1.3.3.1.1.1.19.1"), QStringLiteral("dot11Dtim"),
                            c.syntax, AccessReadWrite)
            ->value = QString::fromLatin1(c.value);
        int code = 0;
        try {
            request.Set(true);
        } catch (const CNVException &e) {
            code = e.GetCode();
        }
        EXPECT_EQ(code, NvCode::SnmpBadSyntax) << c.syntax << " " << c.value;
        EXPECT_TRUE(sim->Sets(ip).isEmpty()) << c.syntax << " " << c.value;
    }
}

TEST_F(LongValues, EveryModelShowsAPieceOfTheValueAndItsLength)
{
    for (const LongValueCase &c : LongValueCases()) {
        const QByteArray line = QByteArray(c.key) + '=' + c.value;
        for (const Model &model : std::as_const(models)) {
            const auto [code, text] = Import(model, kLongBefore + line + "\r\n" + kAfter);
            const std::string where = std::string(c.what) + " / " + model.file + ": " + text.left(300).toStdString();
            EXPECT_EQ(code, kFileUnreadable) << where;
            EXPECT_TRUE(text.contains(QStringLiteral("line %1").arg(kHostileLine))) << where;
            ExpectBoundedRefusal(c, text, where);
            EXPECT_TRUE(sim->Sets(model.ip).isEmpty()) << where;
        }
    }
}

TEST(LongTemplateValues, TheTemplateImportShowsAPieceOfTheValueAndItsLength)
{
    for (const LongValueCase &c : LongValueCases(60000)) {
        if (!c.imported)
            continue;
        const QByteArray file = "+++Template Name=long\r\nTemplate FilePathName=long.cfg\r\n" + kLongBefore + c.key
                                + '=' + c.value + "\r\n" + kAfter + "\r\n";
        const TemplateTransfer::ParseResult result = TemplateTransfer::ParseBytes(file);
        const std::string where = std::string(c.what) + ": " + result.error.left(300).toStdString();
        EXPECT_FALSE(result.ok()) << where;
        EXPECT_EQ(result.errorLine, 2 + kHostileLine) << where;
        ExpectBoundedRefusal(c, result.error, where);
    }
}

TEST(HostileTemplateLines, TheTemplateImportRefusesThemWithTheLine)
{
    for (const HostileCase &c : Cases()) {
        const TemplateTransfer::ParseResult result = TemplateTransfer::ParseBytes(TemplateOf(c));
        const std::string where = Named(c).toStdString() + ": " + result.error.toStdString();
        EXPECT_FALSE(result.ok()) << where;
        EXPECT_TRUE(result.templates.isEmpty()) << where;
        EXPECT_EQ(result.errorLine, 2 + kHostileLine) << where;
        for (const QString &named : c.named)
            EXPECT_TRUE(result.error.contains(named)) << where << " lacks " << named.toStdString();
    }
    // The same template with a good line imports.
    const TemplateTransfer::ParseResult good = TemplateTransfer::ParseBytes(
        "+++Template Name=good\r\nTemplate FilePathName=good.cfg\r\n" + kBefore + "80211g_radio_wave=On\r\n" + kAfter
        + "\r\n");
    ASSERT_TRUE(good.ok()) << good.error.toStdString();
    EXPECT_EQ(good.templates.value(0).configLines.size(), 4);
}

} // namespace
