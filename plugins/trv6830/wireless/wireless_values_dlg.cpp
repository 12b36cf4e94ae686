/*
 * Creates the hidden holders in the constructor as children of this widget, so Qt deletes them
 * with it; the accessors map a slot number to its place in the arrays.
 */
#include "plugins/trv6830/wireless/wireless_values_dlg.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"

namespace Trv6830 {

CWirelessValuesDlg::CWirelessValuesDlg(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wirelessValues"));
    for (int radio = 0; radio < 2; ++radio) {
        for (int i = 0; i < kSlots; ++i) {
            m_authentication[radio][i] = new CNotifyComboBox(this);
            // Names count radios from 1 and slots from 2: radio 0 with i = 0 gives
            // "mssidAuthentication1.2".
            m_authentication[radio][i]->setObjectName(
                QStringLiteral("mssidAuthentication%1.%2").arg(radio + 1).arg(i + kFirstSlot));
            m_encryption[radio][i] = new CNotifyComboBox(this);
            m_encryption[radio][i]->setObjectName(
                QStringLiteral("mssidEncryption%1.%2").arg(radio + 1).arg(i + kFirstSlot));
        }
        m_wdsConsistency[radio] = new CNotifyComboBox(this);
        m_wdsConsistency[radio]->setObjectName(QStringLiteral("wdsConsistency%1").arg(radio + 1));
    }
    m_countries = new CNotifyListCtrl(this);
    m_countries->setObjectName(QStringLiteral("countryList"));
    // An explicit hide keeps the widget hidden when its parent is shown.
    hide();
}

CNotifyComboBox *CWirelessValuesDlg::Authentication(int radio, int slot) const
{
    // The index is unchecked, so slot must be 2 to 8; slot 8 reads index 6, the last.
    return m_authentication[radio][slot - kFirstSlot];
}

CNotifyComboBox *CWirelessValuesDlg::Encryption(int radio, int slot) const
{
    return m_encryption[radio][slot - kFirstSlot];
}

} // namespace Trv6830
