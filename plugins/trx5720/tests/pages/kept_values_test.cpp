// Values the radio holds that a selector's list does not name, on the
// Wireless and Performance pages through the plug-in's window against a
// simulated device in the test's device network: each shows as the device
// holds it, and an apply that changed something else leaves it as it was
// (the simulator's set record and the value the device holds afterwards).

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QComboBox>
#include <QLineEdit>

namespace trxtest {
namespace {

constexpr int kKeptAdvancedFolder = 2;
// The device's twin in the device network, given the same values.
constexpr char kKeptTwin[] = "10.77.1.2";

// What an apply writes by the pages' own rules whatever the device held:
// the device's apply step, the WDS partner list written whole (cleared,
// then each partner added), load balancing off outside Access Point mode,
// the ACK time-out raised to the 2.4 GHz band's floor of 48, and an
// 802.11n mode's best rate sent as "Auto".
bool PageRuleWrites(const apsim::SetRecord &set)
{
    if (set.oid == Trx(QStringLiteral("4.2.3.0")) || set.oid.startsWith(Trx(QStringLiteral("2.1.3.3.1.2.2.1."))))
        return true;
    if (set.oid == Trx(QStringLiteral("3.2.1.1.1.1")))
        return set.value == QLatin1String("0");
    if (set.oid == Trx(QStringLiteral("2.1.3.3.1.1.1.21.1")))
        return set.value == QLatin1String("48");
    return set.oid == Trx(QStringLiteral("2.1.3.3.1.1.1.8.1")) && set.value == QLatin1String("Auto");
}

// A selector as the user sees it: its item, or (no item chosen) the value
// it shows in place of one.
QString KeptShown(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

// The device's value of `object` that no item of the page's selector
// `field` names, what the selector shows, and a setting the device is given
// first (none: null).
struct KeptCase
{
    const char *name;
    const char *page;
    const char *field;
    const char *object;
    QChar type;
    const char *held;
    const char *shown;
    const char *alsoObject;
    const char *alsoValue;
};

class Trx5720KeptValues : public Trx5720Pages
{
protected:
    QString Held(const char *object)
    {
        QChar type;
        QString value;
        return sim->GetValue(Device(), Trx(QLatin1String(object)), &type, &value) ? value : QStringLiteral("(none)");
    }

    // The case's page read, something else changed on it (the SSID, the
    // beacon interval), and its Apply to the device's apply step.
    void ReadChangeAndApply(const KeptCase &c)
    {
        const QString page = QLatin1String(c.page);
        const bool wireless = page == QLatin1String("Wireless");
        ASSERT_TRUE(Choose(wireless ? kBasicFolder : kKeptAdvancedFolder, page));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Page(page)->Refresh());
        ASSERT_TRUE(Settle());
        EXPECT_EQ(KeptShown(Field<QComboBox>(page, c.field)), QLatin1String(c.shown));
        Field<QLineEdit>(page, wireless ? "ssid" : "beacon")
            ->setText(wireless ? QStringLiteral("kept-values") : QStringLiteral("150"));
        ASSERT_TRUE(sim->ClearSets(Device()));
        Click(page, wireless ? "apply" : "perfApply");
        ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    }
};

// A value the list does not name shows as it is, and an Apply that changed
// something else writes it unchanged or not at all: the device still holds it.
TEST_F(Trx5720KeptValues, AValueNoListNamesShowsAndStaysAsTheDeviceHoldsIt)
{
    const KeptCase cases[] = {
        {"channel beyond the band's list", "Wireless", "channel", "2.1.3.3.1.1.1.3.1", u'i', "14", "14", nullptr,
         nullptr},
        {"AP mode without a label", "Wireless", "apMode", "2.1.3.3.1.1.1.18.1", u'i', "9", "9", nullptr, nullptr},
        {"authentication without a label", "Wireless", "securityChoice", "2.1.3.3.2.1.1.1.1", u'i', "12", "12",
         nullptr, nullptr},
        {"wireless mode the band's labels lack", "Performance", "wifiModeA", "2.1.3.3.1.1.1.9.1", u'i', "5", "5",
         nullptr, nullptr},
        // A mode without 802.11n, whose rate is the user's to choose.
        {"data rate the rate list lacks", "Performance", "dataRate", "2.1.3.3.1.1.1.8.1", u's', "7", "7",
         "2.1.3.3.1.1.1.9.1", "3"},
        {"transmit power without a label", "Performance", "txPower", "2.1.3.3.1.1.1.14.1", u'i', "9", "9", nullptr,
         nullptr},
        // Last: the window's AP mode stays WDS for the pages that follow it.
        {"authentication without a label in WDS", "Wireless", "securityChoice", "2.1.3.3.2.1.1.1.1", u'i', "12", "12",
         "2.1.3.3.1.1.1.18.1", "3"},
    };
    ASSERT_TRUE(Open());
    for (const KeptCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The device of the window, and a twin left alone that holds what
        // the device held before the apply.
        for (const QString &ip : {Device(), QString::fromLatin1(kKeptTwin)}) {
            sim->Remove(ip);
            ASSERT_EQ(sim->AddDevices(1, QStringLiteral("TRX-5720"), {QStringLiteral("ip=") + ip}), QStringList{ip})
                << sim->LastError().toStdString();
            if (c.alsoObject) {
                ASSERT_TRUE(sim->SetValue(ip, Trx(QLatin1String(c.alsoObject)), u'i', QLatin1String(c.alsoValue)));
            }
            ASSERT_TRUE(sim->SetValue(ip, Trx(QLatin1String(c.object)), c.type, QLatin1String(c.held)));
        }
        ASSERT_NO_FATAL_FAILURE(ReadChangeAndApply(c));
        const QString changedOid = Trx(QLatin1String(
            QLatin1String(c.page) == QLatin1String("Wireless") ? "2.1.3.3.1.1.1.1.1" : "2.1.3.3.1.1.1.10.1"));
        bool changed = false;
        QStringList otherwise;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid == changedOid) {
                changed = true;
                continue;
            }
            QChar type;
            QString before;
            sim->GetValue(QLatin1String(kKeptTwin), set.oid, &type, &before);
            if (set.value != before && !PageRuleWrites(set))
                otherwise << QStringLiteral("%1=%2 (held %3)").arg(set.oid, set.value, before);
        }
        EXPECT_TRUE(changed);
        EXPECT_TRUE(otherwise.isEmpty()) << otherwise.join(u'|').toStdString();
        EXPECT_EQ(Held(c.object), QLatin1String(c.held));
    }
}

} // namespace
} // namespace trxtest
