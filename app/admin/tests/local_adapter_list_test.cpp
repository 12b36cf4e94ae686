// The General page's Local Adapter list against the interfaces of a network
// namespace of the test's own (OWN_NETNS): a pair of virtual Ethernet
// interfaces with IPv4 and IPv6 addresses (and the IPv6 link-local address
// the system gives every interface that is up).

#include "admin_test_support.h"

#include "app/admin/option_sheet.h"
#include "app/admin/option_sys_page.h"
#include "tests/support/layout_settle.h"
#include "tests/support/run_ip.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QNetworkInterface>
#include <QProcess>

#include <gtest/gtest.h>

using awtest::RunIp;

namespace {

// Whether this process runs in a namespace with loopback alone.
bool InOwnNetworkNamespace()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    return interfaces.size() == 1 && interfaces.first().name() == QLatin1String("lo");
}

// Whether `name` has an IPv6 link-local address yet.
bool HasLinkLocal(const QString &name)
{
    const QNetworkInterface i = QNetworkInterface::interfaceFromName(name);
    for (const QNetworkAddressEntry &entry : i.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv6Protocol && entry.ip().isLinkLocal())
            return true;
    }
    return false;
}

class LocalAdapterList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        if (!InOwnNetworkNamespace())
            GTEST_SKIP() << "runs only in a namespace of its own (scripts/test, OWN_NETNS)";
        m_added = true;
        if (RunIp({"link", "add", "aw0", "type", "veth", "peer", "name", "aw1"}) != 0)
            GTEST_SKIP() << "virtual Ethernet pairs are not available here";
        ASSERT_EQ(RunIp({"addr", "add", "192.0.2.1/24", "dev", "aw0"}), 0);
        ASSERT_EQ(RunIp({"addr", "add", "198.51.100.7/25", "dev", "aw0"}), 0);
        ASSERT_EQ(RunIp({"-6", "addr", "add", "2001:db8::1/64", "dev", "aw0", "nodad"}), 0)
            << "IPv6 is off in this namespace";
        ASSERT_EQ(RunIp({"link", "set", "aw0", "up"}), 0);
        ASSERT_EQ(RunIp({"link", "set", "aw1", "up"}), 0);
        // The system adds the link-local addresses once the links are up.
        ASSERT_TRUE(awtest::PumpUntil([] { return HasLinkLocal(QStringLiteral("aw0")) && HasLinkLocal(QStringLiteral("aw1")); },
                                      10000));
    }
    void TearDown() override
    {
        if (m_added)
            RunIp({"link", "del", "aw0"});
    }

private:
    bool m_added = false;
};

// Each adapter is named with its IPv4 addresses only: none of the IPv6 ones
// (global or link-local), and a bare name where it has no IPv4 address.
TEST_F(LocalAdapterList, TheAdaptersShowTheirIPv4AddressesOnly)
{
    admintest::AdminFixture f;
    COptionSheet sheet(f.Context());
    sheet.SetActivePage(sheet.SysPage());
    sheet.show();
    ASSERT_TRUE(awtest::SettleLayouts(&sheet));
    auto *combo = sheet.SysPage()->findChild<QComboBox *>(QStringLiteral("adapterCombo"));
    ASSERT_NE(combo, nullptr);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemData(i).toString() + QStringLiteral(": ") + combo->itemText(i);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("aw0: aw0 (192.0.2.1, 198.51.100.7)"), QStringLiteral("aw1: aw1")}));
    admintest::SavePicture(&sheet, QStringLiteral("local_adapter_list"));
    combo->showPopup();
    ASSERT_TRUE(awtest::PumpUntil([combo] { return combo->view()->isVisible(); }, 5000));
    admintest::SavePicture(combo->view()->window(), QStringLiteral("local_adapter_list_open"));
    combo->hidePopup();
}

} // namespace
