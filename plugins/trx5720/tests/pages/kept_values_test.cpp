// Values the radio holds that a selector's list does not name, on the
// Wireless and Performance pages through the plug-in's window against a
// simulated device in the test's device network: each shows as the device
// holds it, and an apply that changed something else writes nothing the
// device did not hold (the simulator's set record beside a twin device left
// alone).

#include "plugins/shell/tests/kept_values_support.h"
#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QComboBox>
#include <QLineEdit>

namespace trxtest {
namespace {

constexpr int kKeptAdvancedFolder = 2;
// The device's twin in the device network, given the same values.
constexpr char kTrxKeptTwin[] = "10.77.1.2";

QString TrxKeptOid(const char *relative)
{
    return Trx(QLatin1String(relative));
}

// What an apply writes by the pages' own rules whatever the device held:
// the device's apply step, the WDS partner list written whole (cleared,
// then each partner added), load balancing off outside Access Point mode,
// the ACK time-out raised to the 2.4 GHz band's floor of 48, and an
// 802.11n mode's best rate sent as "Auto".
bool TrxKeptRuleWrites(const apsim::SetRecord &set)
{
    if (set.oid == TrxKeptOid("4.2.3.0") || set.oid.startsWith(TrxKeptOid("2.1.3.3.1.2.2.1.")))
        return true;
    if (set.oid == TrxKeptOid("3.2.1.1.1.1"))
        return set.value == QLatin1String("0");
    if (set.oid == TrxKeptOid("2.1.3.3.1.1.1.21.1"))
        return set.value == QLatin1String("48");
    return set.oid == TrxKeptOid("2.1.3.3.1.1.1.8.1") && set.value == QLatin1String("Auto");
}

class Trx5720KeptValues : public Trx5720Pages
{
protected:
    // The case's page read, something else changed on it (the SSID, the
    // beacon interval), and its Apply to the device's apply step.
    void ReadChangeAndApply(const keptvalues::Case &c)
    {
        const QString page = QLatin1String(c.page);
        const bool wireless = page == QLatin1String("Wireless");
        ASSERT_TRUE(Choose(wireless ? kBasicFolder : kKeptAdvancedFolder, page));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Page(page)->Refresh());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(keptvalues::Shown(Field<QComboBox>(page, c.field)), QLatin1String(c.shown));
        Field<QLineEdit>(page, wireless ? "ssid" : "beacon")
            ->setText(wireless ? QStringLiteral("kept-values") : QStringLiteral("150"));
        ASSERT_TRUE(sim->ClearSets(Device()));
        Click(page, wireless ? "apply" : "perfApply");
        ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    }
};

// A value the list does not name shows as it is, and an Apply that changed
// something else writes it unchanged or not at all: the device still holds
// it, and nothing else went out that the device did not hold.
TEST_F(Trx5720KeptValues, AValueNoListNamesShowsAndStaysAsTheDeviceHoldsIt)
{
    const keptvalues::Case cases[] = {
        {"channel beyond the band's list", "Wireless", "channel", "2.1.3.3.1.1.1.3.1", u'i', "14", "14"},
        {"AP mode without a label", "Wireless", "apMode", "2.1.3.3.1.1.1.18.1", u'i', "9", "9"},
        {"authentication without a label", "Wireless", "securityChoice", "2.1.3.3.2.1.1.1.1", u'i', "12", "12"},
        {"wireless mode the band's labels lack", "Performance", "wifiModeA", "2.1.3.3.1.1.1.9.1", u'i', "5", "5"},
        // A mode without 802.11n, whose rate is the user's to choose.
        {"data rate the rate list lacks", "Performance", "dataRate", "2.1.3.3.1.1.1.8.1", u's', "7", "7",
         "2.1.3.3.1.1.1.9.1", "3"},
        {"transmit power without a label", "Performance", "txPower", "2.1.3.3.1.1.1.14.1", u'i', "9", "9"},
        // Last: the window's AP mode stays WDS for the pages that follow it.
        {"authentication without a label in WDS", "Wireless", "securityChoice", "2.1.3.3.2.1.1.1.1", u'i', "12", "12",
         "2.1.3.3.1.1.1.18.1", "3"},
    };
    ASSERT_TRUE(Open());
    for (const keptvalues::Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString twin = QLatin1String(kTrxKeptTwin);
        ASSERT_NO_FATAL_FAILURE(
            keptvalues::RemakeWithTwin(*sim, QStringLiteral("TRX-5720"), Device(), twin, c, &TrxKeptOid));
        ASSERT_NO_FATAL_FAILURE(ReadChangeAndApply(c));
        const bool wireless = QLatin1String(c.page) == QLatin1String("Wireless");
        keptvalues::ExpectKept(*sim, Device(), twin,
                               TrxKeptOid(wireless ? "2.1.3.3.1.1.1.1.1" : "2.1.3.3.1.1.1.10.1"), c, &TrxKeptOid,
                               TrxKeptRuleWrites);
    }
}

} // namespace
} // namespace trxtest
