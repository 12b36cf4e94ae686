#pragma once

// What the Wireless page tests of both builds do as the user and to the
// simulated device: a choice in a selector, an AP mode chosen on a radio's
// page, the device made afresh.

#include "plugins/trv4610/pages/wireless_page.h"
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

} // namespace trvtest
