#pragma once

#include <QWidget>

class CNotifyComboBox;
class CNotifyListCtrl;

namespace Trv6830 {

// Value holders the Wireless page binds like visible fields but never
// shows: the authentication and encryption of Multi-SSID slots 2 to 8 of
// each radio, which its checks read; the device's country table (index,
// name, WDS support, country ID); each radio's Multi-SSID-over-WDS
// consistency. Never shown.
class CWirelessValuesDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFirstSlot = 2;
    static constexpr int kSlots = 7;

    explicit CWirelessValuesDlg(QWidget *parent = nullptr);

    // Slot 2 to 8 of radio 0 (the 802.11a radio) or 1.
    CNotifyComboBox *Authentication(int radio, int slot) const;
    CNotifyComboBox *Encryption(int radio, int slot) const;
    CNotifyListCtrl *CountryList() const { return m_countries; }
    CNotifyComboBox *WdsConsistency(int radio) const { return m_wdsConsistency[radio]; }

private:
    CNotifyComboBox *m_authentication[2][kSlots] = {};
    CNotifyComboBox *m_encryption[2][kSlots] = {};
    CNotifyListCtrl *m_countries = nullptr;
    CNotifyComboBox *m_wdsConsistency[2] = {};
};

} // namespace Trv6830
