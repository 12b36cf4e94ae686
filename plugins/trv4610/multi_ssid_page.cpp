/*
 * Lays out the Multi-SSID page: one state selector per radio above a list of SSIDs. The
 * constructor fills in the selector choices and the column headings but reads no device values, so
 * the list starts without rows.
 */
#include "plugins/trv4610/multi_ssid_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/trv4610/option_lists.h"

#include <QFormLayout>

CMultiSsidPage::CMultiSsidPage(QWidget *parent)
    : CPluginPage(QStringLiteral("Multi-SSID"), parent), m_stateA(new CNotifyComboBox(this)),
      m_stateG(new CNotifyComboBox(this)), m_list(new CNotifyListCtrl(this))
{
    // Both selectors take their entries from the same list, so a given position means the same
    // state for either radio.
    FillCombo(TrvLists::Page::Dot11MssidState, m_stateA);
    FillCombo(TrvLists::Page::Dot11MssidState, m_stateG);
    m_stateA->setObjectName(QStringLiteral("stateA"));
    m_stateG->setObjectName(QStringLiteral("stateG"));
    AddRow(QStringLiteral("802.11a Multi-SSID:"), m_stateA);
    AddRow(QStringLiteral("802.11g Multi-SSID:"), m_stateG);
    m_list->InsertColumn(0, QStringLiteral("No."), 40);
    m_list->InsertColumn(1, QStringLiteral("Index"), 60);
    m_list->InsertColumn(2, QStringLiteral("State"), 80);
    m_list->InsertColumn(3, QStringLiteral("SSID"), 200);
    Form()->addRow(m_list);
}
