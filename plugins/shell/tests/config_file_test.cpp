// The device configuration file: its line rules, its mode, its failures.

#include "common/nv_exception.h"
#include "plugins/shell/config_file.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Holds the device configuration file to its format from both ends: tests write it with
// WriteConfigFile and compare raw bytes, or lay down bytes of their own and read them with
// ReadConfigFile, so a mistake shared by writer and reader would still show. Tests that touch the
// disk work in a temporary folder that goes away with the test. The decoding of WEP keys is
// checked as a plain function over a table. Failures arrive as CNVException, whose code CodeOf
// turns into a return value to compare.
int CodeOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const CNVException &e) {
        // Another kind of exception is not caught here; it leaves the helper and gtest reports the
        // test as failed.
        return e.GetCode();
    }
    // Nothing was thrown. A wrongly successful call is told from a failure only as long as the
    // expected code is not 0.
    return 0;
}

TEST(ConfigFile, WritesCrLfLinesInOrderAndReadsThemBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ap.dcf"));
    // The keys are not in alphabetical order, so a writer that sorted them would fail the byte
    // comparison.
    WriteConfigFile(path, {{QStringLiteral("mask"), QStringLiteral("255.255.255.0")},
                           {QStringLiteral("80211a_ssid"), QStringLiteral("My=Net")},
                           {QStringLiteral("80211a_passphrase"), QStringLiteral(" spaced ")}});
    QFile file(path);
    // Opened without QIODevice::Text, so the carriage returns stay in the bytes compared.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("mask=255.255.255.0\r\n80211a_ssid=My=Net\r\n80211a_passphrase= spaced \r\n"));
    const ConfigMap values = ReadConfigFile(path);
    // The line splits at its first equals sign: 80211a_ssid=My=Net gives the value My=Net. Blanks
    // around a value belong to it and survive the reading.
    EXPECT_EQ(values.value(QStringLiteral("80211a_ssid")), QStringLiteral("My=Net"));
    EXPECT_EQ(values.value(QStringLiteral("80211a_passphrase")), QStringLiteral(" spaced "));
}

TEST(ConfigFile, WritesLfLinesWhenTheModelAsksAndReadsBothLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ap.dcf"));
    WriteConfigFile(path, {{QStringLiteral("mask"), QStringLiteral("255.255.255.0")},
                           {QStringLiteral("gateway"), QString()}},
                    ConfigLineEnd::Lf);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The null string of gateway is written as an empty value; its line is not left out.
    EXPECT_EQ(file.readAll(), QByteArray("mask=255.255.255.0\ngateway=\n"));
    file.close();
    const ConfigMap values = ReadConfigFile(path);
    EXPECT_EQ(values.value(QStringLiteral("mask")), QStringLiteral("255.255.255.0"));
    // Asks for the key itself, since value() gives an empty string for a missing key as well.
    EXPECT_TRUE(values.contains(QStringLiteral("gateway")));
    // A template's file mixes nothing, but either line end reads the same.
    QFile mixed(dir.filePath(QStringLiteral("mixed.cfg")));
    ASSERT_TRUE(mixed.open(QIODevice::WriteOnly));
    mixed.write("a=1\r\nb=2\n");
    // Closing flushes what QFile still buffers, so the reader sees both lines.
    mixed.close();
    const ConfigMap both = ReadConfigFile(mixed.fileName());
    EXPECT_EQ(both.value(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(both.value(QStringLiteral("b")), QStringLiteral("2"));
}

TEST(ConfigFile, HexadecimalAsciiWepKeysAreDecodedForTheDevice)
{
    struct Case
    {
        const char *key;
        const char *keyType;
        const char *sent;
    };
    // Decoding needs both a key type of ASCII, in any letter case, or 1, and exactly 10, 26 or 32
    // hexadecimal digits. 48656C6C6F is then read in pairs, 48 65 6C 6C 6F, and gives Hello. In
    // the other rows the key goes out as it stands.
    const Case cases[] = {
        {"48656C6C6F", "ASCII", "Hello"},                                    // 10 digits: 5 characters
        {"48656c6c6f", "ascii", "Hello"},                                    // any case, label and digits
        {"48656C6C6F", "1", "Hello"},                                        // the key type's number
        {"4142434445464748494A4B4C4D", "ASCII", "ABCDEFGHIJKLM"},            // 26: 13
        {"30313233343536373839616263646566", "ASCII", "0123456789abcdef"},   // 32: 16
        {"Hello", "ASCII", "Hello"},                                         // a device's own ASCII key
        {"ABCDEFGHIJKLM", "ASCII", "ABCDEFGHIJKLM"},
        {"48656C6C6F00", "ASCII", "48656C6C6F00"},                           // 12 digits: no key length
        {"48656C6C6", "ASCII", "48656C6C6"},
        {"48656C6C6G", "ASCII", "48656C6C6G"},                               // not all digits
        {"48656C6C6F", "HEX", "48656C6C6F"},                                 // a hexadecimal key stays
        {"48656C6C6F", "2", "48656C6C6F"},
        {"48656C6C6F", "", "48656C6C6F"},                                    // no key type in the file
        {"", "ASCII", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WepKeyForDevice(QLatin1String(c.key), QLatin1String(c.keyType)), QLatin1String(c.sent))
            << c.key << " " << c.keyType;
    }
}

TEST(ConfigFile, ReaderPassesOverLinesWithoutKeyAndTellsKeysByLetterCase)
{
    QTemporaryDir dir;
    // The first line has no equals sign, the second no key and the third is empty; the reader
    // passes over them without failing and goes on with the rest.
    const QString path = awtest::WriteFile(dir, QStringLiteral("in.dcf"),
        "80211a_ssid\r\n=novalue\r\n\r\n80211a_dtim=3\nKey=upper\r\nkey=lower\r\n");
    const ConfigMap values = ReadConfigFile(path);
    EXPECT_FALSE(values.contains(QStringLiteral("80211a_ssid")));
    EXPECT_FALSE(values.contains(QString()));
    EXPECT_EQ(values.value(QStringLiteral("80211a_dtim")), QStringLiteral("3"));
    EXPECT_EQ(values.value(QStringLiteral("Key")), QStringLiteral("upper"));
    EXPECT_EQ(values.value(QStringLiteral("key")), QStringLiteral("lower"));
    // The three entries are 80211a_dtim, Key and key, so no skipped line left an entry under some
    // other name.
    EXPECT_EQ(values.size(), 3);
}

TEST(ConfigFile, IsReadableByItsOwnerOnlyWhetherNewOrReplaced)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new.dcf"));
    WriteConfigFile(fresh, {{QStringLiteral("password"), QStringLiteral("secret")}});
    const QString old = awtest::WriteFile(dir, QStringLiteral("old.dcf"), "password=old\r\n");
    // Opens the old file to group and others first, so the check below shows that replacing a file
    // tightens its mode and does not keep the old one.
    ASSERT_TRUE(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    WriteConfigFile(old, {{QStringLiteral("password"), QStringLiteral("new")}});
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const QString &path : {fresh, old}) {
        // QFileInfo also reports the current user's rights in flags of their own; masking them off
        // leaves owner, group and others to compare.
        const auto permissions = QFileInfo(path).permissions()
                                 & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        EXPECT_EQ(permissions, ownerOnly) << path.toStdString();
    }
    EXPECT_EQ(ReadConfigFile(old).value(QStringLiteral("password")), QStringLiteral("new"));
}

TEST(ConfigFile, FailuresCarryTheirCodes)
{
    QTemporaryDir dir;
    EXPECT_EQ(CodeOf([&] { ReadConfigFile(dir.filePath(QStringLiteral("missing.dcf"))); }),
              ConfigFileCode::ReadFailed);
    // The parent folders do not exist, so the writer has to report this and not create them.
    EXPECT_EQ(CodeOf([&] { WriteConfigFile(dir.filePath(QStringLiteral("no/such/folder/x.dcf")), {}); }),
              ConfigFileCode::WriteFailed);
    QFile big(dir.filePath(QStringLiteral("big.dcf")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The file exists and opens, but its 5 * 1024 * 1024 = 5242880 bytes must be refused with the
    // same code as a missing file.
    ASSERT_TRUE(big.resize(5 * 1024 * 1024));
    big.close();
    EXPECT_EQ(CodeOf([&] { ReadConfigFile(big.fileName()); }), ConfigFileCode::ReadFailed);
}

} // namespace
