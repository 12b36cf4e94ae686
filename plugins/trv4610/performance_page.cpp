/*
 * Builds the Performance page, whose single row is a band selector offering 802.11a at index 0 and
 * 802.11g at index 1.
 */
#include "plugins/trv4610/performance_page.h"

#include "common/controls/notify_combo_box.h"

CPerformancePage::CPerformancePage(QWidget *parent)
    : CPluginPage(QStringLiteral("Performance"), parent), m_band(new CNotifyComboBox(this))
{
    m_band->setObjectName(QStringLiteral("band"));
    m_band->addItem(QStringLiteral("802.11a"));
    m_band->addItem(QStringLiteral("802.11g"));
    AddRow(QStringLiteral("Band:"), m_band);
}
