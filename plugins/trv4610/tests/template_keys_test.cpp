// Template files write an ASCII WEP key as the hexadecimal digits of its
// characters; the TRV-4610 import sends the characters.

#include "plugins/trv4610/tests/trv4610_test_support.h"

#include <QFile>
#include <QTemporaryDir>

namespace trvtest {
namespace {

// Imports a configuration template into a simulated device and checks which WEP keys arrive. The
// template is written to a temporary folder and handed to the plug-in for its security part, after
// which each key is looked up by OID among the sets the simulator recorded.
class Trv4610TemplateKeys : public DeviceTest
{
protected:
    Trv4610TemplateKeys() : DeviceTest(1) {}
};

TEST_F(Trv4610TemplateKeys, HexadecimalAsciiKeysReachTheDeviceAsCharacters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("template.cfg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("80211a_keytype=ASCII\r\n80211a_key1=48656C6C6F\r\n80211a_key2=12345\r\n"
               "80211g_keytype=HEX\r\n80211g_key1=48656C6C6F\r\n");
    file.close();
    ASSERT_TRUE(sim->ClearSets(Ip(0)));
    ASSERT_EQ(Plugin().setConfigFile("127.1.0.1", QFile::encodeName(path).constData(), kPlugConfigSecurity), 0);
    QHash<QString, QString> taken;
    for (const apsim::SetRecord &set : sim->Sets(Ip(0)))
        taken.insert(set.oid, set.value);
    // The digits are taken in pairs, so 48 65 6C 6C 6F arrives as Hello. 12345 has an odd number
    // of digits and arrives as written.
    EXPECT_EQ(taken.value(Trv(QStringLiteral("2.1.3.3.2.2.1.2.1.1"))), QStringLiteral("Hello"));
    EXPECT_EQ(taken.value(Trv(QStringLiteral("2.1.3.3.2.2.1.2.1.2"))), QStringLiteral("12345"));
    EXPECT_EQ(taken.value(Trv(QStringLiteral("2.1.3.3.2.2.1.2.2.1"))), QStringLiteral("48656C6C6F"))
        << "a hexadecimal key stays as written";
}

} // namespace
} // namespace trvtest
