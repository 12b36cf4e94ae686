// The workstation address a TRX-5720 device is told to fetch files from,
// chosen over Ethernet-like interfaces, secondary addresses and default
// routes made in the test's own network namespace (each case runs in one of
// its own).

#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trx5720/controls/trx_helpers.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using shelltest::AddDefaultRoute;

// Checks which local address is picked for a device, from the first choice down to the last
// resort. An interface on the device's network wins; failing that, the address on the default
// gateway's network; failing that, the first address of the last Ethernet interface; and with none
// of these the field stays as it was. A case has to make its interfaces before its route and both
// before it asks, since the choice is made from what the system lists at that moment. The order in
// which interfaces are added matters too.
bool AddInterface(const QString &name, const QStringList &addresses)
{
    return shelltest::AddEthernetInterface(name, addresses);
}

// The "-" put in beforehand survives when nothing is chosen, which tells "left alone" from an
// address or an empty text.
QString Chosen(const char *device, const char *mask)
{
    QString address = QStringLiteral("-");
    TrxHelpers::SelectLocalServerIpFor(address, QLatin1String(device), QLatin1String(mask));
    return address;
}

TEST(TrxServerAddress, TheFirstInterfaceOnTheDevicesNetworkWins)
{
    ASSERT_TRUE(AddInterface(QStringLiteral("awt1"), {QStringLiteral("10.66.0.9/16")}));
    ASSERT_TRUE(AddInterface(QStringLiteral("awt2"), {QStringLiteral("10.88.0.5/16")}));
    ASSERT_TRUE(AddInterface(QStringLiteral("awt3"), {QStringLiteral("10.88.0.6/16")}));
    ASSERT_TRUE(AddDefaultRoute(QStringLiteral("10.66.0.1"), QStringLiteral("awt1")));
    // One interface on the device's network: that one, not the gateway's.
    EXPECT_EQ(Chosen("10.66.4.4", "255.255.0.0"), QStringLiteral("10.66.0.9"));
    // Two: the first the system lists. The TRV-4610 pages keep the last.
    EXPECT_EQ(Chosen("10.88.3.3", "255.255.0.0"), QStringLiteral("10.88.0.5"));
    QString trv;
    ASSERT_TRUE(PluginPages::SelectLocalServerIpFor(&trv, QStringLiteral("10.88.3.3"), QStringLiteral("255.255.0.0")));
    EXPECT_EQ(trv, QStringLiteral("10.88.0.6"));
    // The device's mask decides which network it is on.
    EXPECT_EQ(Chosen("10.88.3.3", "255.255.255.0"), QStringLiteral("10.66.0.9"));
}

TEST(TrxServerAddress, ADeviceElsewhereGetsTheAddressOnTheGatewaysNetwork)
{
    ASSERT_TRUE(AddInterface(QStringLiteral("awt1"), {QStringLiteral("10.55.0.5/16")}));
    ASSERT_TRUE(AddInterface(QStringLiteral("awt2"), {QStringLiteral("10.66.0.6/16")}));
    ASSERT_TRUE(AddDefaultRoute(QStringLiteral("10.66.0.1"), QStringLiteral("awt2")));
    EXPECT_EQ(Chosen("192.168.200.1", "255.255.255.0"), QStringLiteral("10.66.0.6"));
}

TEST(TrxServerAddress, ASecondAddressInsideTheGatewaysNetworkIsChosen)
{
    ASSERT_TRUE(AddInterface(QStringLiteral("awt1"),
                             {QStringLiteral("10.88.0.5/16"), QStringLiteral("10.99.0.7/16")}));
    ASSERT_TRUE(AddInterface(QStringLiteral("awt2"), {QStringLiteral("10.66.0.6/16")}));
    ASSERT_TRUE(AddDefaultRoute(QStringLiteral("10.99.0.1"), QStringLiteral("awt1")));
    EXPECT_EQ(Chosen("192.168.200.1", "255.255.255.0"), QStringLiteral("10.99.0.7"));
}

TEST(TrxServerAddress, WithoutAGatewayTheLastEthernetInterfacesFirstAddress)
{
    // No default route is made here, so the last resort applies: awt2 was added last, and of its
    // two addresses the first counts, not 10.67.0.6.
    ASSERT_TRUE(AddInterface(QStringLiteral("awt1"), {QStringLiteral("10.88.0.5/16")}));
    ASSERT_TRUE(AddInterface(QStringLiteral("awt2"),
                             {QStringLiteral("10.66.0.6/16"), QStringLiteral("10.67.0.6/16")}));
    EXPECT_EQ(Chosen("192.168.200.1", "255.255.255.0"), QStringLiteral("10.66.0.6"));
}

TEST(TrxServerAddress, NothingToChooseLeavesTheFieldAsItWas)
{
    // The application object has to exist before the QLineEdit below, as Qt requires for a widget.
    shelltest::App();
    // Loopback only: no interface on the device's network, no Ethernet.
    EXPECT_EQ(Chosen("192.168.200.1", "255.255.255.0"), QStringLiteral("-"));
    QLineEdit field(QStringLiteral("10.1.1.1"));
    // SetSnmp gets the address in network byte order, while toIPv4Address() gives it in the
    // host's, hence the conversion.
    CPluginSettings::Module().SetSnmp(qToBigEndian(QHostAddress(QStringLiteral("192.168.200.1")).toIPv4Address()),
                                      QStringLiteral("public"), QStringLiteral("private"), 161, 50);
    PageHelpers::SetDeviceSubnetMask(QStringLiteral("255.255.255.0"));
    EXPECT_FALSE(TrxHelpers::SelectLocalServerIp(&field));
    EXPECT_EQ(field.text(), QStringLiteral("10.1.1.1"));
}

TEST(TrxServerAddress, TheWindowsDeviceIsSeenWithTheMaskTheLanPageShowed)
{
    shelltest::App();
    ASSERT_TRUE(AddInterface(QStringLiteral("awt1"), {QStringLiteral("10.88.0.5/16")}));
    ASSERT_TRUE(AddInterface(QStringLiteral("awt2"), {QStringLiteral("10.88.1.6/24")}));
    CPluginSettings::Module().SetSnmp(qToBigEndian(QHostAddress(QStringLiteral("10.88.1.40")).toIPv4Address()),
                                      QStringLiteral("public"), QStringLiteral("private"), 161, 50);
    QLineEdit field;
    PageHelpers::SetDeviceSubnetMask(QStringLiteral("255.255.255.0"));
    ASSERT_TRUE(TrxHelpers::SelectLocalServerIp(&field));
    EXPECT_EQ(field.text(), QStringLiteral("10.88.1.6"));
    // The stored mask is read again at the next call, and the field is overwritten although it
    // already holds an address.
    PageHelpers::SetDeviceSubnetMask(QStringLiteral("255.255.0.0"));
    ASSERT_TRUE(TrxHelpers::SelectLocalServerIp(&field));
    EXPECT_EQ(field.text(), QStringLiteral("10.88.0.5"));
}

} // namespace
