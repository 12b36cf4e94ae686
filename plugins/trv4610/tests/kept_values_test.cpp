// Values a device holds that a selector's list does not name, on the
// Wireless and Performance pages against a simulated device in a device
// network: each shows as the device holds it, and an apply that changed
// something else writes nothing the device did not hold (the simulator's
// set record beside a twin device left alone). Built into each build's page
// program (the suite's name says which build ran).

#include "common/controls/notify_combo_box.h"
#include "plugins/shell/radio/performance_page.h"
#include "plugins/shell/tests/kept_values_support.h"
#include "plugins/trv4610/pages/performance_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/tests/wireless_test_steps.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kept_values {

using R = CWirelessRadioPage;
using Perf = CRadioPerformancePage;
constexpr char kKeptDevice[] = "10.77.1.1";
// The device's twin in the device network, given the same values.
constexpr char kKeptTwin[] = "10.77.1.2";

QString KeptOid(const char *rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + QLatin1String(rest);
}

// What the pages' own rules write whatever the device held: a WPA kind's
// encryption on (the simulated second radio holds WPA2-Personal with it
// off), and the data rate at its first choice, "Auto", while data-rate
// control is on.
bool KeptRuleWrites(const apsim::SetRecord &set)
{
    if (set.oid == KeptOid("2.1.3.3.2.1.1.3.2"))
        return set.value == QLatin1String("1");
    return set.oid.startsWith(KeptOid("2.1.3.3.1.1.1.12.")) && set.value == QLatin1String("Auto");
}

// Where a selector lives.
enum class KeptSelector { WirelessChannel, WirelessApMode, WirelessAuthentication, PerformanceChannel,
                          PerformanceRate, PerformancePower };

// A value of radio `radio` no item of the selector names.
struct KeptCase
{
    KeptSelector selector;
    int radio;
    keptvalues::Case value;
};

class TRVTEST_KEPT_SUITE : public trvtest::WirelessPageTest
{
public:
    TRVTEST_KEPT_SUITE() : WirelessPageTest(kKeptDevice) {}

    QComboBox *Selector(const KeptCase &c) const
    {
        R *radio = page->RadioPage(c.radio);
        switch (c.selector) {
        case KeptSelector::WirelessChannel:
            return radio->PlainCombo(R::Channel);
        case KeptSelector::WirelessApMode:
            return page->ApModeSelector(c.radio);
        case KeptSelector::WirelessAuthentication:
            return radio->PlainCombo(R::AuthValue);
        case KeptSelector::PerformanceChannel:
            return performance->Fields(c.radio)[Perf::kChannel];
        case KeptSelector::PerformanceRate:
            return performance->Fields(c.radio)[Perf::kDataRate];
        case KeptSelector::PerformancePower:
            return performance->Fields(c.radio)[Perf::kTransmitPower];
        }
        return nullptr;
    }

    static bool OnPerformance(const KeptCase &c) { return c.selector >= KeptSelector::PerformanceChannel; }

    // The page of the case read, something else changed on it (the SSID,
    // the beacon interval), and its Apply.
    void ReadChangeAndApply(const KeptCase &c)
    {
        ASSERT_TRUE(Idle());
        CSettingsPage *read = OnPerformance(c) ? static_cast<CSettingsPage *>(performance) : page;
        ASSERT_TRUE(read->Refresh());
        ASSERT_TRUE(Idle());
        EXPECT_EQ(keptvalues::Shown(Selector(c)), QLatin1String(c.value.shown));
        if (OnPerformance(c)) {
            performance->Fields(c.radio)[Perf::kBeacon]->setText(QStringLiteral("150"));
        } else {
            trvtest::ShowWirelessBand(page, c.radio);
            page->RadioPage(c.radio)->Edit(R::Ssid)->setText(QStringLiteral("kept-values"));
        }
        ASSERT_TRUE(sim->ClearSets(QLatin1String(kKeptDevice)));
        (OnPerformance(c) ? performance->ApplyButton() : page->ApplyButton())->click();
        ASSERT_TRUE(Idle());
    }
};

// A value the list does not name shows as it is, and an Apply that changed
// something else writes it unchanged or not at all: the device still holds
// it, and nothing else went out that the device did not hold.
TEST_F(TRVTEST_KEPT_SUITE, AValueNoListNamesShowsAndStaysAsTheDeviceHoldsIt)
{
    using S = KeptSelector;
    const KeptCase cases[] = {
        {S::WirelessChannel, 0,
         {"channel beyond the radio's list", "Wireless", "channel", "2.1.3.3.1.1.1.4.1", u's', "149", "149"}},
        {S::WirelessApMode, 1, {"AP mode without a label", "Wireless", "apMode", "2.1.3.3.1.1.1.29.2", u'i', "7", "7"}},
        {S::WirelessAuthentication, 0,
         {"authentication without a label", "Wireless", "authentication", "2.1.3.3.2.1.1.2.1", u'i', "12", "12"}},
        {S::PerformanceChannel, 1,
         {"Performance channel beyond the list", "Performance", "channel", "2.1.3.3.1.1.1.4.2", u's', "14", "14"}},
        {S::PerformanceRate, 1,
         {"data rate the rate list lacks", "Performance", "dataRate", "2.1.3.3.1.1.1.12.2", u's', "7", "7 Mb"}},
        {S::PerformancePower, 0,
         {"transmit power without a label", "Performance", "txPower", "2.1.3.3.1.1.1.22.1", u'i', "9", "9"}},
    };
    for (const KeptCase &c : cases) {
        SCOPED_TRACE(c.value.name);
        const QString device = QLatin1String(kKeptDevice);
        const QString twin = QLatin1String(kKeptTwin);
        ASSERT_NO_FATAL_FAILURE(
            keptvalues::RemakeWithTwin(*sim, QStringLiteral("TRV-4610"), device, twin, c.value, &KeptOid));
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(ReadChangeAndApply(c));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        const QString changed = KeptOid(OnPerformance(c) ? "2.1.3.3.1.1.1.18." : "2.1.3.3.1.1.1.2.")
                                + QString::number(c.radio + 1);
        keptvalues::ExpectKept(*sim, device, twin, changed, c.value, &KeptOid, KeptRuleWrites);
    }
}

} // namespace kept_values
