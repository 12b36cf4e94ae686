#pragma once

// The family's Multi-SSID page over a simulated device in a device network
// (tests/apsim/in-device-network), as both builds' Multi-SSID tests drive
// it: the device's objects by OID, and a fixture holding the page beside a
// Wireless page, the message boxes it showed, its status texts and the
// device's log of accepted sets.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>

namespace trvmssid {

constexpr char kDevice[] = "10.77.1.1";

inline QString Trv(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

// A column of the Multi-SSID table at a radio's SSID (index 1 the primary).
inline QString Cell(int column, int radio, int index)
{
    return Trv(QStringLiteral("3.3.3.1.%1.%2.%3").arg(column).arg(radio).arg(index));
}

struct Value
{
    QString oid;
    QChar type;
    QString value;
};

class MultiSsidPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        trvtest::PreparePageModule();
        QString error;
        sim = trvtest::StartModuleDevice(kDevice, &error);
        ASSERT_TRUE(sim) << error.toStdString();
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            boxes << request.text;
            return int(QMessageBox::Ok);
        });
        page = new CMultiSsidPage;
        page->SetStatusBar(host.statusBar());
        wireless = std::make_unique<CWirelessPage>();
        page->SetWirelessPage(wireless.get());
        QObject::connect(page, &CSettingsPage::StatusText, page, [this](const QString &text) { texts << text; });
        host.setCentralWidget(page);
        host.resize(780, 900);
        host.show();
    }

    void TearDown() override
    {
        ModalSeam::SetResponder(m_previous);
        host.setCentralWidget(nullptr);
        wireless.reset();
        awtest::DrainEvents();   // the pages go
        sim.reset();
    }

    void Refresh()
    {
        ASSERT_TRUE(page->Refresh()) << host.statusBar()->currentMessage().toStdString();
        ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
    }
    QLineEdit *Edit(const char *name) const { return page->FieldAs<QLineEdit>(name); }
    QStringList Items(const char *combo) const
    {
        QStringList items;
        const auto *box = page->FieldAs<QComboBox>(combo);
        for (int item = 0; item < box->count(); ++item)
            items << box->itemText(item);
        return items;
    }
    // Clicks a button of the page and waits for its writes and reads, the
    // Wireless page's AP mode writes among them.
    void Click(const char *button)
    {
        page->FieldAs<QPushButton>(button)->click();
        ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy() && !wireless->IsBusy(); }, 10000));
    }
    // The visible list as "Index|SSID|Band|Encryption|VLAN ID" lines.
    QStringList Networks() const
    {
        QStringList rows;
        const CNotifyListCtrl *list = page->NetworkList();
        for (int row = 0; row < list->RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->ColumnCount(); ++column)
                cells << list->ItemText(row, column);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The device's accepted sets, one line of OIDs (with "=value" where
    // asked) per request.
    QStringList SetRequests(bool withValues = false) const
    {
        QStringList requests;
        int last = -1;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kDevice))) {
            const QString binding = withValues ? set.oid + QLatin1Char('=') + set.value : set.oid;
            if (set.request != last)
                requests << binding;
            else
                requests.last() += QLatin1Char(' ') + binding;
            last = set.request;
        }
        return requests;
    }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    QMainWindow host;
    CMultiSsidPage *page = nullptr;
    std::unique_ptr<CWirelessPage> wireless;
    QStringList boxes;
    QStringList texts;
    ModalSeam::Responder m_previous;
};

} // namespace trvmssid
