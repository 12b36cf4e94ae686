// Values a device holds that a selector's list does not name, on the
// Wireless and Performance pages against a simulated device in a device
// network: each shows as the device holds it, and an apply that changed
// something else leaves it as it was (the simulator's set record and the
// value the device holds afterwards). Built into each build's page program
// (the suite's name says which build ran).

#include "common/controls/notify_combo_box.h"
#include "plugins/shell/radio/performance_page.h"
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
constexpr char kKeptTwin[] = "10.77.1.2";

QString KeptOid(const char *rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + QLatin1String(rest);
}

// A selector as the user sees it: its item, or (no item chosen) the value
// it shows in place of one.
QString KeptShown(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

// What the pages' own rules write whatever the device held: a WPA kind's
// encryption on (the simulated second radio holds WPA2-Personal with it
// off), and the data rate at its first choice, "Auto", while data-rate
// control is on.
bool PageRuleWrites(const apsim::SetRecord &set)
{
    if (set.oid == KeptOid("2.1.3.3.2.1.1.3.2"))
        return set.value == QLatin1String("1");
    return set.oid.startsWith(KeptOid("2.1.3.3.1.1.1.12.")) && set.value == QLatin1String("Auto");
}

// Where a selector lives.
enum class KeptSelector { WirelessChannel, WirelessApMode, WirelessAuthentication, PerformanceChannel,
                          PerformanceRate, PerformancePower };

// The device's value of `object` that no item of the selector names, and
// what the selector shows of it.
struct KeptCase
{
    const char *name;
    KeptSelector selector;
    int radio;
    const char *object;
    QChar type;
    const char *held;
    const char *shown;
};

class TRVTEST_KEPT_SUITE : public trvtest::PageOnDeviceTest<CWirelessPage>, protected trvtest::WirelessNeighbours
{
public:
    TRVTEST_KEPT_SUITE() : PageOnDeviceTest(kKeptDevice, QSize(780, 900)) {}

    void SetUp() override
    {
        PageOnDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeFor(page);
    }

    void TearDown() override
    {
        PageOnDeviceTest::TearDown();
        DeleteNeighbours();
    }

    bool Idle() { return AllIdle(page, 20000); }

    QString Held(const char *object)
    {
        QChar type;
        QString value;
        return sim->GetValue(QLatin1String(kKeptDevice), KeptOid(object), &type, &value) ? value
                                                                                         : QStringLiteral("(none)");
    }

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

    // The page of the case read, something else changed on it, and its Apply.
    void ReadChangeAndApply(const KeptCase &c)
    {
        ASSERT_TRUE(Idle());
        if (OnPerformance(c)) {
            ASSERT_TRUE(performance->Refresh());
            ASSERT_TRUE(Idle());
            EXPECT_EQ(KeptShown(Selector(c)), QLatin1String(c.shown));
            performance->Fields(c.radio)[Perf::kBeacon]->setText(QStringLiteral("150"));
            ASSERT_TRUE(sim->ClearSets(QLatin1String(kKeptDevice)));
            performance->ApplyButton()->click();
        } else {
            ASSERT_TRUE(page->Refresh());
            ASSERT_TRUE(Idle());
            EXPECT_EQ(KeptShown(Selector(c)), QLatin1String(c.shown));
            trvtest::ShowWirelessBand(page, c.radio);
            page->RadioPage(c.radio)->Edit(R::Ssid)->setText(QStringLiteral("kept-values"));
            ASSERT_TRUE(sim->ClearSets(QLatin1String(kKeptDevice)));
            page->ApplyButton()->click();
        }
        ASSERT_TRUE(Idle());
    }
};

// A value the list does not name shows as it is, and an Apply that changed
// something else writes it unchanged or not at all: the device still holds it.
TEST_F(TRVTEST_KEPT_SUITE, AValueNoListNamesShowsAndStaysAsTheDeviceHoldsIt)
{
    const KeptCase cases[] = {
        {"channel beyond the radio's list", KeptSelector::WirelessChannel, 0, "2.1.3.3.1.1.1.4.1", u's', "149", "149"},
        {"AP mode without a label", KeptSelector::WirelessApMode, 1, "2.1.3.3.1.1.1.29.2", u'i', "7", "7"},
        {"authentication without a label", KeptSelector::WirelessAuthentication, 0, "2.1.3.3.2.1.1.2.1", u'i', "12",
         "12"},
        {"Performance channel beyond the list", KeptSelector::PerformanceChannel, 1, "2.1.3.3.1.1.1.4.2", u's', "14",
         "14"},
        {"data rate the rate list lacks", KeptSelector::PerformanceRate, 1, "2.1.3.3.1.1.1.12.2", u's', "7", "7 Mb"},
        {"transmit power without a label", KeptSelector::PerformancePower, 0, "2.1.3.3.1.1.1.22.1", u'i', "9", "9"},
    };
    // The device of the pages, and a twin left alone that holds what the
    // device held before each apply.
    ASSERT_EQ(sim->AddDevices(1, QStringLiteral("TRV-4610"), {QStringLiteral("ip=") + QLatin1String(kKeptTwin)}),
              QStringList{QLatin1String(kKeptTwin)});
    for (const KeptCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *ip : {kKeptDevice, kKeptTwin}) {
            ASSERT_NO_FATAL_FAILURE(trvtest::RemakeDevice(*sim, QLatin1String(ip)));
            ASSERT_TRUE(sim->SetValue(QLatin1String(ip), KeptOid(c.object), c.type, QLatin1String(c.held)));
        }
        boxes.clear();
        ASSERT_NO_FATAL_FAILURE(ReadChangeAndApply(c));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        const QString changedOid = KeptOid(OnPerformance(c) ? "2.1.3.3.1.1.1.18." : "2.1.3.3.1.1.1.2.")
                                   + QString::number(c.radio + 1);
        bool changed = false;
        QStringList otherwise;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kKeptDevice))) {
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
        EXPECT_TRUE(changed) << "the change the user made went out";
        EXPECT_TRUE(otherwise.isEmpty()) << otherwise.join(u'|').toStdString();
        EXPECT_EQ(Held(c.object), QLatin1String(c.held));
    }
}

} // namespace kept_values
