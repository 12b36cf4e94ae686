// Values the first radio holds that a selector's list does not name, on the
// Wireless and Performance pages through the plug-in's window against a
// simulated device in the test's own device network: each shows as the
// device holds it, and an apply that changed something else writes nothing
// the device did not hold (the simulator's set record beside a twin device
// left alone). Built into the program of each build of the family (the
// suite's name says which).

#include "plugins/shell/tests/kept_values_support.h"
#include "plugins/trv6830/tests/page_fixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace trvtest {
namespace {

// The device's twin in the device network, given the same values.
constexpr char kTrvKeptTwin[] = "10.77.1.2";

// What the pages' own rules write whatever the device held: a WPA kind's
// encryption on (the simulated second radio holds WPA2-Personal with it
// off), the rates made "Basic" or not by the radio's B/G mode, and the data
// rate at its first choice, "Auto", while super mode or data-rate control
// is on.
bool TrvKeptRuleWrites(const apsim::SetRecord &set)
{
    const QString relative = set.oid.mid(MibRoot().size() + 1);
    if (relative == QLatin1String("2.1.3.3.2.1.1.3.2"))
        return set.value == QLatin1String("1");
    if (relative.startsWith(QLatin1String("3.5.2.1.")))
        return true;
    return relative.startsWith(QLatin1String("2.1.3.3.1.1.1.12.")) && set.value == QLatin1String("Auto");
}

class TRVTEST_KEPT_SUITE : public Trv6830Pages
{
protected:
    void ConfigureSimulator() override
    {
        Trv6830Pages::ConfigureSimulator();
        if (!ModelsDir().isEmpty())
            options.extraArguments << QStringLiteral("--models-dir") << ModelsDir();
    }
    static QString Oid(const char *relative) { return MibRoot() + u'.' + QLatin1String(relative); }
    QWidget *Radio(const char *page) const
    {
        const bool wireless = QLatin1String(page) == QLatin1String("Wireless");
        return Page(QLatin1String(page))
            ->findChild<QWidget *>(wireless ? QStringLiteral("band11a") : QStringLiteral("perf11a"));
    }

    // The case's page read, something else changed on it (the SSID, the
    // beacon interval), and its Apply.
    void ReadChangeAndApply(const keptvalues::Case &c)
    {
        const bool wireless = QLatin1String(c.page) == QLatin1String("Wireless");
        CSettingsPage *page = wireless ? Show("&Basic", "&Wireless", "Wireless")
                                       : Show("&Advanced", "&Performance", "Performance");
        ASSERT_NE(page, nullptr);
        page->Refresh();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        EXPECT_EQ(keptvalues::Shown(Radio(c.page)->findChild<QComboBox *>(QLatin1String(c.field))),
                  QLatin1String(c.shown));
        Grab(QStringLiteral("%1_kept_%2_%3.png")
                 .arg(SimModel().toLower().remove(u'-'), QString::fromLatin1(c.page).toLower(), QLatin1String(c.field)));
        Radio(c.page)->findChild<QLineEdit *>(wireless ? QStringLiteral("ssid") : QStringLiteral("beacon"))
            ->setText(wireless ? QStringLiteral("kept-values") : QStringLiteral("150"));
        ASSERT_TRUE(sim->ClearSets(Device()));
        if (wireless)
            EXPECT_TRUE(page->Apply());
        else
            page->findChild<QPushButton *>(QStringLiteral("apply"))->click();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    }
};

// A value the list does not name shows as it is, and an Apply that changed
// something else writes it unchanged or not at all: the device still holds
// it, and nothing else went out that the device did not hold. The first
// case is the simulated TRV-6830's own radio: channel 36 under static
// turbo, whose channel list does not hold 36.
TEST_F(TRVTEST_KEPT_SUITE, AValueNoListNamesShowsAndStaysAsTheDeviceHoldsIt)
{
    std::vector<keptvalues::Case> cases = {
        {"channel 36 as read", "Wireless", "channel", "2.1.3.3.1.1.1.4.1", u's', "36", "36"},
        {"channel beyond every list", "Wireless", "channel", "2.1.3.3.1.1.1.4.1", u's', "149", "149"},
        {"AP mode without a label", "Wireless", "apMode", "2.1.3.3.1.1.1.29.1", u'i', "7", "7"},
        {"authentication without a label", "Wireless", "authenticationValue", "2.1.3.3.2.1.1.2.1", u'i', "12", "12"},
        {"Performance channel beyond every list", "Performance", "channel", "2.1.3.3.1.1.1.4.1", u's', "149", "149"},
        // Super mode off, so that the rate is the user's to choose.
        {"data rate the rate list lacks", "Performance", "dataRate", "2.1.3.3.1.1.1.12.1", u's', "7", "7 Mb",
         "2.1.3.3.1.1.1.23.1", "4"},
        {"transmit power without a label", "Performance", "txPower", "2.1.3.3.1.1.1.22.1", u'i', "9", "9"},
    };
    // The single-band build names the modes that join another access point:
    // a client goes back as a client with its root AP as held (the
    // device's whole MAC address, written in that mode).
    if (SimModel() == QLatin1String("TRV-6840")) {
        cases.push_back({"AP Client as read", "Wireless", "apMode", "2.1.3.3.1.1.1.29.1", u'i', "5", "AP Client"});
        cases.push_back({"AP Repeater as read", "Wireless", "apMode", "2.1.3.3.1.1.1.29.1", u'i', "4", "AP Repeater"});
    }
    ASSERT_TRUE(Open());
    for (const keptvalues::Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString twin = QLatin1String(kTrvKeptTwin);
        ASSERT_NO_FATAL_FAILURE(keptvalues::RemakeWithTwin(*sim, SimModel(), Device(), twin, c, &Oid));
        ASSERT_NO_FATAL_FAILURE(ReadChangeAndApply(c));
        const bool wireless = QLatin1String(c.page) == QLatin1String("Wireless");
        keptvalues::ExpectKept(*sim, Device(), twin, Oid(wireless ? "2.1.3.3.1.1.1.2.1" : "2.1.3.3.1.1.1.18.1"), c,
                               &Oid, TrvKeptRuleWrites);
    }
}

} // namespace
} // namespace trvtest
