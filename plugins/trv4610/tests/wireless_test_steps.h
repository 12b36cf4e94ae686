#pragma once

// What the Wireless page tests of both builds do as the user and to the
// simulated device: a choice in a selector, an AP mode chosen on a radio's
// page, the device made afresh; and the pages the Wireless page asks.

#include "common/controls/notify_combo_box.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/performance_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/support/test_support.h"
#include "tests/apsim/simulator_process.h"

#include <QComboBox>
#include <QStringList>

#include <gtest/gtest.h>

namespace trvtest {

// The user's choice of `text` in `box`, as the selector reports it.
inline void ChooseText(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    ASSERT_GE(index, 0) << text.toStdString() << " among " << items.join(u'|').toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Radio `radio`'s page brought to the front by the band selector.
inline void ShowWirelessBand(CWirelessPage *page, int radio)
{
    page->BandSelector()->setCurrentIndex(radio);
    page->OnSelchangeBand();
}

// The user's AP mode on the radio's page, the radio in front.
inline void ChooseApMode(CWirelessPage *page, int radio, int mode)
{
    ShowWirelessBand(page, radio);
    page->ApModeSelector(radio)->setCurrentIndex(mode);
    page->OnApModeChosen(radio);
}

// The simulated device at `address` as it was made: nothing written, left
// out or refused.
inline void RemakeDevice(apsim::SimulatorProcess &sim, const QString &address)
{
    ASSERT_TRUE(sim.Remove(address));
    const QStringList added = sim.AddDevices(1, QStringLiteral("TRV-4610"), {QStringLiteral("ip=") + address});
    ASSERT_EQ(added, QStringList{address}) << sim.LastError().toStdString();
}

// The pages the Wireless page asks while it reads and applies (Information,
// Multi-SSID, Performance), each told of the others as the window tells them.
struct WirelessNeighbours
{
    void MakeFor(CWirelessPage *page)
    {
        info = new CInfoPage(nullptr);
        multi = new CMultiSsidPage(nullptr);
        performance = new CPerformancePage(nullptr);
        page->SetInfoPage(info);
        page->SetMultiSsidPage(multi);
        page->SetPerformancePage(performance);
        multi->SetWirelessPage(page);
        multi->SetInfoPage(info);
        multi->SetPerformancePage(performance);
        performance->SetWirelessPage(page);
        performance->SetMultiSsidPage(multi);
    }

    // Once the Wireless page has gone.
    void DeleteNeighbours()
    {
        delete performance;
        delete multi;
        delete info;
        performance = nullptr;
        multi = nullptr;
        info = nullptr;
    }

    // Waits until the page and every neighbour have ended their requests.
    bool AllIdle(const CWirelessPage *page, int ms) const
    {
        return awtest::PumpUntil(
            [=, this] { return !page->IsBusy() && !multi->IsBusy() && !info->IsBusy() && !performance->IsBusy(); },
            ms);
    }

    CInfoPage *info = nullptr;
    CMultiSsidPage *multi = nullptr;
    CPerformancePage *performance = nullptr;
};

// The Wireless page with its neighbours in a main window of its own against
// one simulated device at `address`, read by Refresh.
class WirelessPageTest : public PageOnDeviceTest<CWirelessPage>, protected WirelessNeighbours
{
protected:
    explicit WirelessPageTest(const char *address) : PageOnDeviceTest(address, QSize(780, 900)) {}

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

    void Refresh()
    {
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Idle());
    }
};

} // namespace trvtest
