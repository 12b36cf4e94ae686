// The device configuration file keeps its lines its own: no value adds a
// line or a key, no key counts twice, a file cut short or a file that is no
// file is refused.

#include "common/config_text.h"
#include "common/nv_exception.h"
#include "plugins/shell/config_file.h"
#include "plugins/shell/config_keys.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/support/test_support.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using shelltest::Failure;
using shelltest::FailureOf;

QByteArray Content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

TEST(ConfigFileIntegrity, ALineBreakInAValueOrKeyIsRefusedWithTheKeyNamed)
{
    struct Case
    {
        const char *key;
        const char *value;
    };
    const Case cases[] = {
        {"80211a_ssid", "Lobby\r\npassword=pwned\r\nusername=intruder"},
        {"80211a_ssid", "Lobby\npassword=pwned"},
        {"80211a_ssid", "Lobby\rpassword=pwned"},
        {"80211a_passphrase", "trailing\r\n"},
        {"user\r\nname", "x"},
        {"user=name", "x"},
    };
    QTemporaryDir dir;
    const QString older = awtest::WriteFile(dir, QStringLiteral("older.dcf"), "username=admin\r\n");
    for (const Case &c : cases) {
        const QList<ConfigLine> lines = {{QStringLiteral("mask"), QStringLiteral("255.0.0.0")},
                                         {QString::fromLatin1(c.key), QString::fromLatin1(c.value)}};
        const QString fresh = dir.filePath(QStringLiteral("fresh.dcf"));
        for (const QString &path : {fresh, older}) {
            const Failure failure = FailureOf([&] { WriteConfigFile(path, lines); });
            EXPECT_EQ(failure.code, ConfigFileCode::WriteFailed) << c.key << " / " << c.value;
            EXPECT_TRUE(failure.text.contains(QLatin1String(c.key))) << failure.text.toStdString();
        }
        EXPECT_FALSE(QFile::exists(fresh)) << c.key;
        EXPECT_EQ(Content(older), QByteArray("username=admin\r\n")) << "an older file stays as it was";
    }
}

TEST(ConfigFileIntegrity, AKeyGivenTwiceMakesTheFileUnreadable)
{
    QTemporaryDir dir;
    const QString path = awtest::WriteFile(dir, QStringLiteral("twice.dcf"),
        "username=admin\r\npassword=secret\r\n80211a_ssid=Lobby\r\npassword=pwned\r\n");
    const Failure failure = FailureOf([&] { ReadConfigFile(path); });
    EXPECT_EQ(failure.code, ConfigFileCode::ReadFailed);
    EXPECT_TRUE(failure.text.contains(QStringLiteral("password"))) << failure.text.toStdString();
}

TEST(ConfigFileIntegrity, AFileCutShortIsRefused)
{
    QTemporaryDir dir;
    for (const char *content : {"password=sec", "username=admin\r\npassword=sec", "username=admin\r\npassword=secret\r",
                                "username=admin\r\n80211a_ssid"}) {
        const QString path = awtest::WriteFile(dir, QStringLiteral("cut.dcf"), content);
        EXPECT_EQ(FailureOf([&] { ReadConfigFile(path); }).code, ConfigFileCode::ReadFailed) << content;
    }
    // Ended files read, whether their lines end with CR LF or LF alone, and
    // an empty file is an empty configuration.
    const QString ended = awtest::WriteFile(dir, QStringLiteral("ended.dcf"), "username=admin\r\npassword=secret\n");
    EXPECT_EQ(ReadConfigFile(ended).value(QStringLiteral("password")), QStringLiteral("secret"));
    const QString empty = awtest::WriteFile(dir, QStringLiteral("empty.dcf"), "");
    EXPECT_TRUE(ReadConfigFile(empty).isEmpty());
}

// A file written here always reads back as written, values with "=" and
// blanks included.
TEST(ConfigFileIntegrity, WhatIsWrittenReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.dcf"));
    const QList<ConfigLine> lines = {{QStringLiteral("username"), QStringLiteral("admin")},
                                     {QStringLiteral("password"), QStringLiteral("a=b c\tü")},
                                     {QStringLiteral("80211a_ssid"), QString()}};
    WriteConfigFile(path, lines);
    const ConfigMap values = ReadConfigFile(path);
    ASSERT_EQ(values.size(), lines.size());
    for (const ConfigLine &line : lines)
        EXPECT_EQ(values.value(line.first), line.second) << line.first.toStdString();
}

// A value no page takes refuses the file with its line and key, its control
// characters written readably; a secret's value is never repeated. Keys no
// model reads are passed over, but not a control character in them.
TEST(ConfigFileIntegrity, TheRulesRefuseWhatNoPageTakesAndNameItReadably)
{
    ConfigValueRules rules;
    rules.Add(ConfigKey{QStringLiteral("username"), QString(), "usersName", SyntaxDisplayString, nullptr});
    rules.Add(ConfigKey{QStringLiteral("password"), QString(), "usersPassword", SyntaxDisplayString, nullptr});
    rules.AddAdminLimits();
    struct Case
    {
        const char *content;
        const char *named;    // in the refusal; null: the file is taken
        const char *hidden;   // never in the refusal
    };
    const Case cases[] = {
        {"username=ad\rmin\r\n", "line 1: \"username\" cannot be \"ad\\rmin\": it holds a control character (\\r)",
         nullptr},
        {"username=admin\r\npassword=zq\tzq\r\n", "line 2: \"password\" cannot take its value: it holds a control "
                                                   "character (\\t)", "zq"},
        {"password=a-password-too-long\n", "line 1: \"password\" cannot take its value: it takes a text of at most 12 "
                                           "bytes", "too-long"},
        // Seven characters of two octets each: the device counts 14.
        {"password=\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n",
         "line 1: \"password\" cannot take its value: it takes a text of at most 12 bytes", nullptr},
        {"comment=one\x01two\n", "line 1: \"comment\" cannot be \"one\\x01two\"", nullptr},
        {"comment=anything at all\nusername=admin\n", nullptr, nullptr},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        const QString path = awtest::WriteFile(dir, QStringLiteral("rules.dcf"), c.content);
        const Failure failure = FailureOf([&] { rules.Read(path); });
        if (!c.named) {
            EXPECT_EQ(failure.code, 0) << failure.text.toStdString();
            continue;
        }
        EXPECT_EQ(failure.code, ConfigFileCode::ReadFailed);
        EXPECT_TRUE(failure.text.contains(QLatin1String(c.named))) << failure.text.toStdString();
        if (c.hidden) {
            EXPECT_FALSE(failure.text.contains(QLatin1String(c.hidden))) << failure.text.toStdString();
        }
    }
}

// A refused value longer than a message repeats shows its first characters
// (escaped as ever, never half a letter) and its length in bytes; one just
// short enough is shown whole.
TEST(ConfigFileIntegrity, ALongRefusedValueShowsItsBeginningAndItsLength)
{
    ConfigValueRules rules;
    const QByteArray c63(ConfigText::kRefusedValueShown - 1, 'c');
    struct Case
    {
        QByteArray value;
        QString named;
    };
    const Case cases[] = {
        // Whole: as many characters as a message shows.
        {c63 + '\x01', QStringLiteral("\"comment\" cannot be \"%1\\x01\": it holds").arg(QLatin1String(c63))},
        // One more: the shown ones, then "...", and the length.
        {c63 + "\x01" + "d", QStringLiteral("\"comment\" cannot be \"%1\\x01...\" (65 bytes): it holds")
                                 .arg(QLatin1String(c63))},
        // A letter of two UTF-16 halves across the cut stays out whole.
        {c63 + "\xF0\x9F\x93\xB6" + QByteArray(100, '\t'),
         QStringLiteral("\"comment\" cannot be \"%1...\" (167 bytes): it holds").arg(QLatin1String(c63))},
        // Markers inside the value stay as they are.
        {"%3%4" + QByteArray(100, '\x02'),
         QStringLiteral("\"comment\" cannot be \"%3%4") + QStringLiteral("\\x02").repeated(60)
             + QStringLiteral("...\" (104 bytes): it holds")},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.left(80).toStdString());
        const QString path = awtest::WriteFile(dir, QStringLiteral("long.dcf"), "comment=" + c.value + '\n');
        const Failure failure = FailureOf([&] { rules.Read(path); });
        EXPECT_EQ(failure.code, ConfigFileCode::ReadFailed);
        EXPECT_TRUE(failure.text.contains(QStringLiteral("line 1: ") + c.named)) << failure.text.toStdString();
    }
}

// Devices and folders are refused before a byte is read: /dev/zero never
// ends, and reports the size 0.
TEST(ConfigFileIntegrity, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("zero.dcf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    for (const QString &path : {QStringLiteral("/dev/zero"), link, QStringLiteral("/dev/null"), dir.path()}) {
        Failure failure;
        try {
            failure = FailureOf([&] { ReadConfigFile(path); });
        } catch (const std::exception &e) {
            ADD_FAILURE() << path.toStdString() << ": " << e.what();
        }
        EXPECT_EQ(failure.code, ConfigFileCode::ReadFailed) << path.toStdString();
        EXPECT_TRUE(failure.text.startsWith(path)) << failure.text.toStdString();
    }
}

} // namespace
